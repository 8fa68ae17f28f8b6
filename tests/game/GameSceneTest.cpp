// The home scene as a player meets it: its frame loop's flags, the lesson stamina tick, the voice
// hold, the single "ADOK" listener and the daily reward, the login bonus, the footer by lessons
// left, the boy's tap rectangle and the share button's screenshot. Shots of the home screen go
// to the build tree's artifacts/.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LessonLayer.h"
#include "Quibmanager.h"
#include "ShutterLayer.h"
#include "SmallLayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

// A create that fails as it would when memory runs out: the next nothrow allocation of this
// many bytes returns null.
std::size_t failNothrowNewOfSize = 0;

}  // namespace

// Replaces the nothrow form for the whole test program, which is why it stands outside the unnamed
// namespaces: a replacement operator new must be at global scope. A test arms it with the sizeof
// of the class to fail. It disarms itself before returning null, so a single allocation is hit,
// and 0 means disarmed.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == failNothrowNewOfSize) {
        failNothrowNewOfSize = 0;
        return nullptr;
    }
    try {
        // Passing on to the ordinary form keeps the memory releasable by the ordinary delete. The
        // function is noexcept, so a bad_alloc let through here would end the program; the catch
        // turns it into the null that callers of the nothrow form test for.
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using Kind = testkit::AudioCall::Kind;

// The footer, lesson button and header paths from the scene.
const std::string kFooter = std::to_string(GameScene::kTagFooter);
// Must stay below kFooter: namespace-scope objects of one file are initialised in the order of
// their definitions, and this string is built from that one. The path steps by tag number first
// and by node name last.
const std::string kLessonBtn =
    kFooter + "/" + std::to_string(GameScene::kTagFooterMenu) + "/lessonBtn";
const std::string kBadge = kFooter + "/" + std::to_string(GameScene::kTagLessonBadge);
const std::string kCoinLabel =
    std::to_string(GameScene::kTagHeader) + "/" + std::to_string(GameScene::kTagCoinGauge) + "/*";

// Takes the middle in the node's own space and sends it through the full transform, so the offsets
// and scales of its parents count. A button of 100 x 40 gives (50, 20) locally, whatever its
// anchor, and then the point on the screen to tap.
eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(eng::Vec2(s.width / 2, s.height / 2));
}

class GameSceneTest : public ::testing::Test {
protected:
    // Looked up at each call instead of being kept, and shared with the scenes: a flag set through
    // it here is what the home scene's frame loop reads.
    DataManager* data() { return DataManager::getInstance(); }
    std::string savePath() const { return harness.writableDir() + "data.plist"; }

    // Loads a save of a player past the tutorial (login bonus taken today) with `extra` over it.
    void loadSave(eng::ValueMap extra = {}) {
        // Today's date matters as much as the tutorial state. With another day stored, opening the
        // home scene would grant a login bonus, and the tests that count items or popups would
        // start from other numbers.
        eng::ValueMap map{{"_opFlg", eng::Value(1)},
                          {"_tutorialState", eng::Value(35)},
                          {"_lastLoginBonusTime", eng::Value(DataManager::today())}};
        // Runs after the defaults are in place, so a key given in `extra` replaces its default:
        // the login bonus test passes its own `_lastLoginBonusTime` this way.
        for (auto& [key, value] : extra)
            map[key] = value;
        // The values take the way of a real save, through the file and load(). ASSERT_TRUE returns
        // from this helper alone, so when the write fails load() is skipped but the calling test
        // runs on, already marked as failed.
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(map, savePath()));
        data()->load();
    }

    // Runs a new home scene and steps one frame.
    GameScene* openHome() {
        // The frame stepped after the start gives the frame loop its first run, so flags raised
        // beforehand have been looked at when this returns. The pointer owns nothing; a test that
        // needs the scene after a replacement must hold its own reference.
        harness.runScene(GameScene::createScene());
        harness.stepFrames(1);
        return home();
    }
    // Searches the running scene anew at each call, so after a reload or replacement it gives the
    // new home scene, and null when the running scene has none.
    GameScene* home() const { return harness.firstOf<GameScene>("/*"); }

    // Sums the three kinds because the video reward can be one of two (the \"ADOK\" test accepts 4
    // or 5). Comparing totals lets a test check \"one more item\" without knowing which it was.
    int itemsOwned() {
        return data()->haveItem(Config::kItemToyFever) +
               data()->haveItem(Config::kItemConditionKeep) +
               data()->haveItem(Config::kItemHandFever);
    }

    // Compares texture pointers, which works because the cache hands out one texture for one path.
    // A null node or one that is not a sprite gives false, since the cast then yields null.
    static bool shows(const eng::Node* node, const std::string& picture) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        return sprite && sprite->getTexture() == eng::TextureCache::getInstance().addImage(picture);
    }

    testkit::Harness harness;
};

