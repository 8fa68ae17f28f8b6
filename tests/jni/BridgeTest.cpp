// The bridge through the real VM: command words reach the Java stand-in, and its answers, sent
// from a Java thread, change the game only once the main thread runs its queue.
// All tests share one VM and one process, so each sets up the save data it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "JavaSide.h"
#include "NativeLauncher.h"
#include "Quibmanager.h"
#include "SmallLayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Jni.h"
#include "engine/MainThreadQueue.h"
#include "engine/Menu.h"
#include "engine/Random.h"

// The game library's load hook, as Java calls it when it loads the library.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using Config::kItemConditionKeep;
using Config::kItemHandFever;
using Config::kItemToyFever;
using jnitest::javaReceived;
using namespace std::chrono_literals;

// The wall clock moves only when a test moves it.
testkit::BootOptions frozenClock() {
    testkit::BootOptions options;
    // stepUntil runs as many frames as an answer needs. If each frame moved this clock, the share
    // test could not place itself at second 14399 and then at exactly 14400.
    options.clockFollowsFrames = false;
    return options;
}

// A test sends a word or calls a wrapper, the Java side answers from its own thread, and the
// answer waits in the queue until a frame runs. answerQueued stops before that frame, so a test
// can check that nothing has changed yet; stepUntil goes past it and waits for a visible effect.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save gate open, so that every saving step reaches the file.
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        // The game's library loaded as Java loads it.
        ASSERT_EQ(JNI_OnLoad(eng::Jni::getJavaVM(), nullptr), JNI_VERSION_1_6);
        // Repeated for each test because the registration is process-wide and one test replaces it
        // with null. Without a registered bridge an incoming code is dropped.
        initQuibmanager(bridge());
    }

    static DataManager* data() { return DataManager::getInstance(); }
    static Quibmanager* bridge() { return Quibmanager::getInstance(); }

    // Waits, with a bound, until a task from another thread is queued; runs nothing.
    static bool answerQueued() { return eng::MainThreadQueue::waitForPending(10s); }
    // Steps frames, waiting on the queue between them, until `done` holds or the bound passes.
    bool stepUntil(const std::function<bool()>& done) {
        // Real time, not the game's clock: that one is frozen here and would never reach a
        // deadline.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the first frame, so one that already holds returns true
        // with no frame run. Tests therefore clear the flag they wait for before they send
        // anything.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // The result is ignored on purpose: a frame runs after at most 100 ms even with
            // nothing queued, and the deadline gets checked again.
            eng::MainThreadQueue::waitForPending(100ms);
            harness.stepFrames();
        }
        return true;
    }
    void step() { harness.stepFrames(); }
    size_t logged(const std::string& part) const { return harness.countLogged(part); }
    std::string savePath() const { return harness.writableDir() + "data.plist"; }
    // Reads the file again on each call, so a match proves that the value was saved and not merely
    // set in memory. A missing key gives -1.
    int savedInt(const char* key) const {
        const eng::ValueMap save = eng::FileUtils::getInstance().getValueMapFromFile(savePath());
        const auto it = save.find(key);
        return it == save.end() ? -1 : it->second.asInt();
    }
    void forgetSave() const { std::filesystem::remove(savePath()); }
    bool saveExists() const { return std::filesystem::exists(savePath()); }

    // Fills up first and then spends one at a time, so the count ends at n whatever an earlier
    // test left. With 0 left and n = 1 it goes 0, 3, 2, 1. This holds for n from 0 to 3; the loop
    // can only lower the count.
    static void lessonsTo(int n) {
        data()->addLessonNum(3);
        while (data()->getLessonNum() > n)
            data()->useLessonNum();
    }
    // Works as lessonsTo does, with 5 as the full count: for n = 2 it spends down 5, 4, 3, 2.
    static void strokesTo(int n) {
        data()->addNadeNum(5);
        while (data()->getNadeNum() > n)
            data()->useNadeNum();
    }

    testkit::Harness harness{frozenClock()};
};

TEST_F(BridgeTest, WordsReachTheMainActivity) {
    bridge()->initJni();
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava start"));
    bridge()->QuibManagerCallJni("taptap");
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava taptap"));
}

// Each video word and the state its answer (code 2 to 5) leaves, with the caps of the rules.
struct VideoAnswer {
    const char* name;
    const char* word;
    // Runs before the save that the loop compares against, so its own changes are already in that
    // snapshot.
    std::function<void()> prepare;
    std::function<void()> expect;  // after the main thread ran the answer
};

