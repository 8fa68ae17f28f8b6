// The start-up as a player meets it: the delegate's launch, the loading scene's timeline at 1/30 s
// steps, the pending stage penalty, and the background/foreground pair of handlers.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LoadingScene.h"
#include "Quibmanager.h"
#include "TitleScene.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// The tests count plays of this file to tell a start of the home music from a request that changes
// nothing.
constexpr const char* kMainBgm = "bgm/04main.mp3";

// The harness is declared before the application, so on teardown the application is destroyed
// first, while the harness still stands.
class StartUpTest : public ::testing::Test {
protected:
    DataManager* data() { return DataManager::getInstance(); }
    std::string savePath() const { return harness.writableDir() + "data.plist"; }

    // A save file of a player past the tutorial, with `extra` entries over the defaults.
    void writeReturningSave(eng::ValueMap extra = {}) const {
        eng::ValueMap map{{"_opFlg", eng::Value(1)}, {"_tutorialState", eng::Value(35)}};
        // Assigning through the map's index replaces a default of the same key, so a test can pass
        // its own `_opFlg` of 2 and keep the tutorial state.
        for (auto& [key, value] : extra)
            map[key] = value;
        // A failed ASSERT in a helper leaves only the helper. The test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(map, savePath()));
    }

    // Follows the order of a real start: create the delegate, set the context attributes, then
    // finish launching. A test that needs a save file writes it before this call. The loading
    // scene does not advance until frames are stepped.
    void launch() {
        app.reset(eng::createApplicationDelegate());
        ASSERT_TRUE(app);
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // The running scene's layer of type T, or null.
    template <class T>
    T* layer() const {
        return harness.firstOf<T>("/*");
    }
    LoadingScene* loading() const { return layer<LoadingScene>(); }
    GameScene* home() const { return layer<GameScene>(); }

    // Counts the recorded play requests for one file, so a test can show that a track was started
    // once and not again.
    size_t musicPlays(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayMusic))
            n += call.file == file;
        return n;
    }

    testkit::Harness harness;
    std::unique_ptr<eng::Application> app;
};

TEST_F(StartUpTest, LaunchSetsUpTheDirectorAndRunsTheLoadingScene) {
    launch();
    eng::Director* director = eng::Director::getInstance();
    EXPECT_TRUE(director->hasView());
    EXPECT_EQ(director->getViewTitle(), "Sorvel");
    EXPECT_FALSE(director->isDisplayStats());
    // Thirty frames a second is what the frame counts in the other tests rest on: 30 stepped
    // frames are one second.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(director->getVisibleSize().width, 600);
    EXPECT_EQ(director->getVisibleSize().height, 1024);
    EXPECT_EQ(harness.audio()->callsOf(Kind::StopMusic).size(), 1u);
    const eng::GLContextAttrs attrs = eng::Application::getGLContextAttrs();
    // Only the sum of the four colour channels is checked, so any split that adds up to 32 bits
    // passes.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    harness.stepFrames(1);
    ASSERT_TRUE(loading());
}

