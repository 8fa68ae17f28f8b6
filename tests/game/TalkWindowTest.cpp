// The talk window every typed-line screen shares: its nodes, and the tap rule (a tap while typing
// completes the line; the next one advances after the screen's delay; taps during the delay do
// nothing).
#include <gtest/gtest.h>

#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "TalkWindow.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"

namespace {

// Looks only at the scene's direct children and gives the first that is a GameScene, because
// createScene returns the scene around the layer. Null when there is none, so the caller asserts
// before using it.
GameScene* homeLayer(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child))
            return game;
    }
    return nullptr;
}

class TalkWindowTest : public ::testing::Test {
protected:
    // The owner is put into the running scene so that stepped frames reach the actions on it and
    // on its windows. The harness is a member, so it is already built when this body runs.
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
    // A count rather than a lookup, since one found node cannot tell a single window from two
    // stacked ones.
    EXPECT_EQ(harness.findAll("/*/68").size(), 1u);
    // The first line was still typing when its window went; the new window has no text yet, so
    // nothing is typing.
    EXPECT_FALSE(TalkWindow::isTyping(owner));
}

TEST_F(TalkWindowTest, StoryFrameIsTheWindowWithoutASpeakerAndToleratesAMissingPicture) {
    eng::Sprite* frame = TalkWindow::addStoryFrame(owner, eng::Vec2(0, 10), 70);
    ASSERT_TRUE(frame);
    EXPECT_EQ(harness.find("68/waku"), frame);
    EXPECT_EQ(frame->getTag(), 70);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 250));
    EXPECT_EQ(harness.find("68")->getPosition(), eng::Vec2(0, 10));
    EXPECT_TRUE(frame->getChildren().empty());

    // Without its picture the talk layer still replaces the old one, holding no frame.
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The asset root belongs to the shared FileUtils instance, so it is kept here and put back
    // below. The checks in between are EXPECTs, which carry on after a failure, so the restore is
    // always reached.
    const std::string assets = files.getAssetRoot();
    files.setAssetRoot(harness.writableDir());
    EXPECT_FALSE(TalkWindow::addStoryFrame(owner));
    EXPECT_FALSE(TalkWindow::addStoryWindow(owner, "优马"));
    files.setAssetRoot(assets);
    EXPECT_EQ(harness.findAll("/*/68").size(), 1u);
    EXPECT_TRUE(harness.find("/*/68")->getChildren().empty());
}

TEST_F(TalkWindowTest, TapCompletesTypingThenAdvancesOnceAfterTheDelay) {
    eng::Sprite* frame = TalkWindow::addStoryWindow(owner, "");
    // Ten characters, enough that the tap three frames later still finds the line unfinished.
    TalkWindow::typeText(frame, "一二三四五六七八九十", TalkWindow::storyTextOrigin(frame));
    int steps = 0;
    auto next = [&steps] { ++steps; };

    harness.stepFrames(3);
    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Completed);
    EXPECT_EQ(harness.text("68/waku/69"), "一二三四五六七八九十");
    EXPECT_FALSE(TalkWindow::isTyping(owner));
    // One second is five times the 0.2 s delay, so a callback scheduled by the completing tap
    // would have run by now.
    harness.stepSeconds(1);
    EXPECT_EQ(steps, 0);

    EXPECT_EQ(TalkWindow::tap(owner, owner, 0.2f, next), TalkWindow::Tap::Advanced);
    // At 30 frames a second, 0.2 s is 6 frames: 2 here, 3 after the ignored tap with the count
    // still 0, and the sixth runs the callback. If the ignored tap restarted the delay, that would
    // slip to frame 8.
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
    // The anchor is the bottom right corner, so it is that corner which sits 15 in from the right
    // edge and 15 up: x is 545 in a frame 560 wide.
    EXPECT_EQ(mark->getPosition(), eng::Vec2(frame->getContentSize().width - 15, 15));
    // The fade takes about a second, or 30 frames. Checking at 29 and 31 brackets its end without
    // depending on the exact frame.
    harness.stepFrames(29);
    EXPECT_FALSE(faded);
    harness.stepFrames(2);
    EXPECT_TRUE(faded);
    EXPECT_EQ(mark->getOpacity(), 255);
    EXPECT_TRUE(mark->getNumberOfRunningActions() > 0);  // blinking on
}

TEST_F(TalkWindowTest, HomeSceneTalkWindowEnablesTapsAfterTheMarkFadesIn) {
    for (int state : {5, 18}) {
        SCOPED_TRACE(state);
        DataManager::getInstance()->setTutorialState(state);
        eng::Scene* home = GameScene::createScene();
        eng::Director::getInstance()->replaceScene(home);
        harness.stepFrames(1);
        auto* game = homeLayer(home);
        ASSERT_TRUE(game);
        // The tutorial layer is added by hand, because the window is looked up inside it below.
        eng::Layer* overlay = eng::Layer::create();
        game->addChild(overlay, Config::kTagTutorialLayer, Config::kTagTutorialLayer);
        // Starts at false so that a later true can only have been set after this point.
        game->tapEnabled = false;

        game->createTalkSprite("img/hiyoko1.png", "你好");
        eng::Node* frame = harness.find("61/68/waku");
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getContentSize(), eng::Size(560, 230));
        EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 256));
        EXPECT_TRUE(harness.find("61/68/waku/69"));
        // The speaker picture comes first, so the frame is drawn over it.
        EXPECT_EQ(harness.find("61/68")->getChildren().back(), frame);

        harness.stepFrames(29);
        EXPECT_FALSE(game->tapEnabled);
        harness.stepFrames(2);
        // State 5 gets its taps back once the mark has faded in; state 18 keeps them off.
        EXPECT_EQ(game->tapEnabled, state != 18);
    }
}

}  // namespace
