// TalkWindow: the talk window every screen with typed lines shares (the home scene's tutorial,
// the scenario player, the lesson run and its outing, the petting screen).
//
// The convention: a plain talk layer at tag and z-order Config::kTagTalkLayer (68) in the
// screen's own node (the owner); in it a frame named "waku"; in the frame the typing label at
// Config::kTagTalkLabel (69). A tap first finishes the typing; a later tap runs, on the screen
// (the runner), a delay and the screen's next step as one sequence tagged
// Config::kTagTalkTapAction (94), and no second one while that runs. Each screen picks its own
// frame picture, place and delay; the builders below cover the pieces that all of them share.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class LabelRPG;

class TalkWindow {
public:
    static constexpr const char* kFrameName = "waku";
    static constexpr const char* kFrameStory = "img/lesson_base02.png";
    static constexpr float kTypingInterval = 0.04f;

    // --- Building -------------------------------------------------------------------------------
    // A new talk layer at `position` in `owner` (tag and z-order 68), replacing the old one.
    static eng::Layer* addLayer(eng::Node* owner, const eng::Vec2& position = eng::Vec2());
    // Names `frame` "waku" and adds it to `layer` (untagged, or at `tag` as tag and z-order).
    // Null passes through.
    static eng::Node* addFrame(eng::Layer* layer, eng::Node* frame, int tag = -1);
    // The story-style frame of the scenario player, lesson run, outing and petting screen: a new
    // talk layer at `position` in `owner` holding "img/lesson_base02.png" at (visible width / 2,
    // 250). Returns the frame (null when its picture is missing; the layer is added even then).
    static eng::Sprite* addStoryFrame(eng::Node* owner, const eng::Vec2& position = eng::Vec2(),
                                      int frameTag = -1);
    // addStoryFrame with the speaker's name in the frame.
    static eng::Sprite* addStoryWindow(eng::Node* owner, const std::string& speaker,
                                       const eng::Vec2& position = eng::Vec2(), int frameTag = -1);
    // The speaker's name: size 30, white, centred at (85, frame height - 30).
    static eng::Label* addSpeaker(eng::Node* frame, const std::string& speaker);
    // The typing label at tag 69 in `frame`: size 30 in COLOR_TEXT, aligned top and left, its
    // text's top-left corner pinned at `origin`; it holds `text` but does not type it yet.
    static LabelRPG* addLabel(eng::Node* frame, const eng::Vec2& origin,
                              const std::string& text = "", int maxLineWidth = 0);
    // addLabel, then types `text` at 0.04 s per character.
    static LabelRPG* typeText(eng::Node* frame, const std::string& text, const eng::Vec2& origin,
                              int maxLineWidth = 0);
    // Where the story-style windows pin their text: 40 under the speaker's name.
    static eng::Vec2 storyTextOrigin(const eng::Node* frame);
    // The next mark "img/serif_next.png" at the frame's bottom-right corner (15 in): fades in
    // over 1 s, runs `afterFadeIn` (when given), then blinks once every 2 s for good.
    static eng::Sprite* addNextMark(eng::Node* frame, std::function<void()> afterFadeIn = {});

    // --- Finding --------------------------------------------------------------------------------
    static eng::Node* findFrame(const eng::Node* owner);
    static LabelRPG* findLabel(const eng::Node* owner);
    static bool isTyping(const eng::Node* owner);

    // --- The tap rule ---------------------------------------------------------------------------
    // While the owner's label types: stops it and shows the whole text; true when it did.
    static bool completeTyping(const eng::Node* owner);
    // Unless an action tagged 94 runs on `runner`: runs `delay` then `next` on it, tagged 94;
    // true when it started.
    static bool advance(eng::Node* runner, float delay, std::function<void()> next);
    enum class Tap { Completed, Advanced, Ignored };
    // The whole rule for screens with nothing between its two halves.
    static Tap tap(const eng::Node* owner, eng::Node* runner, float delay,
                   std::function<void()> next);
};
