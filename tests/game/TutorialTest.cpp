// The tutorial as a new player meets it: the whole first run by taps, from the launch through
// title, opening and selection, the 35 steps on the home scene, to the free game with its first
// save and login bonus; then the tap rule, stray reports, a stale talk window, a run that skipped
// the title scene, and the states a new home scene resumes at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "LessonLayer.h"
#include "OpeningScene.h"
#include "ScenarioLayer.h"
#include "SelectScene.h"
#include "ShopLayer.h"
#include "ShutterLayer.h"
#include "TitleScene.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Trigger = GameScene::TutorialTrigger;

const eng::Vec2 kTalk(300, 256);        // the chick's talk window
const eng::Vec2 kLessonPage(300, 600);  // the lesson run's pages, over no button
const eng::Vec2 kHead(300, 732);        // the boy's head on the petting screen
const eng::Vec2 kPettingTalk(300, 150);
const eng::Vec2 kStory(300, 512);

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(eng::Vec2(s.width / 2, s.height / 2));
}

DataManager* data() {
    return DataManager::getInstance();
}

int state() {
    return data()->getTutorialState();
}

class TutorialTest : public ::testing::Test {
protected:
    GameScene* home() const { return harness.firstOf<GameScene>("/*"); }
    eng::LayerColor* overlay() const {
        GameScene* scene = home();
        return scene ? scene->getChildByTag<eng::LayerColor*>(Config::kTagTutorialLayer) : nullptr;
    }
    eng::Node* inOverlay(int tag) const {
        eng::Node* o = overlay();
        return o ? o->getChildByTag(tag) : nullptr;
    }
    std::string talkText() const {
        eng::Node* o = overlay();
        eng::Node* label = o ? testkit::Harness::find(o, "68/waku/69") : nullptr;
        return label ? testkit::labelText(label).value_or("") : "<no talk window>";
    }
    eng::MenuItem* footerButton(const char* name) const {
        eng::Node* menu = testkit::Harness::find(home(), "15/16");
        return menu ? menu->getChildByName<eng::MenuItem*>(name) : nullptr;
    }
    bool footerMenuEnabled() const {
        auto* menu = dynamic_cast<eng::Menu*>(testkit::Harness::find(home(), "15/16"));
        return menu && menu->isEnabled();
    }
    void tapOn(const eng::Node* node) {
        ASSERT_TRUE(node);
        harness.tap(centreOf(node));
    }
    bool talkTypes() const {
        eng::Node* o = overlay();
        auto* label =
            o ? dynamic_cast<LabelRPG*>(testkit::Harness::find(o, "68/waku/69")) : nullptr;
        return label && label->isScheduled(LabelRPG::kTextTimer);
    }
    // The chick's line read to its end, its next mark faded in, then one tap and the 0.2 s.
    void tapTalk(eng::Vec2 at = kTalk) {
        harness.stepSeconds(1.1);
        for (int i = 0; i < 150 && talkTypes(); ++i)
            harness.stepFrames(1);
        harness.tap(at);
        harness.stepSeconds(0.3);
    }
    // A home scene of its own at `tutorialState`, with a boy chosen.
    GameScene* openHome(int tutorialState) {
        data()->setOpFlg(1);
        data()->setTutorialState(tutorialState);
        harness.runScene(GameScene::createScene());
        harness.stepFrames(1);
        return home();
    }
    // The lesson of `kind` started, then its pages tapped through until the tutorial moves on.
    void runLesson(int kind, int untilState) {
        const eng::Vec2 button(20 + 140 * static_cast<float>(kind - Config::kTagSing) + 70, 300);
        // The first tap selects the lesson unless it is selected already.
        auto* lesson = home()->getChildByTag<LessonLayer*>(Config::kTagLessonLayer);
        ASSERT_TRUE(lesson);
        harness.tap(button);
        if (lesson->getLessonStep() == 0)
            harness.tap(button);
        ASSERT_GT(lesson->getLessonStep(), 0);
        for (int i = 0; i < 60 && state() < untilState; ++i) {
            auto* label = dynamic_cast<LabelRPG*>(harness.find("23/24/68/waku/69"));
            if (eng::Node* choice = harness.find("23/24/68/Btn/*")) {
                tapOn(choice);
            } else {
                if (label && label->isScheduled(LabelRPG::kTextTimer))
                    harness.tap(kLessonPage);
                harness.tap(kLessonPage);
            }
            harness.stepSeconds(0.3);
        }
        ASSERT_EQ(state(), untilState);
    }
    void shot(eng::View* view, const std::string& name) {
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
        harness.stepFrames(1);
        std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
        EXPECT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/tutorial_" + name));
        eng::Director::getInstance()->setRenderer(nullptr);
    }

