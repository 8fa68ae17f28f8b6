// The whole level-up chain as a player meets it: the level story, the bounce scene, the talk
// before the stage, the stage, the result pages, the result windows and the way home; and the
// level-up window's OK on the stage's own scenario player (last story, straight home).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ActionLayer.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

class LevelUpChainTest : public ::testing::Test {
protected:
    static constexpr eng::Vec2 kStoryTap{200, 950};  // above every window, beside the skip button

    LevelUpChainTest() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setMainChara(0);
    }
    static DataManager* data() { return DataManager::getInstance(); }

    void raise(int level, int getCostume, int stady) {
        Config::CharaData record = data()->getCharaData();
        record.friendly = level;
        record.friendlyPer = 0;
        record.getCostume = getCostume;
        record.stady = stady;
        data()->charaDataUpdate(record);
    }

    // Taps the story on (one tap every 8 frames) until `done` holds; false after `seconds`.
    bool tapUntil(const std::function<bool()>& done, double seconds = 120) {
        for (int frames = 0; frames < seconds * 30; frames += 8) {
            if (done())
                return true;
            harness.tap(kStoryTap);
            harness.stepFrames(8);
        }
        return done();
    }
    bool stepUntil(const std::function<bool()>& done, double seconds = 5) {
        for (int frames = 0; frames < seconds * 30; ++frames) {
            if (done())
                return true;
            harness.stepFrames(1);
        }
        return done();
    }

    GameScene* homeScene() const { return harness.firstOf<GameScene>("/*"); }
    ActionLayer* stage() const { return dynamic_cast<ActionLayer*>(harness.find("/Action")); }
    // The first button of the window in the popup at 65 on the scenario player whose picture is
    // `file`.
    eng::Node* resultButton(const std::string& file) const {
        eng::Texture2D* picture = eng::TextureCache::getInstance().addImage(file);
        for (eng::Node* item : harness.findAll("73/65/*/*/*")) {
            auto* button = dynamic_cast<eng::MenuItemSprite*>(item);
            auto* normal = button ? dynamic_cast<eng::Sprite*>(button->getNormalImage()) : nullptr;
            if (normal && normal->getTexture() == picture)
                return button;
        }
        return nullptr;
    }
    bool windowTitled(const std::string& title) const {
        for (eng::Node* node : harness.findAll("73/65/*"))
            if (testkit::labelText(node) == title)
                return true;
        return false;
    }
    int savedInt(const std::string& key) const {
        eng::ValueMap saved =
            eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
        return saved.count(key) ? saved.at(key).asInt() : -999;
    }

    testkit::Harness harness;
};

TEST_F(LevelUpChainTest, LevelTwoRunsFromTheStoryThroughTheStageToTheHomeScene) {
    raise(2, 0, DataManager::getActionLvPt(19));  // stady level 20: +54 a hit
    data()->setLvUpFlg(true);
    data()->setReviewFlg(0);
    harness.runScene(ScenarioLayer::createScene(true));
    harness.stepFrames(1);
    EXPECT_EQ(data()->getActionEnd(), 0);
    EXPECT_EQ(savedInt("_actionEnd"), 0);

    // Level story, bounce scene, the talk before the stage, then the stage behind its fade.
    ASSERT_TRUE(tapUntil([this] { return stage() != nullptr; }));
    EXPECT_NE(data()->getStory(4), 0);  // the level-2 story was told on the way
    ActionLayer* live = stage();
    ASSERT_TRUE(stepUntil([] { return !eng::Director::getInstance()->isInTransition(); }));
    harness.tap({545, 912});  // closes the how-to
    harness.tap({300, 512});  // start
    harness.stepFrames(1);
    ASSERT_GT(live->getPlayTime(), 0.f);
    while (live->getPlayTime() < live->getParams().limitTime - 0.3f)
        harness.stepFrames(1);
    for (int hit = 0; hit < 2; ++hit) {
        harness.stepFrames(1);
        live->getChildByTag(ActionLayer::kTagStar)
            ->setPosition(harness.find("rockOn")->getParent()->getNodeToWorldTransform().apply(
                harness.find("rockOn")->getPosition()));
        harness.tap({80, 650});
    }
    ASSERT_TRUE(stepUntil([live] { return live->isTimeUp(); }));
    EXPECT_TRUE(live->isCleared());
    EXPECT_EQ(savedInt("_actionEnd"), 1);
    EXPECT_EQ(savedInt("_charaGetCostume0"), 1);

    // The result pages, the end talk, then the level-up window.
    harness.tap({80, 650});
    ASSERT_TRUE(harness.find("/Action/73"));
    ASSERT_TRUE(tapUntil([this] { return windowTitled("升级"); }));
    EXPECT_EQ(data()->getCharaData().nowCostume, 1);  // dressed in the new costume
    eng::Node* ok = resultButton("img/b_ok.png");
    ASSERT_TRUE(ok);
    harness.tap(testkit::Harness::centreOf(ok));
    harness.stepFrames(1);

    // The first level-2 clear asks for a review; accepting it goes home.
    ASSERT_TRUE(windowTitled("评价"));
    eng::Node* accept = resultButton("img/b_good.png");
    ASSERT_TRUE(accept);
    harness.tap(testkit::Harness::centreOf(accept));
    harness.tap(testkit::Harness::centreOf(accept));
    EXPECT_EQ(savedInt("_reviewFlg"), 1);
    EXPECT_EQ(harness.audio()->currentMusic(), "bgm/04main.mp3");
    EXPECT_FALSE(data()->getLessonFlg());
    ASSERT_TRUE(stepUntil([this] { return homeScene() != nullptr; }));
    ASSERT_TRUE(stepUntil([] { return !eng::Director::getInstance()->isInTransition(); }));
    const Config::CharaData record = data()->getCharaData();
    EXPECT_EQ(record.friendly, 2);
    EXPECT_EQ(record.getCostume, 1);
    EXPECT_EQ(record.nowCostume, 1);
    harness.stepSeconds(1);
    EXPECT_TRUE(homeScene());
}