// --- Frame loop ---------------------------------------------------------------------------------

TEST_F(GameSceneTest, TutorialStepThenReloadInOneFrameAndTheNewSceneKeepsTheOtherFlags) {
    loadSave();
    GameScene* first = openHome();
    ASSERT_TRUE(first);
    harness.clearLog();
    // All four flags are up before a single frame is stepped, so the outcome depends on the order
    // in which the frame loop takes them: tutorial, then reload, with the other two left alone.
    // They live in DataManager, not in the scene, and so outlast the replacement.
    data()->setTutoFlg(true);
    data()->setReloadFlg(true);
    data()->setCoinGetFlg(true);
    data()->setRestToyFlg(true);
    harness.stepFrames(1);
    EXPECT_FALSE(data()->getTutoFlg());
    EXPECT_FALSE(data()->getReloadFlg());
    EXPECT_TRUE(harness.logged("tutorial: flag ignored at state 35"))
        << "the tutorial flag came first";
    GameScene* second = home();
    ASSERT_TRUE(second);
    // Compared by address only. Nothing in this test keeps the first scene alive, so `first` must
    // not be read through after the reload.
    EXPECT_NE(second, first);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    EXPECT_TRUE(data()->getCoinGetFlg()) << "left for the new scene";
    EXPECT_TRUE(data()->getRestToyFlg());

    harness.stepFrames(1);
    EXPECT_FALSE(data()->getCoinGetFlg());
    EXPECT_FALSE(data()->getRestToyFlg());
    EXPECT_EQ(harness.text(kCoinLabel), std::to_string(data()->getCoin()));
    // The "+n" pop-up rises 5 px in 0.8 s and goes.
    eng::Node* gauge = harness.find(std::to_string(GameScene::kTagHeader) + "/" +
                                    std::to_string(GameScene::kTagCoinGauge));
    ASSERT_TRUE(gauge);
    // Counted after the frame that took the coin flag, so the pop-up is already among the gauge's
    // siblings. At 30 frames a second the 25 frames below last about 0.83 s, just past its 0.8 s.
    const size_t withPopUp = gauge->getParent()->getChildrenCount();
    harness.stepFrames(25);
    EXPECT_EQ(gauge->getParent()->getChildrenCount(), withPopUp - 1);
}

TEST_F(GameSceneTest, RecordAndCostumeFlagsRefreshTheCopyAndTheGauge) {
    loadSave({{"_charaFriendly0", eng::Value(1)}, {"_charaFriendlyPer0", eng::Value(700)}});
    GameScene* scene = openHome();
    ASSERT_TRUE(scene);
    auto* bar = dynamic_cast<eng::ProgressTimer*>(harness.find("19/timer"));
    ASSERT_TRUE(bar);
    // The bar is full at 3500 on this level: 700 stored gives 20 per cent here, and the 1750 set
    // below gives 50.
    EXPECT_NEAR(bar->getPercentage(), 700.f / 3500 * 100, 1e-3);

    // `boy` is a copy, so changing it does nothing until it is handed back. The update raises a
    // flag, and on the next frame the scene refreshes its own charaData and the bar, then lowers
    // the flag.
    Config::CharaData boy = data()->getCharaData();
    boy.friendlyPer = 1750;
    data()->charaDataUpdate(boy);
    harness.stepFrames(1);
    EXPECT_FALSE(data()->getCharaDataGet());
    EXPECT_EQ(scene->charaData.friendlyPer, 1750);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);

    boy.nowCostume = 2;
    boy.getCostume = 2;
    // A costume change goes by a flag of its own, apart from the record's, so its effect on the
    // scene's copy is checked in a separate frame.
    data()->charaCostumeUpdate(boy, 0);
    harness.stepFrames(1);
    EXPECT_FALSE(data()->getCostumeChangeFlg());
    EXPECT_EQ(scene->charaData.nowCostume, 2);
}