    testkit::Harness harness;
};

// --- The first run -------------------------------------------------------------------------------

TEST_F(TutorialTest, AFirstRunPlaysFromTheLaunchToTheFreeGameByTaps) {
    std::unique_ptr<eng::Application> app{eng::createApplicationDelegate()};
    app->initGLContextAttrs();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    harness.stepSeconds(3.7);
    ASSERT_TRUE(harness.firstOf<TitleScene>("/*"));
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);

    // Title: a name and attribute 0, then OK.
    tapOn(harness.firstOf<eng::EditBox>("*"));
    eng::EditBox::handleTextInput("小明");
    eng::EditBox::handleKey(eng::View::Key::Return);
    tapOn(harness.firstOf<eng::MenuItemSprite>("*/*/0"));
    for (eng::Node* node : harness.findAll("*/*/*")) {
        auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
        if (item && item->getParent()->getChildrenCount() == 1) {
            tapOn(item);
            break;
        }
    }
    harness.stepSeconds(1.1);
    ASSERT_TRUE(harness.firstOf<OpeningScene>("/*"));
    // The opening, skipped to its end.
    for (int i = 0; i < 2; ++i) {
        eng::Node* skip = harness.find("73/*/" + std::to_string(ScenarioLayer::kTagSkipMenu));
        ASSERT_TRUE(skip);
        tapOn(skip->getChildren().front());
        harness.stepFrames(2);
    }
    EXPECT_FALSE(data()->getTutoFlg()) << "the opening reports no tutorial step";
    harness.stepSeconds(3.1);
    ASSERT_TRUE(harness.firstOf<SelectScene>("/*"));
    // The selection: boy 0, grow, yes.
    tapOn(harness.firstOf<eng::MenuItemSprite>("/*/*/*"));     // boy 0
    tapOn(harness.firstOf<eng::MenuItemSprite>("43/44/*/*"));  // grow
    tapOn(harness.firstOf<eng::MenuItemSprite>("65/*/*"));     // yes
    harness.stepSeconds(1.1);
    ASSERT_TRUE(home());

    // 0: the first gift, the footer locked, the first line.
    EXPECT_EQ(state(), 1);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getOpacity(), 127);
    EXPECT_EQ(data()->getCharaData().getItemNum, 1);
    EXPECT_FALSE(footerMenuEnabled());
    EXPECT_FALSE(footerButton("albumBtn")->isEnabled());
    EXPECT_FALSE(footerButton("shopBtn")->isEnabled());
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "好了，\n马上开始锻炼弟弟吧。\n先点击「课程」！");
    EXPECT_TRUE(home()->tapEnabled);
    shot(view.get(), "first_line.png");

    // 1: the hand on the lesson button, the menu open, the overlay clear.
    tapTalk();
    EXPECT_EQ(state(), 2);
    EXPECT_FALSE(inOverlay(Config::kTagTalkLayer));
    EXPECT_EQ(overlay()->getOpacity(), 0);
    EXPECT_TRUE(inOverlay(Config::kTagTutorialHand));
    EXPECT_TRUE(footerMenuEnabled());
    EXPECT_FALSE(home()->tapEnabled);
    harness.stepFrames(1);
    shot(view.get(), "lesson_hint.png");

    // 2: the lesson button, under the overlay, opens the lesson screen and the next line.
    tapOn(footerButton("lessonBtn"));
    harness.stepFrames(1);
    EXPECT_EQ(state(), 3);
    EXPECT_TRUE(home()->getChildByTag(Config::kTagLessonLayer));
    EXPECT_FALSE(inOverlay(Config::kTagTutorialHand));
    EXPECT_EQ(overlay()->getOpacity(), 127);
    // 3: the hand on the running lesson.
    tapTalk();
    EXPECT_EQ(state(), 4);
    EXPECT_TRUE(inOverlay(Config::kTagTutorialHand));
    shot(view.get(), "running_hint.png");
    // 4: the lesson run reports at its fourth page.
    runLesson(Config::kTagDash, 5);
    EXPECT_FALSE(inOverlay(Config::kTagTutorialHand));
    EXPECT_EQ(overlay()->getOpacity(), 127);
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "课程顺利完成！\n跑得还挺不错的嘛。\n弟弟的能力提升了！");

    // 5 and 6: a new home scene with the lesson screen, the mood icon and the mirrored hand.
    home()->setName("old");
    tapTalk();
    ASSERT_NE(home()->getName(), "old");
    EXPECT_EQ(state(), 7);
    EXPECT_TRUE(home()->getChildByTag(Config::kTagLessonLayer));
    ASSERT_TRUE(overlay()->getChildByName("condition"));
    auto* hand = dynamic_cast<eng::Sprite*>(inOverlay(Config::kTagTutorialHand));
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->isFlippedX());
    EXPECT_TRUE(hand->isFlippedY());
    harness.stepSeconds(1.5);
    shot(view.get(), "mood_icon.png");
    // 7 keeps the line up and takes the next tap at once; 8 points at the outing.
    tapTalk();
    EXPECT_EQ(state(), 8);
    EXPECT_TRUE(overlay()->getChildByName("condition"));
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 9);
    EXPECT_FALSE(overlay()->getChildByName("condition"));
    EXPECT_EQ(overlay()->getOpacity(), 0);
    EXPECT_TRUE(inOverlay(Config::kTagTutorialHand));
    runLesson(Config::kTagOuting, 10);

    // 10 to 14: a new scene, the singing lesson.
    home()->setName("old");
    tapTalk();
    ASSERT_NE(home()->getName(), "old");
    EXPECT_EQ(state(), 12);
    EXPECT_TRUE(home()->getChildByTag(Config::kTagLessonLayer));
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "最后试试唱歌课吧。\n最多可以连续上\n三堂课！");
    tapTalk();
    EXPECT_EQ(state(), 13);
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 14);
    EXPECT_TRUE(inOverlay(Config::kTagTutorialHand));
    runLesson(Config::kTagSing, 15);
    EXPECT_EQ(data()->getCharaData().lessonTotal, 3);

    // 15 and 16: a new scene with the petting screen in tutorial mode under the line.
    home()->setName("old");
    tapTalk();
    ASSERT_NE(home()->getName(), "old");
    EXPECT_EQ(state(), 17);
    ASSERT_TRUE(home()->getChildByTag(Config::kTagShutterLayer));
    EXPECT_EQ(overlay()->getOpacity(), 0);
    tapTalk(kPettingTalk);  // 17 takes the line away
    EXPECT_EQ(state(), 18);
    EXPECT_FALSE(inOverlay(Config::kTagTalkLayer));
    shot(view.get(), "petting_hint.png");
    // One stroke: the petting screen reports 18, its closing line is tapped away for 19.
    harness.touchDown(kHead);
    for (int i = 0; i < 90; ++i) {
        harness.touchMove(kHead);
        harness.stepFrames(1);
    }
    harness.touchUp(kHead);
    harness.stepFrames(1);
    EXPECT_EQ(state(), 19);
    harness.stepSeconds(2.5);
    harness.tap(kPettingTalk);
    harness.stepSeconds(0.5);
    EXPECT_EQ(state(), 20);
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "哦哦！亲密度满了的话，\n就会触发事件。\n通过上课，好好地锻炼弟弟吧。");

    // 20 and 21: a new scene with three toys and every footer button off.
    const int coins = data()->getCoin();
    home()->setName("old");
    tapTalk();
    ASSERT_NE(home()->getName(), "old");
    EXPECT_EQ(state(), 22);
    std::vector<eng::Node*> toys;
    for (eng::Node* child : home()->getChildren()) {
        if (child->getTag() == GameScene::kTagToy)
            toys.push_back(child);
    }
    ASSERT_EQ(toys.size(), 3u);
    for (const char* name : {"albumBtn", "shopBtn", "lessonBtn"})
        EXPECT_FALSE(footerButton(name)->isEnabled()) << name;
    harness.stepSeconds(1.5);
    shot(view.get(), "toys.png");
    tapTalk();
    EXPECT_EQ(state(), 23);
    for (eng::Node* toy : toys)
        harness.tap(toy->getPosition());
    harness.stepSeconds(3);
    EXPECT_EQ(state(), 24);
    EXPECT_EQ(data()->getCoin(), coins + 3 * 2);

    // 24 and 25: the shop button, then the hand into the shop.
    tapTalk();
    EXPECT_EQ(state(), 25);
    EXPECT_TRUE(footerButton("shopBtn")->isEnabled());
    EXPECT_FALSE(footerButton("albumBtn")->isEnabled());
    tapOn(footerButton("shopBtn"));
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 26);
    ASSERT_TRUE(home()->getChildByTag(Config::kTagShopLayer));
    ASSERT_TRUE(inOverlay(Config::kTagTutorialHand));
    // 26: the next toy's window.
    auto* shop = home()->getChildByTag<ShopLayer*>(Config::kTagShopLayer);
    tapOn(shop->getContentLayer()->getChildByName("btn1"));
    harness.stepFrames(2);
    EXPECT_EQ(state(), 27);
    EXPECT_FALSE(inOverlay(Config::kTagTutorialHand));
    // The present: yes on the confirmation starts the gift story.
    auto button = [](eng::Node* root, const char* picture) -> eng::Node* {
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(picture);
        for (eng::Node* node : testkit::Harness::findAll(root, "*")) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
            auto* normal = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : nullptr;
            if (normal && normal->getTexture() == texture)
                return item;
        }
        return nullptr;
    };
    tapOn(button(shop->getChildByTag(Config::kTagSmallLayer), "img/b_present.png"));
    harness.stepFrames(1);
    tapOn(button(shop->getChildByTag(Config::kTagSmallLayerSub), "img/b_yes.png"));
    harness.stepFrames(1);
    EXPECT_EQ(data()->getCharaData().getItemNum, 2);
    // 27: the story's first end shows the friendship picture, and the state skips 28.
    for (int i = 0; i < 80 && state() < 29; ++i) {
        harness.tap(kStory);
        harness.stepSeconds(0.5);
    }
    EXPECT_EQ(state(), 29);
    EXPECT_TRUE(inOverlay(GameScene::kTagTutorialPicture));
    // 29: the story closed: the room over the shop, the inner dim, the line.
    for (int i = 0; i < 40 && state() < 30; ++i) {
        harness.tap(kStory);
        harness.stepSeconds(0.5);
    }
    ASSERT_EQ(state(), 30);
    EXPECT_FALSE(inOverlay(GameScene::kTagTutorialPicture));
    eng::Node* inner = inOverlay(Config::kTagTutorialLayer);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->getOpacity(), 127);
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "把玩具送给弟弟，\n亲密度就会大幅提升！\n买来的玩具还可以玩。");
    shot(view.get(), "present.png");

    // 30 to 32: two more lines, then the boy's own introduction.
    tapTalk();
    EXPECT_EQ(state(), 31);
    tapTalk();
    EXPECT_EQ(state(), 32);
    harness.stepSeconds(1.5);
    EXPECT_EQ(talkText(), "目标是参加音乐节！\n拜托了！");
    tapTalk();
    EXPECT_EQ(state(), 33);
    EXPECT_FALSE(inOverlay(Config::kTagTutorialLayer));
    EXPECT_TRUE(overlay()->getChildByName("mainChara"));
    EXPECT_TRUE(home()->tapEnabled) << "no next mark: the first tap completes, the second moves";
    EXPECT_EQ(harness.audio()->calls().back().file, "voice/boy0_06.mp3");
    harness.tap(kTalk);  // completes the typing
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 33);
    EXPECT_EQ(talkText(), "嘿嘿嘿！拜托了！\n目标！全国制霸！逗你的啦。");
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    // 33: the reward window.
    EXPECT_EQ(state(), 34);
    EXPECT_FALSE(inOverlay(Config::kTagTalkLayer));
    eng::Node* receive = button(overlay(), "img/b_receive.png");
    ASSERT_TRUE(receive);
    shot(view.get(), "reward.png");
    EXPECT_FALSE(std::filesystem::exists(harness.writableDir() + "data.plist"));

    // 34: the reward, the sheet unloaded, and the reload into the free game.
    const int toyFever = data()->haveItem(Config::kItemToyFever);
    tapOn(receive);
    tapOn(receive);  // a second tap finds no step
    EXPECT_EQ(state(), 35);
    EXPECT_EQ(data()->haveItem(Config::kItemToyFever), toyFever + 1);
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("hand_tuto.png"));
    home()->setName("old");
    harness.stepFrames(2);
    ASSERT_NE(home()->getName(), "old");
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(home()->getChildByTag(Config::kTagSmallLayer)) << "the first login bonus";
    const eng::ValueMap saved =
        eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.at("_tutorialState").asInt(), 35);
    EXPECT_EQ(saved.at("_opFlg").asInt(), 1);
    EXPECT_EQ(data()->getLastLoginBonusTime(), DataManager::today());
}

}  // namespace

