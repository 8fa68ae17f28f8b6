/*
 * Builds, finds and drives a talk window that lives wholly in the scene graph. No pointer to it is
 * kept here: the finders walk from the owner to the layer, its frame and the label by the same
 * tags and name the builders attach them with. A screen builds layer, frame and label in that
 * order, then passes its taps to the tap rule, which reads the typing state from the label and the
 * waiting state from the runner's actions.
 */
#include "TalkWindow.h"

#include <cstdint>
#include <utility>

#include "Config.h"
#include "GameLabel.h"
#include "LabelRPG.h"
#include "engine/Action.h"
#include "engine/Director.h"

namespace {

constexpr float kFontSize = 30;
constexpr float kFrameY = 250;
constexpr float kNextMarkInset = 15;
// The largest 32-bit unsigned count: at 2 s a blink it lasts about 272 years, so the mark blinks
// for as long as it exists.
constexpr unsigned int kEndlessBlinks = 4294967295u;

}  // namespace

// --- Building ------------------------------------------------------------------------------------

eng::Layer* TalkWindow::addLayer(eng::Node* owner, const eng::Vec2& position) {
    if (!owner)
        return nullptr;
    // The old layer goes first, taking its frame and label with it, so a lookup by this tag can
    // only meet the new one.
    owner->removeChildByTag(Config::kTagTalkLayer);
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(position);
    owner->addChild(layer, Config::kTagTalkLayer, Config::kTagTalkLayer);
    return layer;
}

eng::Node* TalkWindow::addFrame(eng::Layer* layer, eng::Node* frame, int tag) {
    if (!layer || !frame)
        return frame;
    // A frame with a tag is named too, because findFrame looks it up by name alone. With a null
    // layer the frame comes back neither named nor attached.
    frame->setName(kFrameName);
    if (tag == -1)
        layer->addChild(frame);
    else
        layer->addChild(frame, tag, tag);
    return frame;
}

eng::Sprite* TalkWindow::addStoryFrame(eng::Node* owner, const eng::Vec2& position, int frameTag) {
    eng::Layer* layer = addLayer(owner, position);
    eng::Sprite* frame = eng::Sprite::create(kFrameStory);
    if (!layer || !frame)
        return nullptr;
    frame->setPosition(eng::Director::getInstance()->getVisibleSize().width / 2, kFrameY);
    addFrame(layer, frame, frameTag);
    return frame;
}

eng::Sprite* TalkWindow::addStoryWindow(eng::Node* owner, const std::string& speaker,
                                        const eng::Vec2& position, int frameTag) {
    eng::Sprite* frame = addStoryFrame(owner, position, frameTag);
    if (frame)
        addSpeaker(frame, speaker);
    return frame;
}

eng::Label* TalkWindow::addSpeaker(eng::Node* frame, const std::string& speaker) {
    eng::Label* label = GameLabel::create(speaker, kFontSize, eng::Color3B::WHITE);
    if (!label || !frame)
        return nullptr;
    label->setPosition(85, frame->getContentSize().height - 30);
    frame->addChild(label);
    return label;
}

