// Closures that other threads hand to the main thread. The director runs every queued closure at
// the start of each frame, in the order they were posted. post() is safe from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace eng {

class MainThreadQueue {
public:
    static void post(std::function<void()> task);
    // Runs what is queued now; tasks posted while running wait for the next call.
    static void runPending();
    static size_t pendingCount();
    // Blocks until a task is queued or `timeout` has passed; true when one is queued. For a
    // main thread that waits on another thread's answer without a fixed sleep (tests).
    static bool waitForPending(std::chrono::milliseconds timeout);
    // Drops what is queued without running it (Director::reset).
    static void discardPending();
};

}  // namespace eng