// --- The tap rule --------------------------------------------------------------------------------

TEST_F(TutorialTest, TapsOnTheTalkWindowCompleteFirstThenAdvanceOnce) {
    openHome(6);
    ASSERT_EQ(state(), 7);
    // In the first second the next mark fades in and the overlay claims nothing.
    harness.stepSeconds(0.5);
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 7);
    EXPECT_TRUE(talkTypes());
    // Then the first tap completes the line, the next advances once, later ones wait.
    harness.stepSeconds(0.3);
    ASSERT_TRUE(talkTypes());
    harness.tap(kTalk);
    EXPECT_FALSE(talkTypes());
    EXPECT_EQ(talkText(),
              "呀呀，看看这表情标志！\n弟弟的心情好像变糟了。\n这个时候就要让他玩一会儿。");
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 7);
    harness.tap(kTalk);
    harness.tap(kTalk);
    harness.stepFrames(3);
    harness.tap(kTalk);
    harness.stepSeconds(0.5);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(home()->lastTutoState, 7);

    // Step 7 takes the next tap at once; a tap at a state already tapped advances nothing.
    ASSERT_TRUE(home()->tapEnabled);
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 9);
    home()->tapEnabled = true;
    home()->lastTutoState = 9;
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 9);
}

TEST_F(TutorialTest, ATapAfterAReportRanItsStepAdvancesNothing) {
    openHome(19);
    home()->showTutorial();  // the petting screen's report and an overlay tap in one 0.2 s
    harness.stepSeconds(2.5);
    ASSERT_EQ(state(), 20);
    data()->setTutorialState(19);
    home()->lastTutoState = -1;
    home()->tapEnabled = true;
    harness.tap(kTalk);
    data()->setTutorialState(20);  // the report ran step 19 within the delay
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 20);
    EXPECT_TRUE(harness.logged("tutorial: the tap at state 19 came after its step"));
}