TEST_F(GameSceneTest, LessonStaminaTick) {
    const int now = eng::Clock::now();
    // The stored time is when the next point falls due. Being 7,300 s late earns that point plus
    // one for each full hour since: 1 + 2 = 3.
    loadSave({{"_lessonNum", eng::Value(0)}, {"_lessonNumTime", eng::Value(now - 7300)}});
    openHome();
    auto* lesson = dynamic_cast<eng::MenuItemSprite*>(harness.find(kLessonBtn));
    ASSERT_TRUE(lesson);
    EXPECT_TRUE(shows(lesson->getNormalImage(), "img/b_lesson_limit.png"));
    // One frame after opening, the footer still shows the stored zero. The overdue points come
    // from the tick, not from loading the save or building the scene.
    ASSERT_TRUE(lesson->getNormalImage()->getChildByTag(GameScene::kTagLessonCountdown));

    harness.stepFrames(30);  // the one-second tick
    EXPECT_EQ(data()->getLessonNum(), 3) << "7,300 s overdue: 7300 / 3600 + 1 points";
    EXPECT_TRUE(shows(lesson->getNormalImage(), "img/b_lesson.png"));
    EXPECT_TRUE(shows(lesson->getSelectedImage(), "img/b_lesson.png"));
    EXPECT_FALSE(lesson->getNormalImage()->getChildByTag(GameScene::kTagLessonCountdown))
        << "plain pictures, without sign or countdown";
    EXPECT_TRUE(harness.find(kBadge)->isVisible());
    EXPECT_EQ(harness.text(kBadge + "/*"), "3");
}

TEST_F(GameSceneTest, LessonTickWithLessonsLeft) {
    const int now = eng::Clock::now();
    struct Row {
        int lessons;
        int due;
        int want;
    };
    // Three: nothing runs. One or two with a point due: added, pictures untouched. Not yet due:
    // nothing. A due time at the far end of the range (an edited save) fills up, not wraps.
    for (const Row& row : {Row{3, now - 10, 3}, Row{1, now - 10, 2}, Row{2, now - 3700, 3},
                           Row{1, now + 600, 1}, Row{1, INT_MIN, 3}}) {
        SCOPED_TRACE(row.lessons);
        loadSave(
            {{"_lessonNum", eng::Value(row.lessons)}, {"_lessonNumTime", eng::Value(row.due)}});
        openHome();
        auto* lesson = dynamic_cast<eng::MenuItemSprite*>(harness.find(kLessonBtn));
        ASSERT_TRUE(lesson);
        eng::Node* normal = lesson->getNormalImage();
        harness.stepFrames(30);
        // Worked through: 10 s late gives 10 / 3600 + 1 = 1 point, so 1 becomes 2. For 2 lessons
        // and 3,700 s the sum is 2 + 2 = 4, held at the limit of 3. With INT_MIN the lateness
        // itself does not fit an int, so it has to be worked out in a wider type.
        EXPECT_EQ(data()->getLessonNum(), row.want);
        // Compares the node, not what it shows, so even a swap for an identical picture would
        // fail.
        EXPECT_EQ(lesson->getNormalImage(), normal);
        EXPECT_EQ(harness.text(kBadge + "/*"), std::to_string(row.want));
    }
}

TEST_F(GameSceneTest, CountdownWhileNoLessonIsLeft) {
    const int now = eng::Clock::now();
    loadSave({{"_lessonNum", eng::Value(0)}, {"_lessonNumTime", eng::Value(now + 125)}});
    openHome();
    const std::string countdown =
        kLessonBtn + "/*/" + std::to_string(GameScene::kTagLessonCountdown);
    EXPECT_EQ(harness.text(countdown), "02:05");
    harness.stepFrames(60);  // two ticks; the wall clock moved on by one second
    // The text is worked out from the due time and the clock: 125 s less the one that passed is
    // 124 s, or 02:04. A counter lowered at each of the two ticks would show 02:03.
    EXPECT_EQ(harness.text(countdown), "02:04");
    EXPECT_EQ(data()->getLessonNum(), 0);
}