// Walks the loading scene frame by frame, and the step counts add up from the launch. After 1 + 1
// + 28 frames the time is 30/30 = 1.0 s, and the hand-over comes at frame 108, which is 3.6 s.
TEST_F(StartUpTest, FirstRunTimeline) {
    launch();
    harness.stepFrames(1);
    LoadingScene* scene = loading();
    ASSERT_TRUE(scene);
    // The cast gives null both when the node is missing and when it is of another type, so the
    // assert covers both. The pointer is used again below while the loading scene is still
    // running.
    auto* gauge =
        dynamic_cast<eng::ProgressTimer*>(harness.find(std::to_string(LoadingScene::kTagGauge)));
    ASSERT_TRUE(gauge);
    EXPECT_TRUE(harness.find(std::to_string(LoadingScene::kTagSplash)));
    EXPECT_EQ(harness.text(std::to_string(LoadingScene::kTagCaption)), "Loading...");
    EXPECT_EQ(harness.audio()->callsOf(Kind::PreloadMusic).size(), 0u) << "not before 0.05 s";

    harness.stepFrames(1);  // 0.067 s: the load step ran, inside this one frame
    EXPECT_EQ(harness.audio()->callsOf(Kind::PreloadMusic).size(), 8u);
    EXPECT_EQ(harness.audio()->callsOf(Kind::PreloadEffect).size(), 15u + 60u);
    EXPECT_EQ(data()->getStartGameDate(), DataManager::today());
    EXPECT_EQ(musicPlays(kMainBgm), 0u) << "no music on a first run";

    harness.stepFrames(28);  // 1.0 s: the splash starts to fade
    EXPECT_EQ(harness.find(std::to_string(LoadingScene::kTagSplash))->getOpacity(), 255);
    // Frame 38, about 1.27 s: the fade is under way but the splash still exists. Eight frames
    // later it must be gone.
    harness.stepFrames(8);
    EXPECT_LT(harness.find(std::to_string(LoadingScene::kTagSplash))->getOpacity(), 255);
    harness.stepFrames(8);  // 1.53 s
    EXPECT_FALSE(harness.find(std::to_string(LoadingScene::kTagSplash)));
    // At frame 46 the gauge should stand near 1.533 / 2.6, about 59 percent. The margin of 1.5
    // points allows for roughly one frame of difference.
    EXPECT_NEAR(gauge->getPercentage(), 1.533f / 2.6f * 100, 1.5f);

    harness.stepFrames(32);  // 2.6 s: full
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 100);
    // This is frame 107, the last one before the hand-over. Checking both sides of that frame pins
    // the change to a single step.
    harness.stepFrames(29);  // 3.567 s
    EXPECT_FALSE(layer<TitleScene>());
    harness.stepFrames(1);  // 3.6 s: the hand-over
    EXPECT_TRUE(layer<TitleScene>());
    EXPECT_EQ(musicPlays(kMainBgm), 0u) << "the title scene comes without the main music";
}

TEST_F(StartUpTest, AStartDateAlreadySetIsKept) {
    writeReturningSave({{"_startGameDate", eng::Value(20200101)}});
    launch();
    // Two frames pass the 0.05 s mark where the load step runs. On a fresh save that step sets
    // today's date; here it must leave the stored one alone.
    harness.stepFrames(2);
    EXPECT_EQ(data()->getStartGameDate(), 20200101);
}

TEST_F(StartUpTest, ReturningRunReachesTheHomeSceneWithoutRestartingTheMusic) {
    writeReturningSave();
    launch();
    harness.stepFrames(2);
    EXPECT_EQ(musicPlays(kMainBgm), 1u) << "the load step starts the home music";
    // With the two frames above this makes 107, so the loading scene must still be running. A
    // returning run waits just as long as a first run.
    harness.stepFrames(105);  // 3.567 s
    EXPECT_TRUE(loading());
    harness.stepFrames(1);  // 3.6 s: replaced at once, without transition
    ASSERT_TRUE(home());
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    // The count is still 1 after the home scene has appeared, so the track started in the load
    // step plays on without a break.
    EXPECT_EQ(musicPlays(kMainBgm), 1u) << "asked again, not restarted";
    EXPECT_EQ(harness.audio()->currentMusic(), kMainBgm);
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("hiyoko_black.png"))
        << "the loading sheet goes with the loading scene";
}

TEST_F(StartUpTest, AnOpeningFlagOfTwoStartsNoMusicInTheLoadStepButReachesHome) {
    // This entry replaces the helper's `_opFlg` of 1, and the tutorial state stays at 35.
    writeReturningSave({{"_opFlg", eng::Value(2)}});
    launch();
    harness.stepFrames(2);
    EXPECT_EQ(musicPlays(kMainBgm), 0u);
    // Two and 106 frames make 108, the hand-over. Here the home scene itself starts the music, so
    // the count goes from 0 to 1.
    harness.stepFrames(106);
    ASSERT_TRUE(home());
    EXPECT_EQ(musicPlays(kMainBgm), 1u);
}