LabelRPG* TalkWindow::addLabel(eng::Node* frame, const eng::Vec2& origin, const std::string& text,
                               int maxLineWidth) {
    LabelRPG* label = LabelRPG::createWithTTF(eng::TTFConfig(GameLabel::kFont, kFontSize), text,
                                              eng::TextHAlignment::Left, maxLineWidth);
    if (!label || !frame)
        return nullptr;
    label->setColor(COLOR_TEXT);
    label->setAlignment(eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    label->setOriginalPosition(origin);
    // findLabel relies on this tag; a label added without it would count as not typing, and a tap
    // would go straight to the next step.
    frame->addChild(label, Config::kTagTalkLabel, Config::kTagTalkLabel);
    return label;
}

LabelRPG* TalkWindow::typeText(eng::Node* frame, const std::string& text, const eng::Vec2& origin,
                               int maxLineWidth) {
    // The label starts empty and the line is handed over only with the typing call.
    LabelRPG* label = addLabel(frame, origin, "", maxLineWidth);
    if (label)
        label->setStringWithRunText(text, kTypingInterval);
    return label;
}

eng::Vec2 TalkWindow::storyTextOrigin(const eng::Node* frame) {
    // Measured up from the frame's bottom: a frame 200 high gives y 130, with the speaker's name
    // at 170. A null frame gives (20, 0).
    return eng::Vec2(20, frame ? frame->getContentSize().height - 70 : 0);
}

eng::Sprite* TalkWindow::addNextMark(eng::Node* frame, std::function<void()> afterFadeIn) {
    eng::Sprite* mark = eng::Sprite::create("img/serif_next.png");
    if (!mark || !frame)
        return nullptr;
    // Anchored at its own bottom-right corner, so the inset holds for a picture of any size: in a
    // frame 600 wide its right edge is at 585.
    mark->setAnchorPoint(eng::Vec2(1.f, 0.f));
    mark->setPosition(frame->getContentSize().width - kNextMarkInset, kNextMarkInset);
    mark->setOpacity(0);
    frame->addChild(mark);
    // The blinking is the last step of a sequence, which is made of finite actions, hence a
    // counted repeat.
    eng::FiniteTimeAction* blink = eng::Repeat::create(eng::Blink::create(2.f, 1), kEndlessBlinks);
    // Calling an empty std::function throws, so the callback step is left out when none was given.
    if (afterFadeIn)
        mark->runAction(eng::Sequence::create(
            {eng::FadeIn::create(1.f), eng::CallFunc::create(std::move(afterFadeIn)), blink}));
    else
        mark->runAction(eng::Sequence::create({eng::FadeIn::create(1.f), blink}));
    return mark;
}

// --- Finding -------------------------------------------------------------------------------------

eng::Node* TalkWindow::findFrame(const eng::Node* owner) {
    eng::Node* layer = owner ? owner->getChildByTag(Config::kTagTalkLayer) : nullptr;
    return layer ? layer->getChildByName(kFrameName) : nullptr;
}

LabelRPG* TalkWindow::findLabel(const eng::Node* owner) {
    eng::Node* frame = findFrame(owner);
    return frame ? frame->getChildByTag<LabelRPG*>(Config::kTagTalkLabel) : nullptr;
}

bool TalkWindow::isTyping(const eng::Node* owner) {
    // The label's running text timer is the typing state itself. Without a window or label the
    // answer is false.
    LabelRPG* label = findLabel(owner);
    return label && label->isScheduled(LabelRPG::kTextTimer);
}

// --- The tap rule --------------------------------------------------------------------------------

bool TalkWindow::completeTyping(const eng::Node* owner) {
    if (!isTyping(owner))
        return false;
    // Not null here, since isTyping has just found the same label.
    LabelRPG* label = findLabel(owner);
    label->stopSchedule();
    label->showAllText(label->getOpacity() != 0, COLOR_TEXT);
    return true;
}

bool TalkWindow::advance(eng::Node* runner, float delay, std::function<void()> next) {
    // The tagged sequence is its own lock: it is found while the delay runs and is gone once the
    // sequence ends, so there is no flag to reset. A refused call drops its `next`.
    if (!runner || runner->getActionByTag(Config::kTagTalkTapAction))
        return false;
    eng::Action* step = eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create(std::move(next))});
    step->setTag(Config::kTagTalkTapAction);
    runner->runAction(step);
    return true;
}

TalkWindow::Tap TalkWindow::tap(const eng::Node* owner, eng::Node* runner, float delay,
                                std::function<void()> next) {
    // Completing uses up the tap, so a line still being typed is never skipped. With a delay of
    // 0.5 s, three quick taps on a typing line give Completed, Advanced and Ignored. A null runner
    // also gives Ignored.
    if (completeTyping(owner))
        return Tap::Completed;
    return advance(runner, delay, std::move(next)) ? Tap::Advanced : Tap::Ignored;
}