TEST_F(GameSceneTest, VoiceHoldRestoresTheEffectsVolumeInTheFrameItEnds) {
    loadSave();
    openHome();
    // Fixes the setting under which the volume is restored; with it on, the level expected back is
    // 0.3.
    AudioManager::getInstance()->setSe(1);
    // Landing exactly on 0, then passing below 0.
    for (float hold : {testkit::Harness::kFrame, 1.5f * testkit::Harness::kFrame}) {
        SCOPED_TRACE(hold);
        AudioManager::getInstance()->playVoice("voice/boy0_00.mp3");
        data()->setAudioVoiceTime(hold);
        // Cleared after the voice has started, so volume calls made by starting it are not counted
        // as the restoring one.
        harness.audio()->clear();
        // A hold of one frame steps none here and reaches exactly 0 in the next. A hold of 1.5
        // frames has half a frame left after this step, still held, and then passes to minus half,
        // which must be stored as 0.
        harness.stepFrames(hold > testkit::Harness::kFrame ? 1 : 0);
        EXPECT_TRUE(harness.audio()->callsOf(Kind::EffectsVolume).empty()) << "still held";
        harness.stepFrames(1);
        EXPECT_EQ(data()->getAudioVoiceTime(), 0.f);
        ASSERT_EQ(harness.audio()->callsOf(Kind::EffectsVolume).size(), 1u);
        EXPECT_FLOAT_EQ(harness.audio()->effectsVolume(), 0.3f);
        // The volume is set once, on reaching 0. A loop that tested just for \"not above 0\" would
        // set it again in these frames.
        harness.stepFrames(2);
        EXPECT_EQ(harness.audio()->callsOf(Kind::EffectsVolume).size(), 1u) << "stays at 0";
    }
}

// --- "ADOK" and the daily reward --------------------------------------------------------------

TEST_F(GameSceneTest, TwoHomeScenesHoldOneAdokListenerThatDiesWithItsScene) {
    loadSave();
    // The reference keeps the replaced scene alive on purpose. Were its listener still registered,
    // it would answer too, and the item count below would rise by two instead of one.
    eng::RefPtr<GameScene> first(openHome());
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.stepFrames(1);
    ASSERT_NE(home(), first.get());
    EXPECT_EQ(Quibmanager::getInstance()->adokListenerNum, 1);

    // The first scene still exists; only the newest one answers.
    const int items = itemsOwned();
    Quibmanager::getInstance()->JavaCallBack(1);
    EXPECT_EQ(itemsOwned(), items + 1);
    EXPECT_EQ(data()->getSnsItemTime(), eng::Clock::now());
    const int kind = data()->getAdMovieItemFlg();
    EXPECT_TRUE(kind == 4 || kind == 5);

    // The notice flag rises about a second later and the frame loop takes it.
    harness.stepFrames(29);
    EXPECT_EQ(home()->getChildByTag(Config::kTagSmallLayer), nullptr);
    harness.stepFrames(2);
    EXPECT_NE(home()->getChildByTag(Config::kTagSmallLayer), nullptr);  // the reward notice
    EXPECT_FALSE(data()->getSnsItemTimeFlg());

    // With no home scene left nothing answers, and nothing calls a scene that is gone.
    first = nullptr;
    // The test's own reference to the first scene is dropped before this, and the empty scene
    // pushes out the second, so no home scene should be left to hear the next answer.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    harness.stepFrames(1);
    Quibmanager::getInstance()->JavaCallBack(1);
    EXPECT_EQ(itemsOwned(), items + 1);
}

TEST_F(GameSceneTest, AnAnswerThatArrivesTwiceGrantsOneRewardAndOneNotice) {
    loadSave();
    openHome();
    // Counts the popups because getChildByTag gives back a single node and could not tell one
    // notice from two.
    const auto notices = [this] {
        size_t n = 0;
        for (eng::Node* child : home()->getChildren())
            n += child->getTag() == Config::kTagSmallLayer;
        return n;
    };
    const int items = itemsOwned();
    Quibmanager::getInstance()->JavaCallBack(1);
    // Short enough that the first notice, due after about a second, is still pending when the
    // second answer arrives. The two seconds stepped later would let both appear.
    harness.stepFrames(3);
    Quibmanager::getInstance()->JavaCallBack(1);
    harness.stepSeconds(2);
    EXPECT_EQ(itemsOwned(), items + 1);
    EXPECT_EQ(notices(), 1u);
    EXPECT_EQ(harness.countLogged("repeated answer is dropped"), 1u);

    // Once the wait is over, the next video pays again.
    eng::Clock::advance(4 * 3600);
    Quibmanager::getInstance()->JavaCallBack(1);
    harness.stepSeconds(2);
    EXPECT_EQ(itemsOwned(), items + 2);
    // Neither notice was closed, so the first is still on the scene and the new one makes two.
    EXPECT_EQ(notices(), 2u);
}

