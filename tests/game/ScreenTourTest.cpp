// The screen tour: every screen and popup of the game, one PNG each named after it, and a contact
// sheet of them all, written to SORVEL_TOUR_DIR (default: the test artifacts' "tour" directory).
// tools/tour.sh regenerates the README's contact sheet from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionLayer.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "LoadingScene.h"
#include "OpeningScene.h"
#include "SelectScene.h"
#include "ShopLayer.h"
#include "ShutterLayer.h"
#include "SmallLayer.h"
#include "TitleScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

namespace fs = std::filesystem;

// Drives the game through its screens in a fixed order and saves a picture of the running scene at
// each stop. Scenes are started through run() or home(), moved on by simulated taps and stepped
// time, and captured by snap(), which also records the name in `shots`. The director draws into an
// offscreen view owned by the fixture, and writeContactSheet() finally loads the saved pictures
// back from disk. The stops share the DataManager singleton and the save file, so their order
// matters: the first-run screens come before the returning player's save is written.
std::string tourDir() {
    const char* dir = std::getenv("SORVEL_TOUR_DIR");
    // An empty variable counts as unset. The std::string in the other branch makes the whole
    // expression a string, so the C pointer is copied.
    return dir && *dir ? dir : std::string(SORVEL_TEST_ARTIFACTS) + "/tour";
}

class ScreenTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tourDir();
        // Deletes the directory with everything in it, so pictures of renamed or removed screens
        // do not linger. SORVEL_TOUR_DIR must therefore not name a directory that holds anything
        // else.
        fs::remove_all(dir);
        fs::create_directories(dir);
        view = eng::View::createOffscreen(eng::Size(600, 1024));
        // A fatal failure in SetUp makes gtest skip the test body, so no stop runs without a view.
        // TearDown still runs.
        ASSERT_TRUE(view);
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
    }
    // The director holds a plain pointer to a renderer belonging to `view`. It is cleared here
    // because the fixture's members are destroyed after TearDown.
    void TearDown() override { eng::Director::getInstance()->setRenderer(nullptr); }

    // The running scene after `seconds` of play, saved as `name`.png.
    void snap(const std::string& name, double seconds = 0.1) {
        // Time is stepped before saving, so that windows opened just before the call get frames in
        // which to appear.
        harness.stepSeconds(seconds);
        const std::string path = dir + "/" + name + ".png";
        ASSERT_TRUE(view->saveFrame(path)) << path;
        // Reached only after a successful save, because ASSERT_TRUE returns from snap(). The
        // contact sheet therefore looks for no picture that failed to save; the tour itself goes
        // on.
        shots.push_back(name);
    }

    void run(eng::Scene* scene) {
        eng::Director* director = eng::Director::getInstance();
        // The first scene has nothing to replace and is started with runWithScene; later ones
        // replace the running scene.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        harness.stepFrames(2);
    }

    GameScene* home() {
        // Builds a new home scene on each call, which also drops whatever window the last stop
        // left open. A pointer from an earlier call must not be used after the next one.
        run(GameScene::createScene());
        return harness.firstOf<GameScene>("/*");
    }
    // The first picture item under `path`, tapped.
    void tapItem(const std::string& path) {
        for (eng::Node* node : harness.findAll(path)) {
            // Wildcard paths can match other nodes as well, so the type decides which match is
            // tapped.
            if (dynamic_cast<eng::MenuItemSprite*>(node)) {
                harness.tap(testkit::Harness::centreOf(node));
                // Leaves the loop at once, since a tap may change the node tree the remaining
                // matches came from.
                return;
            }
        }
        ADD_FAILURE() << "no item at " << path;
    }
    // The first picture item anywhere under `root`, depth first.
    static eng::Node* firstItemUnder(eng::Node* root) {
        if (!root)
            return nullptr;
        for (eng::Node* child : root->getChildren()) {
            // What is returned is the node holding the item, not the item, which suits the tapItem
            // overload that takes a menu and looks through its children.
            if (dynamic_cast<eng::MenuItemSprite*>(child))
                return child->getParent();
            if (eng::Node* found = firstItemUnder(child))
                return found;
        }
        return nullptr;
    }
    // The first item of `menu`, tapped.
    void tapItem(eng::Node* menu) {
        // Also catches the null that firstItemUnder() returns when it finds nothing.
        ASSERT_TRUE(menu);
        for (eng::Node* node : menu->getChildren()) {
            if (dynamic_cast<eng::MenuItem*>(node)) {
                harness.tap(testkit::Harness::centreOf(node));
                return;
            }
        }
        ADD_FAILURE() << "no item in the menu";
    }
    // The tutorial's talk window read to its end, then tapped on.
    void tapTalk() {
        harness.stepSeconds(1.1);
        // Looks the label up again on each call, so a label that has gone counts as finished
        // instead of leaving a stale pointer.
        auto typing = [this] {
            auto* label = dynamic_cast<LabelRPG*>(harness.find("61/68/waku/69"));
            return label && label->isScheduled(LabelRPG::kTextTimer);
        };
        // The limit of 150 frames keeps a line that does not finish from hanging the tour.
        for (int i = 0; i < 150 && typing(); ++i)
            harness.stepFrames(1);
        harness.tap(eng::Vec2(300, 256));
        harness.stepSeconds(0.3);
    }
    // A lesson button of the lesson screen's row, tapped.
    void tapRun(int kind) {
        // Buttons sit 140 apart from x = 90, in tag order: kTagSing is tapped at 90, the next tag
        // at 230.
        harness.tap(eng::Vec2(90 + 140 * static_cast<float>(kind - Config::kTagSing), 300));
    }
    // One page of the lesson run: its line typed out and tapped away.
    void advanceRun() {
        auto* label = dynamic_cast<LabelRPG*>(harness.find("23/24/68/waku/69"));
        // While the line is still being typed, one tap completes it and the next dismisses it. A
        // finished line gets just the second tap.
        if (label && label->isScheduled(LabelRPG::kTextTimer))
            harness.tap(eng::Vec2(300, 600));
        harness.tap(eng::Vec2(300, 600));
        harness.stepSeconds(0.3);
    }

    // The shots side by side, a quarter of their size, each over its name.
    void writeContactSheet() {
        constexpr int kColumns = 6;
        // The thumbnail size is a quarter of the 600 by 1024 view and has to stay in step with the
        // 0.25 scale below.
        constexpr float kThumbW = 150, kThumbH = 256, kGap = 12, kCaption = 34;
        // Rounds up to whole rows: 34 shots give 39 / 6 = 6 rows, and the sheet is then 6 * 302 +
        // 12 = 1824 high.
        const int rows = static_cast<int>((shots.size() + kColumns - 1) / kColumns);
        const eng::Size size(kColumns * (kThumbW + kGap) + kGap,
                             rows * (kThumbH + kCaption + kGap) + kGap);
        auto sheetView = eng::View::createOffscreen(size);
        ASSERT_TRUE(sheetView);
        // The director does not run this scene, so the RefPtr is what keeps it alive until it has
        // been drawn.
        eng::RefPtr<eng::Scene> sheet = eng::Scene::create();
        sheet->addChild(
            eng::LayerColor::create(eng::Color4B(250, 250, 240, 255), size.width, size.height));
        for (size_t i = 0; i < shots.size(); ++i) {
            const float x = kGap + (i % kColumns) * (kThumbW + kGap) + kThumbW / 2;
            // y grows upwards, so rows are counted down from the top edge. Shot 7 on a sheet 1824
            // high is in column 1, row 1: its top is 1824 - 12 - 302 = 1510 and its picture is
            // centred at 1382.
            const float top = size.height - kGap - (i / kColumns) * (kThumbH + kCaption + kGap);
            eng::Sprite* thumb = eng::Sprite::create(dir + "/" + shots[i] + ".png");
            ASSERT_TRUE(thumb) << shots[i];
            thumb->setScale(0.25f);
            thumb->setPosition(x, top - kThumbH / 2);
            sheet->addChild(thumb);
            eng::Label* caption =
                eng::Label::createWithTTF(eng::TTFConfig("fonts/lanobePOP.otf", 18), shots[i]);
            caption->setColor(eng::Color3B(80, 94, 102));
            caption->setPosition(x, top - kThumbH - kCaption / 2);
            sheet->addChild(caption);
        }
        sheetView->getRenderer().renderFrame(sheet.get(), eng::Color4B(0, 0, 0, 0));
        ASSERT_TRUE(sheetView->saveFrame(dir + "/contact-sheet.png"));
    }

    void writeReturningSave() {
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
            {{"_opFlg", eng::Value(1)},
             {"_tutorialState", eng::Value(35)},
             {"_coin", eng::Value(1200)},
             {"_toyNum", eng::Value(15)},
             {"_lastLoginBonusTime", eng::Value(DataManager::today())},
             {"_charaFriendly0", eng::Value(2)},
             {"_charaFriendlyPer0", eng::Value(1800)},
             {"_charaSing0", eng::Value(420)},
             {"_charaDance0", eng::Value(260)},
             {"_charaStady0", eng::Value(610)}},
            harness.writableDir() + "data.plist"));
        // Brings the written values into the singleton the screens share; without it they would go
        // on with the state of the first run. A failed write returns before this.
        DataManager::getInstance()->load();
    }

    testkit::Harness harness;
    std::unique_ptr<eng::View> view;
    std::string dir;
    // Names in the order they were taken, which is also their order on the contact sheet.
    std::vector<std::string> shots;
};

