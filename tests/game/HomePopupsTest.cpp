// The popup windows as the home scene opens them: the login bonus and the video reward in one
// start, the stamina offer from the lesson button's way in, and the music a stamina video paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"

namespace {

using Kind = testkit::AudioCall::Kind;

class HomePopupsTest : public ::testing::Test {
protected:
    HomePopupsTest() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setMainChara(0);
        data()->setLastLoginBonusTime(DataManager::today());  // taken today
    }
    static DataManager* data() { return DataManager::getInstance(); }

    GameScene* openHome() {
        eng::Director::getInstance()->runWithScene(GameScene::createScene());
        harness.stepFrames(1);
        return home();
    }
    GameScene* home() const { return harness.firstOf<GameScene>("/*"); }
    // The popups at 64 on the home scene, in the order they were added.
    std::vector<SmallLayer*> popups() const {
        std::vector<SmallLayer*> found;
        for (eng::Node* child : home()->getChildren()) {
            if (child->getTag() == Config::kTagSmallLayer)
                found.push_back(dynamic_cast<SmallLayer*>(child));
        }
        return found;
    }
    static eng::Node* onlyButton(const SmallLayer* popup) {
        for (eng::Node* child : popup->getChildren()) {
            for (eng::Node* menu : child->getChildren()) {
                if (dynamic_cast<eng::Menu*>(menu) && !menu->getChildren().empty())
                    return menu->getChildren()[0];
            }
        }
        return nullptr;
    }
    // The i-th button of a window's frame: the i-th item of its last menu.
    static eng::Node* frameButton(const eng::Node* frame, size_t i) {
        eng::Node* button = nullptr;
        for (eng::Node* child : frame->getChildren()) {
            if (dynamic_cast<eng::Menu*>(child))
                button = child->getChildren()[i];
        }
        return button;
    }

    testkit::Harness harness;
};

TEST_F(HomePopupsTest, LoginBonusAndVideoRewardOpenTogetherAndCloseOneByOne) {
    data()->setLastLoginBonusTime(0);  // a new day
    data()->setMovieGiveFlg(true);
    data()->setAdMovieItemFlg(5);
    openHome();
    EXPECT_FALSE(data()->getMovieGiveFlg());
    std::vector<SmallLayer*> open = popups();
    ASSERT_EQ(open.size(), 2u);
    SmallLayer* bonus = open[0];
    SmallLayer* reward = open[1];
    EXPECT_EQ(bonus->getPosition(), eng::Vec2(0, 0));

    // The reward notice lies above: its OK closes it, and only it.
    harness.tap(testkit::Harness::centreOf(onlyButton(reward)));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0], bonus);
    harness.tap(testkit::Harness::centreOf(onlyButton(bonus)));
    EXPECT_TRUE(popups().empty());
}

TEST_F(HomePopupsTest, NoStaminaOpensTheOfferAndDeclineReloadsOnTheNextFrame) {
    while (data()->useLessonNum()) {
    }
    GameScene* first = openHome();
    first->showLessonWindow();
    std::vector<SmallLayer*> open = popups();
    ASSERT_EQ(open.size(), 1u);
    eng::Node* frame = open[0]->getChildByName("MovieWaku");
    ASSERT_TRUE(frame);
    eng::Node* decline = frameButton(frame, 0);
    ASSERT_TRUE(decline);
    harness.tap(testkit::Harness::centreOf(decline));
    EXPECT_TRUE(popups().empty());
    harness.stepFrames(2);
    EXPECT_NE(home(), first);
}

TEST_F(HomePopupsTest, MusicPausedForTheStaminaVideoResumesWithTheRewardsHomeScene) {
    while (data()->useLessonNum()) {
    }
    GameScene* first = openHome();
    ASSERT_EQ(harness.audio()->currentMusic(), "bgm/04main.mp3");
    first->showLessonWindow();
    eng::Node* frame = popups()[0]->getChildByName("MovieWaku");
    eng::Node* accept = frameButton(frame, 1);
    harness.tap(testkit::Harness::centreOf(accept));
    EXPECT_TRUE(harness.audio()->isMusicPaused());

    // The video's reward: three stamina and a reload.
    data()->addLessonNum(3);
    data()->setReloadFlg(true);
    harness.stepFrames(2);
    ASSERT_NE(home(), first);
    EXPECT_FALSE(harness.audio()->isMusicPaused());
    EXPECT_EQ(harness.audio()->currentMusic(), "bgm/04main.mp3");
}

TEST_F(HomePopupsTest, StaminaOutStoryTurnsIntoTheOfferWhoseDeclineReloads) {
    // The lesson run's popup named "MovieSmall" at 65, with the stamina-out story in it.
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    eng::Layer* lesson = eng::Layer::create();
    scene->addChild(lesson, Config::kTagLessonLayer, Config::kTagLessonLayer);
    SmallLayer* movieSmall = SmallLayer::create();
    lesson->addChild(movieSmall, Config::kTagSmallLayerSub, "MovieSmall");
    movieSmall->setTag(Config::kTagSmallLayerSub);
    ScenarioLayer* player = ScenarioLayer::create();
    movieSmall->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    player->setScenario("scenario/0/movie.plist", 0, false);
    player->showScenario();
    harness.stepFrames(1);

    eng::Node* frame = nullptr;
    for (int taps = 0; taps < 100 && !frame; ++taps) {
        harness.tap({200, 950});
        harness.stepFrames(8);
        frame = movieSmall->getChildByName("MovieWaku");
    }
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTag(), SmallLayer::kTagMovieFrame);
    EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 512));  // moved by the origin (0, 0)
    eng::Node* decline = frameButton(frame, 0);
    ASSERT_TRUE(decline);
    harness.tap(testkit::Harness::centreOf(decline));
    EXPECT_TRUE(data()->getReloadFlg());
    EXPECT_EQ(lesson->getChildByTag(Config::kTagSmallLayerSub),
              movieSmall);  // tag 64 finds nothing
}

}  // namespace