// An `_actionEnd` of 0 in the save marks a stage that was not finished. The load step then takes
// one friendship level off the main character and sets the points anew. Level 4 becomes 3 with
// 7100 points, and level 0 stays at 0.
TEST_F(StartUpTest, PendingStagePenaltyForEveryLevel) {
    struct Row {
        int level;
        int wantLevel;
        int wantPoints;
    };
    // The last row is an edited save: the points stop at the largest number.
    const Row rows[] = {{0, 0, 100},
                        {1, 0, 100},
                        {2, 1, 1400},
                        {3, 2, 3600},
                        {4, 3, 7100},
                        {5, 4, 11100},
                        {INT_MAX, INT_MAX - 1, INT_MAX}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // Each row gets a harness of its own, and the path comes from that one. savePath() would
        // ask the fixture's harness instead.
        testkit::Harness h;
        const std::string path = h.writableDir() + "data.plist";
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
            {{"_opFlg", eng::Value(1)},
             {"_tutorialState", eng::Value(35)},
             {"_mainChara", eng::Value(1)},
             {"_actionEnd", eng::Value(0)},
             {"_charaFriendly1", eng::Value(row.level)},
             {"_charaFriendlyPer1", eng::Value(50)}},
            path));
        // The loading scene is run directly, without a delegate, because only its load step
        // matters here. Two frames are enough to reach it.
        eng::Director::getInstance()->runWithScene(LoadingScene::createScene());
        h.stepFrames(2);
        const Config::CharaData boy = data()->getCharaData(1);
        EXPECT_EQ(boy.friendly, row.wantLevel);
        EXPECT_EQ(boy.friendlyPer, row.wantPoints);
        // The flag must change together with the penalty. If it stayed 0, the next start would
        // take off another level.
        EXPECT_EQ(data()->getActionEnd(), 1);
        // The file is read back from disk, so the result is shown to be stored and not just held
        // in memory.
        const eng::ValueMap saved = eng::FileUtils::getInstance().getValueMapFromFile(path);
        EXPECT_EQ(saved.at("_actionEnd").asInt(), 1) << "saved at once";
        EXPECT_EQ(saved.at("_charaFriendly1").asInt(), row.wantLevel);
        EXPECT_EQ(saved.at("_charaFriendlyPer1").asInt(), row.wantPoints);
    }
}

TEST_F(StartUpTest, AFinishedStageChangesNothing) {
    // The same level and points as a row of the table above, but with the flag at 1. There level 3
    // falls to 2; here it has to stay at 3 with its 50 points.
    writeReturningSave({{"_actionEnd", eng::Value(1)},
                        {"_charaFriendly0", eng::Value(3)},
                        {"_charaFriendlyPer0", eng::Value(50)}});
    launch();
    harness.stepFrames(2);
    EXPECT_EQ(data()->getCharaData(0).friendly, 3);
    EXPECT_EQ(data()->getCharaData(0).friendlyPer, 50);
}

TEST_F(StartUpTest, BackgroundSavesAndForegroundReloads) {
    writeReturningSave({{"_coin", eng::Value(500)}});
    launch();
    harness.stepFrames(108);
    ASSERT_TRUE(home());
    eng::Director* director = eng::Director::getInstance();

    // The file still says 500 at this point, so finding 777 in it afterwards shows that the
    // background handler wrote it.
    data()->setCoin(777);
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(harness.audio()->isMusicPaused());
    EXPECT_EQ(eng::FileUtils::getInstance().getValueMapFromFile(savePath()).at("_coin").asInt(),
              777);

    data()->setCoin(1);  // the reload gives back what was saved
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(harness.audio()->isMusicPaused());
    EXPECT_EQ(data()->getCoin(), 777);
    EXPECT_TRUE(data()->getRestToyFlg());
    // The foreground handler only raises the flag. The home scene clears it on its next frame, so
    // one step has to pass before the second check.
    harness.stepFrames(1);
    EXPECT_FALSE(data()->getRestToyFlg()) << "the home scene lays its toys out again";
}

TEST_F(StartUpTest, DuringTheFirstRunBackgroundSavesNothingAndForegroundChangesNothing) {
    launch();
    harness.stepFrames(2);
    // This amount exists in memory only. Had the foreground handler reloaded without a file, it
    // would be lost.
    data()->setCoin(321);
    app->applicationDidEnterBackground();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    app->applicationWillEnterForeground();
    EXPECT_EQ(data()->getCoin(), 321);
}