// --- Reports from the other screens --------------------------------------------------------------

TEST_F(TutorialTest, OnlyTheStepsThatWaitForAReportTakeTheFlag) {
    std::vector<int> waiting;
    for (int s = 0; s <= 36; ++s) {
        if (GameScene::tutorialTrigger(s) == Trigger::Report)
            waiting.push_back(s);
    }
    // The lesson run three times, the petting's end and its closing line, the shop's toy, the
    // gift story's two ends.
    EXPECT_EQ(waiting, (std::vector<int>{4, 9, 14, 18, 19, 26, 27, 29}));

    openHome(35);
    for (int s = 0; s <= 36; ++s) {
        SCOPED_TRACE(s);
        harness.clearLog();
        data()->setTutorialState(s);
        data()->setTutoFlg(true);
        harness.stepFrames(1);
        EXPECT_FALSE(data()->getTutoFlg());
        const bool waits = GameScene::tutorialTrigger(s) == Trigger::Report;
        int expected = s;
        if (waits)
            expected = s + (s == 27 ? 2 : 1);
        else if (GameScene::tutorialTrigger(s) == Trigger::NoToyLeft)
            expected = s + 1;  // the room holds no toy
        EXPECT_EQ(state(), expected);
        EXPECT_EQ(harness.logged("tutorial: flag ignored at state " + std::to_string(s),
                                 eng::LogLevel::Debug),
                  !waits);
    }
}