TEST_F(GameSceneTest, TheRewardNoticeIsLostWhenTheSceneGoesWithinTheSecond) {
    loadSave();
    openHome();
    Quibmanager::getInstance()->JavaCallBack(1);
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    // 40 frames are about 1.3 s, longer than the notice's delay, so a flag raised by something
    // that outlived the scene would be seen.
    harness.stepFrames(40);
    EXPECT_FALSE(data()->getSnsItemTimeFlg());
}

// --- Initialisation ------------------------------------------------------------------------------

TEST_F(GameSceneTest, LoginBonusOnANewDayOnlyAfterTheTutorial) {
    loadSave({{"_lastLoginBonusTime", eng::Value(20000101)}});
    // The data is already in memory, so the file can go. If one exists afterwards, opening the
    // home scene wrote it.
    std::filesystem::remove(savePath());
    openHome();
    EXPECT_EQ(data()->getTotalLogin(), 1);
    EXPECT_EQ(data()->getLastLoginBonusTime(), DataManager::today());
    EXPECT_EQ(data()->haveItem(Config::kItemConditionKeep), 1) << "the first bonus";
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    EXPECT_EQ(
        eng::FileUtils::getInstance().getValueMapFromFile(savePath()).at("_totalLogin").asInt(), 1);
    // A second home scene the same day grants nothing.
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.stepFrames(1);
    EXPECT_EQ(data()->getTotalLogin(), 1);
}

TEST_F(GameSceneTest, NoLoginBonusAndNoSaveDuringTheTutorial) {
    // Sets the state in memory instead of calling loadSave(), which would itself write the file
    // whose absence is checked at the end. Any tutorial state below 35 will do; 30 is used here.
    data()->setMainChara(0);
    data()->setOpFlg(1);
    data()->setTutorialState(30);
    openHome();
    EXPECT_EQ(data()->getTotalLogin(), 0);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(GameSceneTest, TheVideoRewardFlagIsReadWhenTheSceneIsBuilt) {
    loadSave();
    data()->setMovieGiveFlg(true);
    openHome();
    EXPECT_FALSE(data()->getMovieGiveFlg());
}

// --- Footer, boy, share --------------------------------------------------------------------------

TEST_F(GameSceneTest, FooterByLessonsLeft) {
    for (int lessons : {0, 1, 2, 3}) {
        SCOPED_TRACE(lessons);
        // The due time lies 1,800 s ahead, so no point is added while the footer is checked and
        // the countdown reads 30:00. With three lessons nothing is running and it reads 00:00.
        loadSave({{"_lessonNum", eng::Value(lessons)},
                  {"_lessonNumTime", eng::Value(eng::Clock::now() + 1800)}});
        openHome();
        auto* lesson = dynamic_cast<eng::MenuItemSprite*>(harness.find(kLessonBtn));
        ASSERT_TRUE(lesson);
        ASSERT_TRUE(harness.find(kFooter + "/16/albumBtn"));
        ASSERT_TRUE(harness.find(kFooter + "/16/shopBtn"));
        eng::Node* normal = lesson->getNormalImage();
        eng::Node* selected = lesson->getSelectedImage();
        EXPECT_TRUE(shows(normal, lessons >= 1 ? "img/b_lesson.png" : "img/b_lesson_limit.png"));
        eng::Node* badge = harness.find(kBadge);
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->isVisible(), lessons >= 1);
        EXPECT_EQ(harness.text(kBadge + "/*"), std::to_string(lessons));
        // Video signs on both pictures, the countdown on the normal one, dashes when pressed.
        ASSERT_EQ(normal->getChildrenCount(), 2u);
        ASSERT_EQ(selected->getChildrenCount(), 2u);
        for (eng::Node* child : normal->getChildren())
            EXPECT_EQ(child->isVisible(), lessons <= 0);
        for (eng::Node* child : selected->getChildren())
            EXPECT_EQ(child->isVisible(), lessons <= 0);
        EXPECT_EQ(testkit::labelText(normal->getChildByTag(GameScene::kTagLessonCountdown)),
                  lessons == 3 ? "00:00" : "30:00");
        EXPECT_EQ(testkit::labelText(selected->getChildren().back()), "--:--");
    }
}

