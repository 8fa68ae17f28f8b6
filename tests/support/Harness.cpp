/*
 * Gives a test one engine in a known state and moves it on only when asked. The constructor resets
 * the director and then sets size, paths, clock, seeds and audio, and the destructor takes down
 * the scene graph and frees the clock. Frames go through stepFrames, which alone moves the fixed
 * clock, and touches go straight to the director's event dispatcher without a frame. Node lookups
 * all end in findAll, which splits a path into segments and walks the tree from the given root or
 * the running scene.
 */
#include "Harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace testkit {
namespace {

eng::EventDispatcher& dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// An empty segment is no tag, and neither is a lone "-": the sign is skipped only when something
// follows it, so the loop sees the '-' and refuses it.
bool isTag(const std::string& segment) {
    size_t i = segment.size() > 1 && segment[0] == '-' ? 1 : 0;
    if (i == segment.size())
        return false;
    for (; i < segment.size(); ++i)
        if (segment[i] < '0' || segment[i] > '9')
            return false;
    return true;
}

// Tags are compared as numbers, so "007" finds tag 7. A node whose name is all digits can't be
// reached by that name.
bool matches(const eng::Node* node, const std::string& segment) {
    if (segment == "*")
        return true;
    if (isTag(segment))
        return node->getTag() == std::atoi(segment.c_str());
    return node->getName() == segment;
}

// "68/waku/69" is cut at 2, 7 and the end (10). A slash at the start or the end adds no segment,
// so "/" gives an empty list, while "a//b" keeps an empty one in the middle.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = path.size() > 0 && path[0] == '/' ? 1 : 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// Depth first: `node` has already matched the segment before `next`, and once none are left it is
// itself a result. Results come out in child order.
void descend(eng::Node* node, const std::vector<std::string>& segments, size_t next,
             std::vector<eng::Node*>& out) {
    if (next == segments.size()) {
        out.push_back(node);
        return;
    }
    for (eng::Node* child : node->getChildren())
        if (matches(child, segments[next]))
            descend(child, segments, next + 1, out);
}

}  // namespace

// The members are built before this body runs, so the log capture already listens during the boot
// and the temporary directory exists when its path is handed over.
Harness::Harness(const BootOptions& options) : options_(options) {
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setDesignResolutionSize(options_.design.width,
                                                          options_.design.height);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(options_.assets);
    files.setWritablePath(writable_.path());
    eng::Settings::getInstance().reload();
    eng::Clock::set(options_.clock);
    eng::Random::seedC(options_.seed);
    eng::Random::seedRandom32(options_.seed);
    eng::Random::seedTwister(options_.seed);
    if (options_.recordAudio)
        AudioRecorder::install();
    else
        eng::Audio::useBackend(nullptr);  // the sound device, opened on first use
}

// The log capture and the writable directory go with the members, after the scene graph.
Harness::~Harness() {
    eng::Director::getInstance()->reset();
    // Lets go of the fixed time, which would otherwise last into whatever runs after this harness.
    eng::Clock::useSystemClock();
}

// Asks the engine for its current backend instead of remembering the one put in at boot, so a
// recorder installed later is found and a backend of another type gives null.
AudioRecorder* Harness::audio() const {
    return dynamic_cast<AudioRecorder*>(eng::Audio::getBackend());
}

// --- Time -------------------------------------------------------------------------------------

void Harness::runScene(eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void Harness::stepFrames(int frames) {
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->stepFrame(kFrame);
        ++frames_;
        if (!options_.clockFollowsFrames)
            continue;  // the wall clock also runs while the game is paused
        // The remainder is kept between calls: 20 frames and later 10 more make one tick. It comes
        // after the director's step, so the frame that completes a second still runs under the old
        // time.
        secondsSinceTick_ += kFrame;
        // 30 frames of 1/30 s make a second even though the float step is not exact.
        while (secondsSinceTick_ + 1e-4 >= 1.0) {
            // Subtracted, not zeroed, so the small rounding error of the float step isn't dropped
            // at each tick.
            secondsSinceTick_ -= 1.0;
            eng::Clock::advance(1);
        }
    }
}

void Harness::stepSeconds(double seconds) {
    // 0.5 s is 15 frames and 0.02 s (0.6 of a frame) is one, but 0.01 s (0.3) steps none.
    stepFrames(static_cast<int>(std::lround(seconds * 30.0)));
}

// --- Touches ----------------------------------------------------------------------------------

void Harness::touchDown(eng::Vec2 at, int id) {
    dispatcher().handleTouchBegan(id, at);
}

void Harness::touchMove(eng::Vec2 at, int id) {
    dispatcher().handleTouchMoved(id, at);
}

void Harness::touchUp(eng::Vec2 at, int id) {
    dispatcher().handleTouchEnded(id, at);
}

void Harness::touchCancel(eng::Vec2 at, int id) {
    dispatcher().handleTouchCancelled(id, at);
}

// No frame runs between down and up. For a press that lasts, call touchDown, stepFrames and
// touchUp instead.
void Harness::tap(eng::Vec2 at, int id) {
    touchDown(at, id);
    touchUp(at, id);
}

void Harness::drag(eng::Vec2 from, eng::Vec2 to, double seconds, int id) {
    touchDown(from, id);
    // At least one frame, so even a drag of 0 s sends a move that reaches `to`, and the division
    // below never has a zero divisor.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 30.0)));
    for (int i = 1; i <= frames; ++i) {
        // The frame comes before its move. With the default 0.2 s there are 6 steps, so a drag
        // from x = 0 to x = 60 moves to 10, 20 and so on up to 60, and the up follows the last
        // move with no frame between.
        stepFrames(1);
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

// --- Nodes ------------------------------------------------------------------------------------

eng::Scene* Harness::scene() const {
    return eng::Director::getInstance()->getRunningScene();
}

eng::Node* Harness::find(const std::string& path) const {
    return find(scene(), path);
}

std::vector<eng::Node*> Harness::findAll(const std::string& path) const {
    return findAll(scene(), path);
}

eng::Node* Harness::find(eng::Node* root, const std::string& path) {
    // Gathers every match and takes the first, so the order findAll gives decides which of several
    // nodes is found.
    const std::vector<eng::Node*> all = findAll(root, path);
    return all.empty() ? nullptr : all.front();
}

std::vector<eng::Node*> Harness::findAll(eng::Node* root, const std::string& path) {
    std::vector<eng::Node*> out;
    // Also the case when no scene is running: the lookups from scene() then find nothing instead
    // of failing.
    if (!root)
        return out;
    const std::vector<std::string> segments = split(path);
    // Both "" and "/" end here and mean the root itself.
    if (segments.empty()) {
        out.push_back(root);
        return out;
    }
    if (!path.empty() && path[0] == '/') {
        descend(root, segments, 0, out);
        return out;
    }
    // Breadth first over every node below the root for the first segment.
    std::deque<eng::Node*> queue(root->getChildren().begin(), root->getChildren().end());
    while (!queue.empty()) {
        eng::Node* node = queue.front();
        queue.pop_front();
        // Segment 0 is matched here, so descend goes on from segment 1; for a path of one segment
        // it adds the node at once.
        if (matches(node, segments[0]))
            descend(node, segments, 1, out);
        // Children are queued even below a match, so nested matches are found too. Results are
        // ordered by the depth of the node matching the first segment.
        queue.insert(queue.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return out;
}

std::optional<std::string> Harness::text(const std::string& path) const {
    // Only the first match counts: if it isn't a label the answer is nothing, even when a later
    // match is one.
    const eng::Node* node = find(path);
    return node ? labelText(node) : std::nullopt;
}

}  // namespace testkit