TEST_F(TutorialTest, TheShopsToyButtonsAfterTheGiftStoryAdvanceNothing) {
    Config::CharaData record = data()->getCharaData();
    record.getItemNum = 2;  // the tutorial's gift and the present
    data()->charaDataUpdate(record);
    openHome(30);
    home()->showShopWindow();  // at 30 it runs step 30: the shop lies under the room picture
    harness.stepSeconds(0.3);
    ASSERT_EQ(state(), 31);
    auto* shop = home()->getChildByTag<ShopLayer*>(Config::kTagShopLayer);
    ASSERT_TRUE(shop);
    tapOn(shop->getContentLayer()->getChildByName("btn2"));
    harness.stepFrames(2);
    EXPECT_TRUE(shop->getChildByTag(Config::kTagSmallLayer)) << "the toy window, under the room";
    EXPECT_EQ(state(), 31);
    EXPECT_TRUE(harness.logged("tutorial: flag ignored at state 31"));
}

TEST_F(TutorialTest, WhileTheRoomHidesTheShopTheShopTakesNoTouchButTheTalkAdvances) {
    Config::CharaData record = data()->getCharaData();
    record.getItemNum = 2;  // the tutorial's gift and the present
    data()->charaDataUpdate(record);
    data()->setCoin(100000);  // enough for any toy
    openHome(29);
    home()->showShopWindow();  // runs step 29 over the open shop, as the gift story's close does
    harness.stepSeconds(0.3);
    ASSERT_EQ(state(), 30);
    auto* shop = home()->getChildByTag<ShopLayer*>(Config::kTagShopLayer);
    ASSERT_TRUE(shop);
    const auto shopWindows = [shop] {
        return shop->getChildByTag(Config::kTagSmallLayer) ||
               shop->getChildByTag(Config::kTagSmallLayerSub);
    };
    harness.audio()->clear();

    harness.tap(centreOf(shop->getContentLayer()->getChildByName("btn1")));  // under the room
    harness.tap(eng::Vec2(485, 513));
    harness.stepFrames(2);
    EXPECT_FALSE(shopWindows());
    EXPECT_TRUE(harness.audio()->calls().empty());

    // Two taps on the talk text: the first completes it, the second advances once.
    for (int expected : {31, 32}) {
        harness.stepSeconds(1.1);
        harness.tap(eng::Vec2(400, 320));
        harness.tap(eng::Vec2(400, 320));
        harness.stepSeconds(0.3);
        EXPECT_EQ(state(), expected);
        EXPECT_FALSE(shopWindows());
    }
    EXPECT_EQ(data()->getCoin(), 100000);
    EXPECT_EQ(data()->getCharaData().getItemNum, 2);
}