// The level-up window on the stage's own scenario player, as the result story's end opens it.
class LevelUpOkTest : public LevelUpChainTest {
protected:
    SmallLayer* openClearWindow(int level, int getCostume) {
        return openWindow(level, getCostume, &SmallLayer::showActionClearWindow);
    }
    SmallLayer* openWindow(int level, int getCostume, void (SmallLayer::*show)()) {
        raise(level, getCostume, 0);
        harness.runScene(ActionLayer::createScene());
        harness.stepFrames(1);
        ActionLayer* live = stage();
        live->removeChildByTag(Config::kTagSmallLayerSub);  // the how-to
        player = ScenarioLayer::create();
        live->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
        SmallLayer* popup = SmallLayer::create();
        player->addChild(popup, Config::kTagSmallLayerSub, Config::kTagSmallLayerSub);
        (popup->*show)();
        harness.stepFrames(1);
        return popup;
    }
    ScenarioLayer* player = nullptr;
};

TEST_F(LevelUpOkTest, LevelFivePlaysTheLastStoryOnce) {
    openClearWindow(5, 3);
    eng::Node* ok = resultButton("img/b_ok.png");
    ASSERT_TRUE(ok);
    const eng::Vec2 at = testkit::Harness::centreOf(ok);
    EXPECT_EQ(data()->getStory(7), 0);
    harness.tap(at);
    harness.tap(at);
    EXPECT_EQ(player->getChildByTag(Config::kTagSmallLayerSub), nullptr);
    EXPECT_NE(data()->getStory(7), 0);  // the last story of boy 0 is playing
    harness.stepSeconds(3);
    EXPECT_FALSE(homeScene());
    EXPECT_TRUE(stage());
}

TEST_F(LevelUpOkTest, LevelFourGoesStraightHomeOnce) {
    openClearWindow(4, 3);
    eng::Node* ok = resultButton("img/b_ok.png");
    ASSERT_TRUE(ok);
    const eng::Vec2 at = testkit::Harness::centreOf(ok);
    harness.tap(at);
    harness.tap(at);
    ASSERT_TRUE(stepUntil([this] { return homeScene() != nullptr; }));
    EXPECT_EQ(harness.audio()->callsOf(testkit::AudioCall::Kind::PlayMusic).back().file,
              "bgm/04main.mp3");
}

TEST_F(LevelUpOkTest, NotClearedAndNewBoyWindowsGoHome) {
    struct Case {
        void (SmallLayer::*show)();
        const char* sound;
    };
    for (const Case& c : {Case{&SmallLayer::showActionNotClearWindow, "se/01button_opan.mp3"},
                          Case{&SmallLayer::showNewCharaWindow, "se/02button_close.mp3"}}) {
        openWindow(3, 2, c.show);
        eng::Node* ok = resultButton("img/b_ok.png");
        ASSERT_TRUE(ok);
        harness.tap(testkit::Harness::centreOf(ok));
        EXPECT_EQ(harness.audio()->callsOf(testkit::AudioCall::Kind::PlayEffect).back().file,
                  c.sound);
        ASSERT_TRUE(stepUntil([this] { return homeScene() != nullptr; }));
        EXPECT_EQ(data()->getCharaData().friendly, 3);  // the windows change no record
    }
}

}  // namespace
