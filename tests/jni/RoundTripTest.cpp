#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JavaSide.h"
#include "engine/Director.h"
#include "engine/Jni.h"
#include "engine/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;
using eng::Jni;
using jnitest::kEngineActivity;
using jnitest::kMainActivity;

// What the test natives saw: the Java side's answers, first as they reach a native on a Java
// thread, then as the main thread runs them.
struct Answers {
    std::mutex mutex;
    std::condition_variable posted;
    int postedCount = 0;
    std::vector<std::thread::id> nativeThreads;
    std::vector<std::string> ran;  // main thread only
    std::thread::id mainThread;
    bool allOnMainThread = true;

    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        postedCount = 0;
        nativeThreads.clear();
        ran.clear();
        mainThread = std::this_thread::get_id();
        allOnMainThread = true;
    }
    bool waitForPosted(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return posted.wait_for(lock, 10s, [&] { return postedCount >= n; });
    }
};

// Never destroyed: the Java side's answer thread may still call these natives while the
// program exits (an answer to a later test's call).
Answers& answers = *new Answers();

// The way the game's natives hand their work over: post, do nothing else on the Java thread.
void handOver(const std::string& what) {
    {
        std::lock_guard<std::mutex> lock(answers.mutex);
        answers.nativeThreads.push_back(std::this_thread::get_id());
    }
    eng::MainThreadQueue::post([what] {
        if (std::this_thread::get_id() != answers.mainThread)
            answers.allOnMainThread = false;
        answers.ran.push_back(what);
    });
    {
        std::lock_guard<std::mutex> lock(answers.mutex);
        ++answers.postedCount;
    }
    answers.posted.notify_all();
}

void JNICALL quibCallC(JNIEnv*, jclass, jint code) {
    handOver("code " + std::to_string(code));
}
void JNICALL snsCallBack(JNIEnv*, jclass) {
    handOver("snsCallBack");
}
void JNICALL completeMovieReward(JNIEnv*, jclass) {
    handOver("completeMovieReward");
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        answers.reset();
        ASSERT_TRUE(Jni::registerNatives(
            kMainActivity, {{"QuibCallC", "(I)V", reinterpret_cast<void*>(&quibCallC)}}));
        ASSERT_TRUE(Jni::registerNatives(
            kEngineActivity,
            {{"snsCallBack", "()V", reinterpret_cast<void*>(&snsCallBack)},
             {"completeMovieReward", "()V", reinterpret_cast<void*>(&completeMovieReward)}}));
    }

    // The answers reach the natives on a Java thread, yet nothing runs before a frame does.
    void expectHandedOverThenRun(const std::vector<std::string>& expected) {
        ASSERT_TRUE(answers.waitForPosted(static_cast<int>(expected.size())));
        EXPECT_TRUE(answers.ran.empty());
        eng::Director::getInstance()->stepFrame(1.f / 30);
        EXPECT_EQ(answers.ran, expected);
        EXPECT_TRUE(answers.allOnMainThread);
        std::lock_guard<std::mutex> lock(answers.mutex);
        for (std::thread::id id : answers.nativeThreads)
            EXPECT_NE(id, answers.mainThread);
    }

    static void sendWord(const char* word) {
        EXPECT_TRUE(Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava",
                                              "(Ljava/lang/String;)V", {word}));
    }
};

// Answers keep the order of the words; words without an answer add nothing in between.
TEST_F(RoundTrip, VideoWordsComeBackAsCodesOnTheMainThread) {
    for (const char* word : {"start", "recoverymovie", "headmovie", "taptap", "dailymovie",
                             "yazimovie1", "no-such-word", "yazimovie2"}) {
        sendWord(word);
    }
    expectHandedOverThenRun({"code 2", "code 3", "code 1", "code 4", "code 5"});
}

TEST_F(RoundTrip, SharesAndVideoAdsAnswerOnTheDefaultActivity) {
    EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, "openTweetDialogWithItem",
                                          "(Ljava/lang/String;Ljava/lang/String;)V",
                                          {"text", "screenshot.jpg"}));
    EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, "openReview", "(Ljava/lang/String;)V",
                                          {"market://details"}));
    EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, "showAdfurikun", "()V"));
    EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, "openFacebookDialogWithItem",
                                          "(Ljava/lang/String;Ljava/lang/String;)V", {"t", "i"}));
    EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, "openLineDialog",
                                          "(Ljava/lang/String;)V", {"text"}));
    expectHandedOverThenRun({"snsCallBack", "completeMovieReward", "snsCallBack", "snsCallBack"});
}

}  // namespace