// --- A stale talk window -------------------------------------------------------------------------

TEST_F(TutorialTest, PettingBeforeTheLineIsTappedAwayLeavesOneTalkWindow) {
    openHome(16);
    ASSERT_EQ(state(), 17);
    ASSERT_TRUE(home()->getChildByTag(Config::kTagShutterLayer));
    // The stroke starts while the chick's line still fades in, so the overlay never claims it.
    harness.touchDown(kHead);
    for (int i = 0; i < 90 && state() < 19; ++i) {
        harness.touchMove(kHead);
        harness.stepFrames(1);
    }
    harness.touchUp(kHead);
    harness.stepFrames(1);
    ASSERT_EQ(state(), 19);
    EXPECT_FALSE(home()->tapEnabled);
    // The boy's closing line: typed out, then tapped away; the report shows the next line.
    harness.stepSeconds(2.5);
    harness.tap(kPettingTalk);
    harness.stepSeconds(0.5);
    ASSERT_EQ(state(), 20);
    size_t talkLayers = 0;
    for (eng::Node* child : overlay()->getChildren())
        talkLayers += child->getTag() == Config::kTagTalkLayer;
    EXPECT_EQ(talkLayers, 1u);
    // Its first claimed tap completes the new line; nothing is skipped.
    harness.stepSeconds(1.0);
    ASSERT_TRUE(talkTypes());
    harness.tap(kTalk);
    harness.stepSeconds(0.3);
    EXPECT_EQ(state(), 20);
    EXPECT_EQ(talkText(), "哦哦！亲密度满了的话，\n就会触发事件。\n通过上课，好好地锻炼弟弟吧。");
}