TEST_F(BridgeTest, VideoAnswersFromAJavaThreadChangeTheSaveDataOnTheMainThread) {
    // Shared by reference between the prepare and expect steps of a row: prepare records the value
    // before the answer, expect compares with it. The rows run in order on the same save data, so
    // expected values are relative to these or set afresh.
    int handFever = 0;
    int coins = 0;
    int nextAmount = 0;
    const VideoAnswer answers[] = {
        {"code 2 with 1 lesson left", "recoverymovie",
         [] {
             lessonsTo(1);
             data()->setReloadFlg(false);
         },
         [this] {
             EXPECT_EQ(data()->getLessonNum(), 3);
             EXPECT_EQ(savedInt("_lessonNum"), 3);
             EXPECT_TRUE(data()->getReloadFlg());
         }},
        {"code 2 with 3 lessons", "recoverymovie",
         [] {
             // The count is already full and cannot show that the answer ran. The reload flag,
             // cleared here, is the evidence.
             lessonsTo(3);
             data()->setReloadFlg(false);
         },
         [] {
             EXPECT_EQ(data()->getLessonNum(), 3);
             EXPECT_TRUE(data()->getReloadFlg());
         }},
        {"code 3 with 2 strokes", "headmovie", [] { strokesTo(2); },
         [this] {
             EXPECT_EQ(data()->getNadeNum(), 5);
             EXPECT_EQ(savedInt("_nadeNum"), 5);
         }},
        {"code 4", "yazimovie1",
         [&handFever] {
             handFever = data()->haveItem(kItemHandFever);
             data()->setMovieGiveFlg(false);
         },
         [&handFever] {
             // The item count carries over between tests and stops at 9, so a start of 9 must stay
             // at 9.
             EXPECT_EQ(data()->haveItem(kItemHandFever), std::min(handFever + 1, 9));
             EXPECT_TRUE(data()->getMovieGiveFlg());
         }},
        {"code 4 with 9 items", "yazimovie1",
         [] {
             // Nine additions reach the limit of 9 from any start, so the answer's own item has to
             // be refused.
             for (int i = 0; i < 9; ++i)
                 data()->addItem(kItemHandFever);
         },
         [] { EXPECT_EQ(data()->haveItem(kItemHandFever), 9); }},
        {"code 5 offering 400", "yazimovie2",
         [&coins, &nextAmount] {
             coins = data()->getCoin();
             data()->setAdMovieNum(400);
             data()->setMovieGiveFlg(false);
             // Seeding twice with the same value makes the draw repeatable: the first draw
             // predicts the next offer, and the second seed lets the answer draw that same number.
             eng::Random::seedC(7);
             // The remainder lies in 0 to 200, so the offer lies in 300 to 500; a remainder of 50
             // would give 350.
             nextAmount = eng::Random::randC() % 201 + 300;
             eng::Random::seedC(7);
         },
         [this, &coins, &nextAmount] {
             // The answer pays the amount offered before it, 400, and only then draws the next
             // one. Paying after the draw would add nextAmount instead.
             EXPECT_EQ(data()->getCoin(), coins + 400);
             EXPECT_EQ(savedInt("_coin"), coins + 400);
             EXPECT_EQ(data()->getAdMovieNum(), nextAmount);
             EXPECT_GE(data()->getAdMovieNum(), 300);
             EXPECT_LE(data()->getAdMovieNum(), 500);
             EXPECT_TRUE(data()->getMovieGiveFlg());
         }},
    };
    for (const VideoAnswer& a : answers) {
        SCOPED_TRACE(a.name);
        a.prepare();
        // Written out now so that the file holds the prepared state; any later difference must
        // come from the answer.
        data()->save();
        const eng::ValueMap before = eng::FileUtils::getInstance().getValueMapFromFile(savePath());

        bridge()->QuibManagerCallJni(a.word);
        ASSERT_TRUE(answerQueued());
        // Handed over, not yet acted on: only the main thread changes the game.
        EXPECT_EQ(eng::FileUtils::getInstance().getValueMapFromFile(savePath()), before);
        // One frame is enough to run the queued answer, and the empty queue checked below shows
        // that it brought no second task.
        step();
        a.expect();
        EXPECT_EQ(eng::MainThreadQueue::pendingCount(), 0u);
    }
}

