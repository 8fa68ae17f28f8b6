// The flow-test harness: boots the engine in a clean, fixed state and drives it as a player would.
//
// Booting resets the director, sets the design size, gives the engine a fresh temporary writable
// directory (removed again when the harness goes), points the asset root at the demo pack, fixes
// the wall clock and seeds every random source, puts a recorder in place of the sound device, and
// captures the log. Time moves only when the test steps frames: each frame is 1/30 s of game time,
// and the fixed wall clock follows whole seconds of it.
//
// Node paths: segments separated by '/'. A segment made of digits (optionally with a leading
// '-') is a tag, "*" is any node, anything else is a name. The first segment is looked for at any
// depth below the root (breadth first), each later one among the direct children of the node
// before; a path that starts with '/' instead takes its first segment among the root's direct
// children. Siblings that share a tag or name are tried in child order. Examples:
// "68/waku/69" (tag 68 anywhere, its child named "waku", that one's child tagged 69),
// "/*/13" (tag 13 on the scene's first-level layers), "" (the root itself).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "AudioRecorder.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Types.h"

namespace testkit {

struct BootOptions {
    int32_t clock = 1717243200;  // 2024-06-01 12:00:00 UTC
    unsigned seed = 20240601;    // for the C generator, the 32-bit source and the twister
    std::string assets = SORVEL_TEST_ASSETS;
    bool clockFollowsFrames = true;  // advance the fixed wall clock with game time
    bool recordAudio = true;         // a recorder stands in for the sound device (audio())
    // The design size, shown whole, as the game's launch sets.
    eng::Size design{AppDelegate::kDesignWidth, AppDelegate::kDesignHeight};
};

class Harness {
public:
    static constexpr float kFrame = 1.f / 30.f;

    explicit Harness(const BootOptions& options = BootOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The temporary writable directory; its path ends with '/'.
    const TempDir& writable() const { return writable_; }
    const std::string& writableDir() const { return writable_.path(); }
    // The recorder in place of the sound device (the test may have put in its own since); null
    // when booted without recordAudio.
    AudioRecorder* audio() const;

    // --- Time ---------------------------------------------------------------------------------
    void stepFrames(int frames = 1);
    // Whole frames: rounded to the nearest frame count.
    void stepSeconds(double seconds);
    uint64_t framesStepped() const { return frames_; }

    // --- Touches, at design coordinates; none of these steps a frame -------------------------
    void touchDown(eng::Vec2 at, int id = 0);
    void touchMove(eng::Vec2 at, int id = 0);
    void touchUp(eng::Vec2 at, int id = 0);
    void touchCancel(eng::Vec2 at, int id = 0);
    void tap(eng::Vec2 at, int id = 0);  // down and up at one place
    // Down at `from`, then one move per frame along the line for `seconds` of game time (frames
    // are stepped), then up at `to`.
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds = 0.2, int id = 0);

    // --- Nodes --------------------------------------------------------------------------------
    // Runs `scene` as the first scene, or in place of the running one from the next frame on.
    static void runScene(eng::Scene* scene);
    eng::Scene* scene() const;  // the running scene
    // Paths from the running scene (see the header comment); null or empty when nothing matches.
    eng::Node* find(const std::string& path) const;
    std::vector<eng::Node*> findAll(const std::string& path) const;
    static eng::Node* find(eng::Node* root, const std::string& path);
    static std::vector<eng::Node*> findAll(eng::Node* root, const std::string& path);
    // The first node at `path` that is a `T`; null when there is none.
    template <class T>
    T* firstOf(const std::string& path) const {
        for (eng::Node* node : findAll(path)) {
            if (auto* found = dynamic_cast<T*>(node))
                return found;
        }
        return nullptr;
    }
    // The centre of a node's bounding box, on screen.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return node->getParent()->getNodeToWorldTransform().apply(
            eng::Vec2(box.getMidX(), box.getMidY()));
    }
    // The text a label node shows; nothing when the path matches no label.
    std::optional<std::string> text(const std::string& path) const;

    // --- Log ----------------------------------------------------------------------------------
    std::vector<eng::LogLine> logLines() const { return log_.lines(); }
    // How many captured lines contain `fragment` (at `level`, or at any level when none given).
    size_t countLogged(const std::string& fragment,
                       std::optional<eng::LogLevel> level = std::nullopt) const {
        return log_.count(fragment, level);
    }
    size_t countLogged(eng::LogLevel level) const { return log_.count(level); }
    bool logged(const std::string& fragment,
                std::optional<eng::LogLevel> level = std::nullopt) const {
        return log_.contains(fragment, level);
    }
    void clearLog() { log_.clear(); }

private:
    BootOptions options_;
    LogCapture log_;
    TempDir writable_;
    uint64_t frames_ = 0;
    double secondsSinceTick_ = 0.0;  // game time not yet passed on to the wall clock
};

// The label hook: the text a label node shows, or nothing for a node that is not a label.
// The label classes fill it in (LabelText.cpp).
std::optional<std::string> labelText(const eng::Node* node);

}  // namespace testkit
