// The whole first run, by taps, from a fresh writable directory: loading, title, opening (skipped),
// selection, profile, confirmation, and the home scene, with nothing written but the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LoadingScene.h"
#include "OpeningScene.h"
#include "ScenarioLayer.h"
#include "SelectScene.h"
#include "TitleScene.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/View.h"

namespace {

class FirstRunTest : public ::testing::Test {
protected:
    void tapOn(const eng::Node* node) {
        ASSERT_TRUE(node);
        harness.tap(testkit::Harness::centreOf(node));
    }

    testkit::Harness harness;
    std::unique_ptr<eng::Application> app{eng::createApplicationDelegate()};
};

TEST_F(FirstRunTest, FromLoadingToTheHomeSceneByTaps) {
    app->initGLContextAttrs();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    harness.stepSeconds(3.7);
    ASSERT_TRUE(harness.firstOf<TitleScene>("/*"));

    // The name, typed on the window's keyboard, and attribute 0.
    tapOn(harness.firstOf<eng::EditBox>("*"));
    eng::EditBox::handleTextInput("小明");
    eng::EditBox::handleKey(eng::View::Key::Return);
    tapOn(harness.firstOf<eng::MenuItemSprite>("*/*/0"));
    eng::MenuItemSprite* ok = nullptr;
    for (eng::Node* node : harness.findAll("*/*/*")) {
        auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
        if (item && item->getParent()->getChildrenCount() == 1)
            ok = item;
    }
    tapOn(ok);
    harness.stepSeconds(1.1);
    ASSERT_TRUE(harness.firstOf<OpeningScene>("/*"));

    // The opening's skip button, twice: once to its last pages, once to its end.
    for (int i = 0; i < 2; ++i) {
        eng::Node* skip = harness.find("73/*/" + std::to_string(ScenarioLayer::kTagSkipMenu));
        ASSERT_TRUE(skip);
        tapOn(skip->getChildren().front());
        harness.stepFrames(2);
    }
    harness.stepSeconds(3.1);
    ASSERT_TRUE(harness.firstOf<SelectScene>("/*"));

    tapOn(harness.firstOf<eng::MenuItemSprite>("/*/*/*"));  // boy 0
    ASSERT_TRUE(harness.find("/*/43"));
    tapOn(harness.firstOf<eng::MenuItemSprite>("43/44/*/*"));  // grow
    ASSERT_TRUE(harness.find("/*/65"));
    tapOn(harness.firstOf<eng::MenuItemSprite>("65/*/*"));  // yes
    harness.stepSeconds(1.1);
    ASSERT_TRUE(harness.firstOf<GameScene>("/*"));

    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(data->getMainChara(), 0);
    EXPECT_EQ(data->getOpFlg(), 1);
    EXPECT_EQ(data->getStory(0), DataManager::today());
    EXPECT_EQ(AudioManager::getInstance()->getFormName(), "小明");
    EXPECT_EQ(AudioManager::getInstance()->getNickname(), "姐姐");
    EXPECT_EQ(AudioManager::getInstance()->getNowPlayBgm(), "bgm/04main.mp3");
    // Nothing of the game reaches the disk before the tutorial ends; the settings do.
    EXPECT_FALSE(std::filesystem::exists(harness.writableDir() + "data.plist"));
    EXPECT_EQ(eng::Settings::getInstance().getStringForKey("formNameKey", ""), "小明");
}

}  // namespace