// The sponsor offer, accepted: its word reaches Java, and the answer pays what it offered.
TEST_F(BridgeTest, TheSponsorOfferSendsItsWordAndTheAnswerPaysWhatItOffered) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    // Opens the offer, taps its second button and returns once the reward flag is set. The ASSERT
    // macros return without a value, so the lambda has to return void.
    const auto accept = [this, scene](bool item) {
        SmallLayer* popup = SmallLayer::addTo(scene, Config::kTagSmallLayer, eng::Vec2());
        ASSERT_TRUE(popup);
        popup->showMobMovieWindow(item);
        std::vector<eng::Node*> buttons;
        for (eng::Node* node : testkit::Harness::findAll(popup, "*")) {
            if (dynamic_cast<eng::MenuItemSprite*>(node))
                buttons.push_back(node);
        }
        ASSERT_EQ(buttons.size(), 2u);  // decline, accept
        // Cleared after the popup opens and before the tap, so the wait cannot end on the flag
        // left by the previous offer.
        data()->setMovieGiveFlg(false);
        harness.tap(testkit::Harness::centreOf(buttons[1]));
        ASSERT_TRUE(stepUntil([] { return data()->getMovieGiveFlg(); }));
    };

    const int hand = data()->haveItem(kItemHandFever);
    // The argument picks the reward: true sends yazimovie1, sets kind 2 and gives an item; false
    // sends yazimovie2, sets kind 3 and pays coins.
    accept(true);
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava yazimovie1"));
    EXPECT_EQ(data()->getAdMovieItemFlg(), 2);
    EXPECT_EQ(data()->haveItem(kItemHandFever), std::min(hand + 1, 9));

    data()->setAdMovieNum(420);
    const int coins = data()->getCoin();
    accept(false);
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava yazimovie2"));
    EXPECT_EQ(data()->getAdMovieItemFlg(), 3);
    EXPECT_EQ(data()->getCoin(), coins + 420);
}

TEST_F(BridgeTest, AdokFromTheDailyVideoIsDispatchedOnTheMainThread) {
    // The test body runs on the main thread, which also steps the frames, so the listener must
    // record this same id.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> seenOn;
    eng::Director::getInstance()->getEventDispatcher().addCustomEventListener(
        "ADOK", [&seenOn](eng::EventCustom*) { seenOn.push_back(std::this_thread::get_id()); });

    bridge()->QuibManagerCallJni("dailymovie");
    ASSERT_TRUE(stepUntil([&seenOn] { return !seenOn.empty(); }));
    ASSERT_EQ(seenOn.size(), 1u);
    EXPECT_EQ(seenOn[0], mainThread);
}

TEST_F(BridgeTest, ACodeBeforeTheBridgeStartedIsIgnored) {
    initQuibmanager(nullptr);  // as before the launch handler's initJni
    // Starting from 0 makes a wrongly applied code 2 visible, since it would raise the count to 3.
    lessonsTo(0);
    data()->setReloadFlg(false);

    // A Java call of the native, from a thread of its own; false when Java saw an exception
    // (an unbound native fails there with an unsatisfied link).
    const auto sendFromAnotherThread = [](int code) {
        bool called = false;
        std::thread java([code, &called] {
            called =
                eng::Jni::callStaticVoidMethod(jnitest::kMainActivity, "QuibCallC", "(I)V", {code});
        });
        // The join comes before the read of called, so the plain bool needs no lock and the local
        // outlives the thread that writes it.
        java.join();
        return called;
    };
    EXPECT_TRUE(sendFromAnotherThread(2)) << "the native was bound when the library loaded";
    // The early code is dropped on arrival, not kept for later: nothing is queued, and the frame
    // that follows changes nothing.
    EXPECT_EQ(eng::MainThreadQueue::pendingCount(), 0u);
    step();
    EXPECT_EQ(data()->getLessonNum(), 0);
    EXPECT_FALSE(data()->getReloadFlg());
    EXPECT_EQ(logged("QuibCallC 2 before the bridge started"), 1u);

    bridge()->initJni();
    EXPECT_TRUE(sendFromAnotherThread(2));
    // The same call now leaves one task. The count stays 0 until the frame runs it, then becomes
    // 3.
    EXPECT_EQ(eng::MainThreadQueue::pendingCount(), 1u);
    EXPECT_EQ(data()->getLessonNum(), 0);
    step();
    EXPECT_EQ(data()->getLessonNum(), 3);
    EXPECT_TRUE(data()->getReloadFlg());
}

