// The opening scene: story 0 seen at once, the opening in a player at 73 on the layer tagged 6,
// and its end through OpeningScene::load: the main music, then the 3 s fade to the selection.
#include <gtest/gtest.h>

#include <string>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "OpeningScene.h"
#include "ScenarioLayer.h"
#include "SelectScene.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/SpriteFrame.h"

namespace {

class OpeningSceneTest : public ::testing::Test {
protected:
    OpeningSceneTest() {
        // The title scene loaded the sheet the selection's buttons come from.
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/tutorial.plist",
                                                                     "img/tutorial.png");
    }

    void skip() {
        auto* menu = harness.find("73/*/" + std::to_string(ScenarioLayer::kTagSkipMenu));
        ASSERT_TRUE(menu && !menu->getChildren().empty());
        const eng::Node* button = menu->getChildren().front();
        harness.tap(menu->getNodeToWorldTransform().apply(button->getPosition()));
    }

    testkit::Harness harness;
    testkit::AudioRecorder& rec = testkit::AudioRecorder::install();
    DataManager* data = DataManager::getInstance();
};

TEST_F(OpeningSceneTest, OpeningMarksStoryZeroAtOnceAndItsEndFadesToTheSelection) {
    ASSERT_EQ(data->getStory(0), 0);
    eng::Director::getInstance()->runWithScene(OpeningScene::createScene());
    EXPECT_EQ(data->getStory(0), DataManager::today());
    OpeningScene* opening = harness.firstOf<OpeningScene>("/*");
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->getTag(), Config::kTagOpeningScene);
    auto* player = dynamic_cast<ScenarioLayer*>(opening->getChildByTag(Config::kTagScenarioLayer));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getLocalZOrder(), Config::kTagScenarioLayer);
    harness.stepFrames(2);

    // Skipped during the first run, the opening keeps its last 40 pages; skipped again, it ends.
    skip();
    harness.stepFrames(2);
    EXPECT_TRUE(harness.firstOf<OpeningScene>("/*"));
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    skip();
    EXPECT_EQ(rec.currentMusic(), "bgm/04main.mp3");
    harness.stepFrames(1);
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.stepSeconds(1.4);
    EXPECT_TRUE(harness.firstOf<OpeningScene>("/*")) << "the old scene shows for the first half";
    harness.stepSeconds(1.6);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    EXPECT_TRUE(harness.firstOf<SelectScene>("/*"));
    EXPECT_EQ(data->getStory(0), DataManager::today());
}

TEST_F(OpeningSceneTest, LoadStartsTheMainMusicBeforeTheThreeSecondFade) {
    eng::Director::getInstance()->runWithScene(OpeningScene::createScene());
    harness.stepFrames(1);
    harness.firstOf<OpeningScene>("/*")->load();
    EXPECT_EQ(rec.currentMusic(), "bgm/04main.mp3");
    harness.stepSeconds(2.9);
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(harness.firstOf<SelectScene>("/*"));
}

}  // namespace