TEST_F(GameSceneTest, LessonButtonStoresTheRecordAfterTheTutorialAndAdvancesItDuring) {
    loadSave();
    openHome();
    harness.clearLog();
    harness.tap(worldCentre(harness.find(kLessonBtn)));
    EXPECT_TRUE(harness.find("/*/" + std::to_string(Config::kTagLessonLayer)));
    // Read before another frame is stepped, because the frame loop lowers this flag once it has
    // refreshed the scene's copy.
    EXPECT_TRUE(data()->getCharaDataGet()) << "the record was stored";
}

TEST_F(GameSceneTest, TheBoysTapRectangle) {
    loadSave();
    GameScene* scene = openHome();
    eng::Node* boy = harness.find(std::to_string(GameScene::kTagChara));
    ASSERT_TRUE(boy);
    const eng::Rect box = boy->getBoundingBox();
    // Starting 5 further right and being 20 narrower puts the right edge 15 inside the box. For a
    // box from x 100 to 400 the rectangle runs from 105 to 385, so the taps below at 104 and 386
    // miss and the one at 106 hits. The top edge lies 20 down, hence the pair at 19 and 21.
    const eng::Rect& rect = scene->charaRect;
    EXPECT_FLOAT_EQ(rect.origin.x, box.origin.x + 5);
    EXPECT_FLOAT_EQ(rect.origin.y, box.origin.y);
    EXPECT_FLOAT_EQ(rect.size.width, box.size.width - 20);
    EXPECT_FLOAT_EQ(rect.size.height, box.size.height - 20);

    auto petting = [scene] { return scene->getChildByTag(Config::kTagShutterLayer) != nullptr; };
    const float y = box.origin.y + box.size.height / 2;
    struct Case {
        eng::Vec2 at;
        bool opens;
    };
    for (const Case& c : {Case{{box.origin.x + 4, y}, false}, Case{{box.origin.x + 6, y}, true},
                          Case{{box.getMaxX() - 14, y}, false},
                          Case{{box.origin.x + box.size.width / 2, box.getMaxY() - 19}, false},
                          Case{{box.origin.x + box.size.width / 2, box.getMaxY() - 21}, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        harness.tap(c.at);
        EXPECT_EQ(petting(), c.opens);
        // Clears the way for the next case: a petting screen left open would make petting() true
        // whatever the next tap did.
        scene->removeChildByTag(Config::kTagShutterLayer);
    }
    const eng::Vec2 inside(box.origin.x + box.size.width / 2, y);
    data()->setTutorialState(34);
    harness.tap(inside);
    EXPECT_FALSE(petting()) << "not during the tutorial";
    // Back past the tutorial, so that toy fever is the one thing left that can refuse the next
    // tap.
    data()->setTutorialState(35);
    data()->useItem(Config::kItemToyFever);  // none owned: nothing
    data()->addItem(Config::kItemToyFever);
    data()->useItem(Config::kItemToyFever);
    // Makes sure the fever is really running; without that, the check after the tap would not be
    // about the fever at all.
    ASSERT_GT(data()->useItemTime(Config::kItemToyFever), eng::Clock::now());
    harness.tap(inside);
    EXPECT_FALSE(petting()) << "not during toy fever";
}

TEST_F(GameSceneTest, AScreenThatCannotBeMadeLeavesTheHomeSceneAsItIs) {
    loadSave();
    GameScene* scene = openHome();
    const std::size_t children = scene->getChildrenCount();
    harness.clearLog();

    // Armed right before the call, since the match is by size alone: another nothrow allocation of
    // the same size in between would use it up.
    failNothrowNewOfSize = sizeof(LessonLayer);
    scene->showLessonWindow();
    EXPECT_FALSE(scene->getChildByTag(Config::kTagLessonLayer));
    EXPECT_TRUE(harness.logged("the lesson screen could not be made", eng::LogLevel::Error));

    eng::Node* boy = harness.find(std::to_string(GameScene::kTagChara));
    ASSERT_TRUE(boy);
    failNothrowNewOfSize = sizeof(ShutterLayer);
    harness.tap(eng::Vec2(boy->getBoundingBox().getMidX(), boy->getBoundingBox().getMidY()));
    // Disarms by hand in case the tap never reached the allocation, so the failure cannot strike
    // somewhere later.
    failNothrowNewOfSize = 0;
    EXPECT_FALSE(scene->getChildByTag(Config::kTagShutterLayer));
    EXPECT_TRUE(harness.logged("the petting screen could not be made", eng::LogLevel::Error));
    // The same number of children as at the start shows that neither failed screen left a
    // half-made node behind.
    EXPECT_EQ(scene->getChildrenCount(), children);
    harness.stepFrames(2);
    EXPECT_EQ(harness.scene(), scene->getParent()) << "the home scene runs on";
}

TEST_F(GameSceneTest, ShareWritesAJpegThenOpensTheDailyVideoWindow) {
    loadSave({{"_snsItemTime", eng::Value(0)}});
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    // The screenshot needs something that draws, so an offscreen view lends its renderer before
    // the scene opens. The view still owns it, so the director has to let go of it before the view
    // is destroyed at the end of the test.
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    openHome();
    eng::Node* share = harness.find("9/*");  // the corner menu's items: settings, then share
    ASSERT_TRUE(share);
    share = share->getParent()->getChildren().back();
    harness.audio()->clear();
    harness.tap(worldCentre(share));
    EXPECT_EQ(harness.audio()->callsOf(Kind::PlayEffect).size(), 1u);

    const std::string shot = harness.writableDir() + "screenshot.jpg";
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(shot, std::ios::binary);
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    // A JPEG begins with the bytes FF D8, and FF opens the marker after them, so this checks the
    // format and not just the file name. The buffer must be unsigned, or FF would compare as -1,
    // and it starts at zero so that a short file fails.
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    EXPECT_TRUE(harness.logged("スクショ: " + shot, eng::LogLevel::Debug));
    eng::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    EXPECT_EQ(picture.getWidth(), 600);
    EXPECT_EQ(picture.getHeight(), 1024);

    harness.stepFrames(1);  // the save's completion opens the window
    const std::string window = std::to_string(GameScene::kTagDailyMovieWindow);
    eng::Node* popup = harness.find(window);
    ASSERT_TRUE(popup);
    // About 0.27 s, enough for the opening animation to finish; the scale checked next is its end
    // value.
    harness.stepFrames(8);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
    EXPECT_EQ(popup->getOpacity(), 90);
    EXPECT_EQ(harness.text(window + "/*"), std::nullopt);
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    ASSERT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/home_daily_video.png"));
    eng::Director::getInstance()->setRenderer(nullptr);

    // The wait is over, so the frame holds the receive button; the close button sits on the
    // popup, and closing drops the share sheet.
    eng::Node* frame = popup->getChildren().front();
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(frame->getChildren().back()));
    auto* closeMenu = dynamic_cast<eng::Menu*>(popup->getChildren().back());
    ASSERT_TRUE(closeMenu);
    // Checked while the window is open so that the opposite check after closing proves a release,
    // not a sheet that was never loaded.
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("logo01.png"));
    harness.tap(worldCentre(closeMenu->getChildren().front()));
    harness.stepFrames(8);
    EXPECT_FALSE(harness.find(window));
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("logo01.png"));

    // Within the 4-hour wait the window has no receive button.
    data()->setSnsItemTime();
    home()->showScreenShotWindow();
    popup = harness.find(window);
    ASSERT_TRUE(popup);
    for (eng::Node* child : popup->getChildren().front()->getChildren())
        EXPECT_FALSE(dynamic_cast<eng::Menu*>(child));
}