TEST_F(ScreenTourTest, EveryScreenAndPopup) {
    // The first run.
    run(LoadingScene::createScene());
    snap("loading", 1.2);
    run(TitleScene::createScene());
    snap("title", 0.5);
    run(OpeningScene::createScene());
    snap("opening-story", 4.0);
    run(SelectScene::createScene());
    snap("select", 0.5);
    tapItem("/*/*/*");
    snap("select-profile", 0.5);
    tapItem("43/44/*/*");
    snap("select-confirm", 0.5);

    // The chosen boy's first home scene: the tutorial's first line, then its hand.
    tapItem("65/*/*");
    snap("tutorial-first-line", 2.6);
    tapTalk();
    snap("tutorial-hand", 0.1);

    // A returning player's home and what opens on it.
    writeReturningSave();
    // Must follow writeReturningSave(), so that the scene is built from the loaded save.
    home();
    snap("home", 2.0);
    home()->showSettingWindow();
    snap("settings", 0.5);
    home()->showLessonWindow();
    snap("lesson", 0.5);
    tapRun(Config::kTagSing);  // selected already: one tap starts it
    advanceRun();
    snap("lesson-result", 0.7);
    home()->showLessonWindow();
    harness.stepSeconds(0.5);
    // Outing is not the selected lesson, so the first tap selects it and the second starts it.
    tapRun(Config::kTagOuting);
    tapRun(Config::kTagOuting);
    for (int i = 0; i < 3; ++i)
        advanceRun();
    snap("lesson-outing-choice", 1.3);

    home()->showShopWindow();
    snap("shop", 0.5);
    auto* shop = harness.firstOf<GameScene>("/*")->getChildByTag<ShopLayer*>(Config::kTagShopLayer);
    ASSERT_TRUE(shop);
    shop->showToyWindow(3);
    snap("shop-toy", 0.1);
    // Takes the toy window away so that the confirm window is pictured without it. The confirm
    // window sits under a different tag, hence the other constant further down.
    shop->removeChildByTag(Config::kTagSmallLayer);
    shop->showToyConfirmWindow(3);
    snap("shop-toy-confirm", 0.1);
    shop->removeChildByTag(Config::kTagSmallLayerSub);
    shop->showItemWindow(Config::kItemToyFever);
    snap("shop-item", 0.1);

    home()->showAlbumWindow();
    snap("album", 0.5);
    tapItem(firstItemUnder(harness.find("40/41")));  // the raised boy's icon
    snap("album-profile", 0.5);

    GameScene* scene = home();
    auto* petting = ShutterLayer::create(true);
    scene->addChild(petting, Config::kTagShutterLayer, Config::kTagShutterLayer);
    snap("petting", 0.5);
    eng::Settings::getInstance().setIntegerForKey("CD", eng::Clock::now() - 10);
    tapItem(testkit::Harness::find(petting, "24/66"));
    snap("petting-video", 0.1);

    // The tutorial's last window, its reward, over a home scene.
    home();
    // The state is set before showTutorial(), which takes no argument to choose a window.
    DataManager::getInstance()->setTutorialState(33);
    harness.firstOf<GameScene>("/*")->showTutorial();
    snap("tutorial-reward", 0.5);
    // Back to the value in the returning save, so the home scenes behind the popups start from the
    // same state as before.
    DataManager::getInstance()->setTutorialState(35);

    // The popup windows, each over the home scene.
    const struct {
        const char* name;
        std::function<void(SmallLayer*)> show;
    } popups[] = {
        {"popup-video", [](SmallLayer* p) { p->showMovieWindow(); }},
        {"popup-review", [](SmallLayer* p) { p->showReviewWindow(); }},
        {"popup-get-item", [](SmallLayer* p) { p->showGetItemWindow(Config::kItemToyFever); }},
        {"popup-video-gift",
         [](SmallLayer* p) {
             // Coins, as the video reward of code 5 pays them.
             DataManager::getInstance()->setAdMovieItemFlg(3);
             // The window takes no arguments, so the gift is stored in DataManager before it is
             // shown. The values stay set for the popups after it.
             DataManager::getInstance()->setAdMovieNum(400);
             p->showGetMovieItemWindow();
         }},
        {"popup-clear", [](SmallLayer* p) { p->showActionClearWindow(); }},
        {"popup-not-clear", [](SmallLayer* p) { p->showActionNotClearWindow(); }},
        {"popup-new-boy", [](SmallLayer* p) { p->showNewCharaWindow(); }},
        {"popup-message", [](SmallLayer* p) { p->showMsgWindow(); }},
        {"popup-sponsor-video",
         [](SmallLayer* p) {
             DataManager::getInstance()->setAdMovieNum(400);
             p->showMobMovieWindow(false);
         }},
    };
    for (const auto& popup : popups) {
        GameScene* host = home();
        SmallLayer* layer = SmallLayer::create();
        // The layer joins the scene before its window is opened, and a new home scene per popup
        // keeps them from piling up.
        host->addChild(layer, Config::kTagSmallLayer, Config::kTagSmallLayer);
        popup.show(layer);
        snap(popup.name, 0.6);
    }

    // The stage, mid-play.
    run(ActionLayer::createScene());
    snap("stage-rules", 1.0);
    harness.tap(eng::Vec2(545, 910));  // the how-to's close button
    snap("stage-start", 0.5);
    harness.tap(eng::Vec2(300, 512));  // start
    snap("stage", 3.0);

    // Has to come after the last snap(), since it draws what `shots` lists by then.
    writeContactSheet();
    // The tour takes 34 shots when every save succeeds, so this bound leaves room for a few stops
    // to be dropped.
    EXPECT_GE(shots.size(), 30u);
}

}  // namespace
