// Quibmanager on the main thread: the codes that need no Java side, the cooldown, the countdown.
// The codes that arrive from a Java thread are tested through the real VM in tests/jni.
#include <climits>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "Quibmanager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Settings.h"

namespace {

// Calls the bridge directly on the test's thread and checks the return values, flags, events, log
// lines and save data that result. Tests that expect little or no change take a snapshot, send a
// code and compare with a second snapshot. The listener's counter is part of that snapshot, so
// listenForAdok() has to run before the code is sent, or a dispatched event goes uncounted.
class QuibmanagerTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        openSaveGate();
    }

    Quibmanager* bridge() { return Quibmanager::getInstance(); }

    // Counts the "ADOK" events the home scene would see.
    void listenForAdok() {
        // The lambda captures `this`, so it may only fire while the fixture is alive.
        eng::Director::getInstance()->getEventDispatcher().addCustomEventListener(
            "ADOK", [this](eng::EventCustom*) { ++adokCount; });
    }

    // Everything a code may change, to compare before and after.
    struct Snapshot {
        eng::ValueMap save;
        bool reload, movieGive, review, adIcon, ending;
        int adokCount;
        // A field added to the struct has to be compared here too, or a change to it goes
        // unnoticed.
        bool operator==(const Snapshot& o) const {
            return save == o.save && reload == o.reload && movieGive == o.movieGive &&
                   review == o.review && adIcon == o.adIcon && ending == o.ending &&
                   adokCount == o.adokCount;
        }
    };
    Snapshot snapshot() {
        // Saving first brings the file up to date; otherwise readSave() would miss a change made
        // only in memory.
        data()->save();
        // The values fill the struct by position. Five of them are bools, so a swapped pair would
        // still compile.
        return {readSave(),
                data()->getReloadFlg(),
                data()->getMovieGiveFlg(),
                bridge()->reviewBtnFlg,
                bridge()->adIconFlg,
                eng::Director::getInstance()->isEnding(),
                adokCount};
    }

    int adokCount = 0;
};

TEST_F(QuibmanagerTest, Code1DispatchesAdokAndChangesNothingElse) {
    listenForAdok();
    Snapshot before = snapshot();
    bridge()->JavaCallBack(1);
    EXPECT_EQ(adokCount, 1);
    // Writes the one expected difference into the old snapshot, so that equality then means
    // nothing else moved.
    before.adokCount = 1;
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(QuibmanagerTest, Codes97And98RaiseTheirFlagsForGood) {
    ASSERT_FALSE(bridge()->reviewBtnFlg);
    ASSERT_FALSE(bridge()->adIconFlg);
    bridge()->JavaCallBack(97);
    EXPECT_TRUE(bridge()->reviewBtnFlg);
    EXPECT_FALSE(bridge()->adIconFlg);
    bridge()->JavaCallBack(98);
    EXPECT_TRUE(bridge()->adIconFlg);
    // A repeated 97 must leave the flag up, which tells setting it from toggling it.
    bridge()->JavaCallBack(97);
    EXPECT_TRUE(bridge()->reviewBtnFlg);
}

TEST_F(QuibmanagerTest, AcceptedAndUnknownCodesChangeNothing) {
    listenForAdok();
    // Taken once for all the codes, so a change made by one also fails the cases after it.
    const Snapshot before = snapshot();
    const struct {
        int code;
        bool unknown;
    } cases[] = {{51, false}, {99, false}, {100, false}, {0, true},
                 {6, true},   {49, true},  {-1, true},   {INT_MIN, true}};
    for (const auto& c : cases) {
        // Without this, a warning from an earlier code could satisfy or spoil this case's check.
        harness.clearLog();
        bridge()->JavaCallBack(c.code);
        EXPECT_TRUE(snapshot() == before) << "code " << c.code;
        EXPECT_EQ(harness.logged("unknown code " + std::to_string(c.code), eng::LogLevel::Warn),
                  c.unknown)
            << "code " << c.code;
    }
}

// The delegate that code 50 reaches through the engine's application object.
class RecordingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // Keeps the order of events: the handler has to run before the director is told to end.
        endingAtBackground = eng::Director::getInstance()->isEnding();
    }
    void applicationWillEnterForeground() override {}
    int backgrounds = 0;
    bool endingAtBackground = false;
};

TEST_F(QuibmanagerTest, Code50RunsTheBackgroundHandlerThenEndsTheProgram) {
    // Nothing hands this object to the bridge; constructing it has to be enough for code 50 to
    // find it.
    RecordingApp app;
    bridge()->JavaCallBack(50);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_FALSE(app.endingAtBackground);
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
}

TEST_F(QuibmanagerTest, Code50WithoutADelegateStillEnds) {
    ASSERT_EQ(eng::Application::getInstance(), nullptr);
    bridge()->JavaCallBack(50);
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
}

TEST_F(QuibmanagerTest, CooldownCountsFromTheStoredStart) {
    // Elapsed time is not capped at the hour (5000 stays 5000), but a future start gives 0. With
    // INT_MIN the difference is too large for an int, so INT_MAX is expected.
    const struct {
        const char* name;
        int stored;  // "CD"; 0 stands for nothing stored
        int expected;
    } cases[] = {
        {"nothing stored", 0, 3600},
        {"100 s ago", kNow - 100, 100},
        {"more than an hour ago", kNow - 5000, 5000},
        {"just now", kNow, 0},
        {"10 s in the future", kNow + 10, 0},
        {"the epoch's first second", 1, kNow - 1},
        {"a corrupt start far in the past", INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        eng::Settings::getInstance().setIntegerForKey("CD", c.stored);
        EXPECT_EQ(bridge()->getcd(), c.expected) << c.name;
        // Read after getcd(), which has to store its result here as well as return it.
        EXPECT_EQ(bridge()->cdTime, c.expected) << c.name;
    }
}

TEST_F(QuibmanagerTest, FormatTimeShowsMinutesAndSecondsWithinTheHour) {
    // Whole hours are dropped: 7261 is two hours and 61 seconds, hence "01:01".
    const struct {
        int s;
        const char* text;
    } cases[] = {{3599, "59:59"}, {3600, "00:00"}, {0, "00:00"},
                 {61, "01:01"},   {600, "10:00"},  {7261, "01:01"}};
    for (const auto& c : cases)
        EXPECT_EQ(bridge()->formatTime(c.s), c.text) << c.s;
}

TEST_F(QuibmanagerTest, InitJniWithoutAJavaVmFillsTheCooldownAndGoesOn) {
    ASSERT_EQ(bridge()->cdLimit, 3600);
    // 250 differs from the 3600 that an empty key gives, so the check below shows the stored start
    // was used.
    eng::Settings::getInstance().setIntegerForKey("CD", kNow - 250);
    bridge()->initJni();
    EXPECT_EQ(bridge()->cdTime, 250);
    EXPECT_EQ(bridge()->getNowTime(), kNow);
}

}  // namespace