TEST_F(StartUpTest, AfterAFailedBackgroundSaveTheForegroundKeepsTheStateInMemory) {
    writeReturningSave({{"_coin", eng::Value(500)}});
    launch();
    harness.stepFrames(2);
    // A directory where the file belongs makes the write fail; the old file comes back after.
    std::filesystem::remove(savePath());
    // The file has to be removed first, because a directory cannot be created under a name already
    // taken.
    std::filesystem::create_directory(savePath());
    data()->setCoin(900);
    app->applicationDidEnterBackground();
    EXPECT_TRUE(data()->lastSaveFailed());
    std::filesystem::remove(savePath());
    // Puts back a readable file with 500 coins. A reload would bring up 500, so the 900 checked
    // below can only come from memory.
    writeReturningSave({{"_coin", eng::Value(500)}});

    data()->setToyNum(2);
    app->applicationWillEnterForeground();
    EXPECT_EQ(data()->getCoin(), 900) << "the older file is not read back";
    EXPECT_TRUE(harness.logged("the last save failed", eng::LogLevel::Warn));
    EXPECT_TRUE(data()->getRestToyFlg()) << "the rest of the handler still runs";
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());

    data()->save();  // a good save clears the mark
    EXPECT_FALSE(data()->lastSaveFailed());
}

TEST_F(StartUpTest, CodeFiftyRunsTheBackgroundHandlerAndEndsTheProgram) {
    writeReturningSave({{"_coin", eng::Value(500)}});
    launch();
    harness.stepFrames(2);
    data()->setCoin(640);
    // The code takes the same path as a real move to the background: the save is written and the
    // animation stops. In addition the director is told to end.
    Quibmanager::getInstance()->JavaCallBack(50);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
    EXPECT_EQ(eng::FileUtils::getInstance().getValueMapFromFile(savePath()).at("_coin").asInt(),
              640);
}

// What a headless run shows: five seconds from the launch, drawn offscreen. The first run shows
// the title scene; a returning save shows the home room with its header and footer. Both pictures
// are kept under artifacts/.
TEST_F(StartUpTest, FiveSecondsFromTheLaunchAsAHeadlessRunShowsThem) {
    for (bool returning : {false, true}) {
        SCOPED_TRACE(returning);
        // A harness per pass keeps the two starts apart. The first pass writes no save file and so
        // runs as a first start.
        testkit::Harness h;
        if (returning) {
            ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
                {{"_opFlg", eng::Value(1)},
                 {"_tutorialState", eng::Value(35)},
                 {"_coin", eng::Value(1234)},
                 {"_lastLoginBonusTime", eng::Value(DataManager::today())}},
                h.writableDir() + "data.plist"));
        }
        std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
        ASSERT_TRUE(view);
        // The renderer is set before the launch, so the frames stepped below are drawn into the
        // offscreen view.
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
        launch();
        // Five seconds are 150 frames, well past the hand-over at 3.6 s, so the scene that follows
        // the loading is in the picture.
        h.stepSeconds(5);
        std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
        ASSERT_TRUE(
            view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) +
                            (returning ? "/start_returning_home.png" : "/start_first_run.png")));
        // Taken away again before the view is destroyed at the end of the pass, or the director
        // would keep a pointer to a renderer that is gone.
        eng::Director::getInstance()->setRenderer(nullptr);
        if (returning) {
            // home() looks through the fixture's harness although `h` did the stepping; both see
            // the one running scene.
            ASSERT_TRUE(home());
            EXPECT_TRUE(h.find(std::to_string(GameScene::kTagHeader)));
            EXPECT_TRUE(h.find(std::to_string(GameScene::kTagFooter)));
            EXPECT_TRUE(h.find(std::to_string(GameScene::kTagChara)));
            // The number on screen must be the 1234 coins written to the save above.
            EXPECT_EQ(h.text("19/20/*"), "1234");
        } else {
            EXPECT_TRUE(layer<TitleScene>());
        }
        // Ends this pass's delegate before `h` goes out of scope. It also means the next launch
        // starts with none left over, since reset() with a new delegate creates that one before
        // deleting the old.
        app.reset();
    }
}

}  // namespace
