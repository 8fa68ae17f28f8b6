// The talk window every typed-line screen shares: its nodes, and the tap rule (a tap while typing
// completes the line; the next one advances after the screen's delay; taps during the delay do
// nothing).
#include <gtest/gtest.h>

#include "Config.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "TalkWindow.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

class TalkWindowTest : public ::testing::Test {
protected:
    TalkWindowTest() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        owner = eng::Layer::create();
        scene->addChild(owner);
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* owner = nullptr;
};

TEST_F(TalkWindowTest, StoryWindowFollowsTheConvention) {
    eng::Sprite* frame = TalkWindow::addStoryWindow(owner, "优马");
    ASSERT_TRUE(frame);
    LabelRPG* label = TalkWindow::typeText(frame, "你好", TalkWindow::storyTextOrigin(frame));
    ASSERT_TRUE(label);

    EXPECT_EQ(harness.find("68/waku"), frame);
    EXPECT_EQ(harness.find("68/waku/69"), label);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 250));
    EXPECT_EQ(TalkWindow::findLabel(owner), label);
    EXPECT_TRUE(TalkWindow::isTyping(owner));

    // A second window replaces the first.
    TalkWindow::addStoryWindow(owner, "广人");
    EXPECT_EQ(harness.findAll("/*/68").size(), 1u);
    EXPECT_FALSE(TalkWindow::isTyping(owner));
}

TEST_F(TalkWindowTest, TapCompletesTypingThenAdvancesOnceAfterTheDelay) {
    eng::Sprite* frame = TalkWindow::addStoryWindow(owner, "");
    TalkWindow::typeText(frame, "一二三四五六七八九十", TalkWindow::storyTextOrigin(frame));
    int steps = 0;
    auto next = [&steps] { ++steps; };

    harness.stepFrames(3);
    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Completed);
    EXPECT_EQ(harness.text("68/waku/69"), "一二三四五六七八九十");
    EXPECT_FALSE(TalkWindow::isTyping(owner));
    harness.stepSeconds(1);
    EXPECT_EQ(steps, 0);

    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Advanced);
    harness.stepFrames(2);
    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Ignored);
    EXPECT_TRUE(owner->getActionByTag(Config::kTagTalkTapAction));
    harness.stepFrames(3);
    EXPECT_EQ(steps, 0);
    harness.stepFrames(1);  // 0.2 s after the advancing tap
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(owner->getActionByTag(Config::kTagTalkTapAction));

    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Advanced);
    harness.stepSeconds(0.2);
    EXPECT_EQ(steps, 2);
}

TEST_F(TalkWindowTest, NextMarkFadesInThenRunsTheCallbackThenBlinks) {
    eng::Sprite* frame = TalkWindow::addStoryWindow(owner, "");
    bool faded = false;
    eng::Sprite* mark = TalkWindow::addNextMark(frame, [&faded] { faded = true; });
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->getOpacity(), 0);
    EXPECT_EQ(mark->getAnchorPoint(), eng::Vec2(1, 0));
    EXPECT_EQ(mark->getPosition(), eng::Vec2(frame->getContentSize().width - 15, 15));
    harness.stepFrames(29);
    EXPECT_FALSE(faded);
    harness.stepFrames(2);
    EXPECT_TRUE(faded);
    EXPECT_EQ(mark->getOpacity(), 255);
    EXPECT_TRUE(mark->getNumberOfRunningActions() > 0);  // blinking on
}

}  // namespace