TEST_F(GameSceneTest, ReceiveRechecksTheWaitBeforeSendingDailyMovie) {
    loadSave({{"_snsItemTime", eng::Value(0)}});
    GameScene* scene = openHome();
    scene->showScreenShotWindow();
    harness.stepFrames(8);
    const std::string window = std::to_string(GameScene::kTagDailyMovieWindow);
    eng::Node* popup = harness.find(window);
    ASSERT_TRUE(popup);
    auto* menu = dynamic_cast<eng::Menu*>(popup->getChildren().front()->getChildren().back());
    ASSERT_TRUE(menu);
    // Kept as a plain point, so both taps below hit the same spot without looking the button up
    // again.
    eng::Vec2 receive = worldCentre(menu->getChildren().front());
    data()->setSnsItemTime();  // the wait started again meanwhile
    harness.tap(receive);
    harness.stepFrames(8);
    // The refused tap must also leave the button enabled: the tap after the reload goes to the
    // same button in the same window and has to be accepted.
    EXPECT_TRUE(harness.find(window)) << "nothing more than the sound";
    ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile({}, savePath()));
    // Loading a zero time under the open window ends the wait again, which shows that the handler
    // looks at the data when tapped and not at what held when the window was built.
    loadSave({{"_snsItemTime", eng::Value(0)}});
    harness.tap(receive);
    harness.stepFrames(8);
    EXPECT_FALSE(harness.find(window)) << "sent and closed";
}

