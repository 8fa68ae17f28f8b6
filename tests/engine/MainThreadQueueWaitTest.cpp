// Waiting on the main-thread queue for another thread's task, with a bound.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/MainThreadQueue.h"

namespace {

using eng::MainThreadQueue;
using namespace std::chrono_literals;

TEST(MainThreadQueueWait, ReturnsOnceAnotherThreadPosts) {
    bool ran = false;
    std::thread worker([&ran] { MainThreadQueue::post([&ran] { ran = true; }); });
    // Generous bound: the wait ends as soon as the task is queued.
    EXPECT_TRUE(MainThreadQueue::waitForPending(10s));
    worker.join();
    EXPECT_FALSE(ran);  // waiting does not run anything
    MainThreadQueue::runPending();
    EXPECT_TRUE(ran);
}

TEST(MainThreadQueueWait, AnswersAtOnceWhenSomethingIsQueued) {
    MainThreadQueue::post([] {});
    EXPECT_TRUE(MainThreadQueue::waitForPending(0ms));
    MainThreadQueue::discardPending();
}

TEST(MainThreadQueueWait, GivesUpAfterTheTimeoutWithNothingQueued) {
    EXPECT_FALSE(MainThreadQueue::waitForPending(1ms));
}

}  // namespace
