// The bridge under load: four Java threads send 10,000 codes through the real VM while the main
// thread runs frames. Every code is applied exactly once, on the main thread: the "ADOK"
// dispatches and the unknown-code lines are counted, and the coin video's payments must add up
// to the amounts the seeded generator draws in order. Under ThreadSanitizer (.ci/run) this also
// shows any race between the Java threads and the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "Quibmanager.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Jni.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using namespace std::chrono_literals;

constexpr const char* kSenders = "com/sorvel/test/CodeSenders";
constexpr int kThreads = 4;
constexpr int kRounds = 125;
// One round: every code of the bridge, the coin video most, and two unknown codes.
const std::vector<int> kRound = {1, 5, 2, 5, 3, 4, 97, 98, 7, 51, 99, 100, 1, 5, 5, 3, -1, 2, 5, 1};

int sent(int code) {
    return static_cast<int>(std::count(kRound.begin(), kRound.end(), code)) * kRounds * kThreads;
}

TEST(BridgeLoadTest, TenThousandCodesFromFourJavaThreadsAreEachAppliedOnce) {
    ASSERT_EQ(kRound.size() * kRounds * kThreads, 10000u);
    testkit::BootOptions options;
    options.clockFollowsFrames = false;
    testkit::Harness harness(options);
    ASSERT_EQ(JNI_OnLoad(eng::Jni::getJavaVM(), nullptr), JNI_VERSION_1_6);
    initQuibmanager(Quibmanager::getInstance());
    // The save gate stays closed: the rewards' saves would only time the disk.
    DataManager* data = DataManager::getInstance();
    const int coins = data->getCoin();
    data->setAdMovieNum(400);

    // The coin video pays the amount offered, then draws the next: the sum is known in advance.
    constexpr unsigned kSeed = 99;
    eng::Random::seedC(kSeed);
    long long paid = 400;
    int offered = 400;
    for (int i = 0; i < sent(5); ++i) {
        offered = eng::Random::randC() % 201 + 300;
        if (i + 1 < sent(5))
            paid += offered;
    }
    eng::Random::seedC(kSeed);

    int adok = 0;
    eng::Director::getInstance()->getEventDispatcher().addCustomEventListener(
        "ADOK", [&adok](eng::EventCustom*) { ++adok; });

    std::ostringstream codes;
    for (size_t i = 0; i < kRound.size(); ++i)
        codes << (i ? "," : "") << kRound[i];
    ASSERT_TRUE(eng::Jni::callStaticVoidMethod(kSenders, "start", "(Ljava/lang/String;II)V",
                                               {codes.str(), kThreads, kRounds}));
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    bool sendersDone = false;
    while (!sendersDone || eng::MainThreadQueue::pendingCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << adok << " ADOK so far";
        sendersDone = eng::Jni::callStaticBooleanMethod(kSenders, "done", "()Z");
        eng::MainThreadQueue::waitForPending(10ms);
        harness.stepFrames();
    }

    EXPECT_EQ(adok, sent(1));
    EXPECT_EQ(data->getCoin(), coins + paid);
    EXPECT_EQ(data->getAdMovieNum(), offered);
    EXPECT_EQ(harness.countLogged("QuibCallC: unknown code 7 ignored"),
              static_cast<size_t>(sent(7)));
    EXPECT_EQ(harness.countLogged("QuibCallC: unknown code -1 ignored"),
              static_cast<size_t>(sent(-1)));
    EXPECT_EQ(data->getLessonNum(), 3);
    EXPECT_EQ(data->getNadeNum(), 5);
    EXPECT_EQ(data->haveItem(Config::kItemHandFever), 9);
    EXPECT_TRUE(data->getReloadFlg());
    EXPECT_TRUE(data->getMovieGiveFlg());
    EXPECT_TRUE(Quibmanager::getInstance()->reviewBtnFlg);
    EXPECT_TRUE(Quibmanager::getInstance()->adIconFlg);
}

}  // namespace