// --- Resuming and the states around the steps ----------------------------------------------------

TEST_F(TutorialTest, ANewHomeSceneResumesAtItsFiveStates) {
    struct Case {
        int state;
        int screenTag;  // what the step opens under the overlay (-1: nothing)
        const char* line;
    };
    const Case cases[] = {
        {0, -1, "好了，\n马上开始锻炼弟弟吧。\n先点击「课程」！"},
        {6, Config::kTagLessonLayer,
         "呀呀，看看这表情标志！\n弟弟的心情好像变糟了。\n这个时候就要让他玩一会儿。"},
        {11, Config::kTagLessonLayer, "最后试试唱歌课吧。\n最多可以连续上\n三堂课！"},
        {16, Config::kTagShutterLayer,
         "课程结束了！\n弟弟那么努力，摸摸他的头，\n好好地夸奖他吧！"},
        {21, GameScene::kTagToy, "点击房间里的玩具，\n就能得到星之币。\n赶紧全部清光吧。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        openHome(c.state);
        EXPECT_EQ(state(), c.state + 1);
        ASSERT_TRUE(overlay());
        if (c.screenTag >= 0) {
            EXPECT_TRUE(home()->getChildByTag(c.screenTag));
        }
        harness.stepSeconds(2.5);
        EXPECT_EQ(talkText(), c.line);
    }
    // Any other state builds no overlay and stays.
    for (int s : {3, 17, 25, 35}) {
        SCOPED_TRACE(s);
        openHome(s);
        EXPECT_FALSE(overlay());
        EXPECT_EQ(state(), s);
    }
}

TEST_F(TutorialTest, AStateWithoutAStepStaysAndBuildsNoOverlay) {
    for (int s : {35, 36}) {
        SCOPED_TRACE(s);
        openHome(s);
        home()->showTutorial();
        EXPECT_EQ(state(), s);
        EXPECT_FALSE(overlay());
    }
}

TEST_F(TutorialTest, ARunThatSkippedTheTitleSceneLoadsTheSheetWithTheOverlay) {
    // An edited save: the opening done, the tutorial not, so the title scene never ran.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("img/tutorial.plist");
    ASSERT_FALSE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("hand_tuto.png"));
    openHome(0);
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("hand_tuto.png"));
    tapTalk();
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(inOverlay(Config::kTagTutorialHand));
}