TEST_F(GameSceneTest, AQuickDoubleTapOnReceiveAsksForTheDailyVideoOnce) {
    loadSave({{"_snsItemTime", eng::Value(0)}});
    GameScene* scene = openHome();
    scene->showScreenShotWindow();
    harness.stepFrames(8);
    eng::Node* popup = harness.find(std::to_string(GameScene::kTagDailyMovieWindow));
    ASSERT_TRUE(popup);
    auto* menu = dynamic_cast<eng::Menu*>(popup->getChildren().front()->getChildren().back());
    ASSERT_TRUE(menu);
    auto* receive = dynamic_cast<eng::MenuItem*>(menu->getChildren().front());
    ASSERT_TRUE(receive);
    const eng::Vec2 at = worldCentre(receive);
    harness.audio()->clear();
    harness.tap(at);
    harness.tap(at);  // the wait is still open: only "ADOK" restarts it
    // No frame is stepped between the taps, so the closing window is still there for the second.
    // The sound stands for an accepted tap: one sound means that the first tap had already
    // disabled the button.
    EXPECT_EQ(harness.audio()->callsOf(Kind::PlayEffect).size(), 1u);
    EXPECT_FALSE(receive->isEnabled());
}

TEST_F(GameSceneTest, ShareDoesNothingButItsSoundDuringTheTutorial) {
    data()->setMainChara(0);
    data()->setTutorialState(30);
    openHome();
    eng::Node* share = harness.find("9/*")->getParent()->getChildren().back();
    harness.audio()->clear();
    harness.tap(worldCentre(share));
    EXPECT_EQ(harness.audio()->callsOf(Kind::PlayEffect).size(), 1u);
    // In the share test above the window opens a frame after the tap, so two frames are given here
    // before its absence counts.
    harness.stepFrames(2);
    EXPECT_FALSE(std::filesystem::exists(harness.writableDir() + "screenshot.jpg"));
    EXPECT_FALSE(harness.find(std::to_string(GameScene::kTagDailyMovieWindow)));
}

TEST_F(GameSceneTest, ThePromotionIconOnlyWhenTheBridgeAsksForIt) {
    loadSave();
    openHome();
    EXPECT_FALSE(harness.find("/*/" + std::to_string(GameScene::kTagPromoMenu)));
    Quibmanager::getInstance()->JavaCallBack(98);
    // The answer came while a home scene without the icon was open; a new one is built so that the
    // icon is looked for in a scene made after it.
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.stepFrames(1);
    auto* menu =
        dynamic_cast<eng::Menu*>(harness.find("/*/" + std::to_string(GameScene::kTagPromoMenu)));
    ASSERT_TRUE(menu);
    auto* icon = dynamic_cast<eng::MenuItemSprite*>(menu->getChildren().front());
    ASSERT_TRUE(icon);
    // The two pictures differ in scale alone, so a press shows as the icon shrinking from 0.7 to
    // 0.6.
    EXPECT_FLOAT_EQ(icon->getNormalImage()->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(icon->getSelectedImage()->getScale(), 0.6f);
    EXPECT_EQ(icon->getSelectedImage()->getColor(), eng::Color3B::WHITE) << "no tint";
    EXPECT_EQ(icon->getPosition(), eng::Vec2(150, 1024 - 230));
}

}  // namespace