TEST_F(BridgeTest, ShareAnswersGrantAnItemOnlyAfterFourHours) {
    data()->setSnsItemTime();
    // Four hours are 14400 seconds, so this stands one second short of the limit.
    eng::Clock::advance(14399);
    // The grant is one of two items, chosen by a random draw, so the test watches their sum.
    const int items = data()->haveItem(kItemToyFever) + data()->haveItem(kItemConditionKeep);
    data()->setSnsItemTimeFlg(false);

    NativeLauncher::openTweetDialogWithItem("text", "screenshot.jpg");
    // A refused answer changes no state to wait for, so the log line is what shows that it was
    // handled.
    ASSERT_TRUE(stepUntil([this] { return logged("sns callback") == 1; }));
    EXPECT_EQ(data()->haveItem(kItemToyFever) + data()->haveItem(kItemConditionKeep), items);
    EXPECT_FALSE(data()->getSnsItemTimeFlg());

    eng::Clock::advance(1);
    eng::Random::seedRandom32(3);
    // Predicts the draw that picks the item: an even number gives kind 4, an odd one kind 5.
    // Seeding again below hands the same number to the answer.
    const uint32_t parity = eng::Random::random32() % 2;
    eng::Random::seedRandom32(3);
    forgetSave();
    NativeLauncher::openLineDialog("text", "screenshot.jpg");
    ASSERT_TRUE(stepUntil([this] { return logged("sns callback") == 2; }));
    EXPECT_EQ(data()->haveItem(kItemToyFever) + data()->haveItem(kItemConditionKeep), items + 1);
    EXPECT_EQ(data()->getAdMovieItemFlg(), 4 + static_cast<int>(parity));
    // The grant stamps a new start time: 14399 + 1 seconds after the boot clock, exact because
    // frames do not move it.
    EXPECT_EQ(data()->getSnsItemTime(), testkit::BootOptions().clock + 14400);
    EXPECT_TRUE(data()->getSnsItemTimeFlg());
    EXPECT_TRUE(saveExists());
}

TEST_F(BridgeTest, AVideoWithNoRewardKindStillClearsTheLessonFlagAndReloads) {
    data()->setAdMovieItemFlg(0);
    data()->setLessonFlg(true);
    data()->setReloadFlg(false);
    // Below the full 3, so a lesson refill made by mistake would show.
    lessonsTo(1);
    const int coins = data()->getCoin();
    const int hand = data()->haveItem(kItemHandFever);
    // Comes after the setup, so a save made by the setup cannot pass for the one the answer must
    // make.
    forgetSave();

    NativeLauncher::playMovieAd();
    ASSERT_TRUE(stepUntil([] { return data()->getReloadFlg(); }));
    EXPECT_FALSE(data()->getLessonFlg());
    EXPECT_TRUE(saveExists());
    EXPECT_EQ(data()->getLessonNum(), 1);
    EXPECT_EQ(data()->getCoin(), coins);
    EXPECT_EQ(data()->haveItem(kItemHandFever), hand);
}

TEST_F(BridgeTest, WrappersReachTheDefaultActivity) {
    // Each expected record is the Java method name followed by the arguments Java noted. The names
    // can differ from the wrapper's, as showReview arrives as openReview, and the line dialog's
    // record has no picture name.
    const struct {
        std::function<void()> call;
        // UTF-16, as Java strings are, so the Chinese text is compared unit for unit.
        std::u16string arrives;
    } cases[] = {
        {[] { NativeLauncher::setLocalNotification("明天见", 3600, 2); },
         u"EngineActivity.setLocalNotification 明天见 3600 2"},
        {[] { NativeLauncher::cancelLocalNotification(2); },
         u"EngineActivity.cancelLocalNotification 2"},
        {[] { NativeLauncher::openTweetDialogWithItem("tweet", "a.jpg"); },
         u"EngineActivity.openTweetDialogWithItem tweet a.jpg"},
        {[] { NativeLauncher::openFacebookDialogWithItem("post", "b.jpg"); },
         u"EngineActivity.openFacebookDialogWithItem post b.jpg"},
        {[] { NativeLauncher::openLineDialog("line", "c.jpg"); },
         u"EngineActivity.openLineDialog line"},
        {[] { NativeLauncher::showReview("market://review"); },
         u"EngineActivity.openReview market://review"},
        {[] { NativeLauncher::openAdUrl("https://example.org/app"); },
         u"EngineActivity.openUrl https://example.org/app"},
        {[] { NativeLauncher::showAdMobInter(); }, u"EngineActivity.adMobShowInter"},
        {[] { NativeLauncher::sendScreen("GameScene"); }, u"EngineActivity.sendView GameScene"},
        {[] { NativeLauncher::playMovieAd(); }, u"EngineActivity.showAdfurikun"},
    };
    // The share and video answers these calls bring must not grant anything here.
    data()->setSnsItemTime();
    // Kind 0 makes the video answer pay nothing, and the share time set just before leaves zero of
    // the four hours elapsed.
    data()->setAdMovieItemFlg(0);
    // Cleared so that the closing wait can see the video answer. That wait also uses up the
    // answers here, because the next test shares this process.
    data()->setReloadFlg(false);
    for (const auto& c : cases) {
        c.call();
        EXPECT_TRUE(javaReceived(c.arrives));
    }
    EXPECT_TRUE(NativeLauncher::isInstalled("twitter"));
    EXPECT_FALSE(NativeLauncher::isInstalled("com.example.absent"));
    EXPECT_TRUE(NativeLauncher::isReadyMovieAd());

    // Three share answers and one video answer come back.
    ASSERT_TRUE(
        stepUntil([this] { return logged("sns callback") == 3 && data()->getReloadFlg(); }));
}

}  // namespace
