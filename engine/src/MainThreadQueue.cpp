/*
 * Collects tasks posted from several threads and runs them in posting order on the thread that
 * calls runPending().
 */
#include "engine/MainThreadQueue.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> tasks;
};

// Never destroyed: a worker thread may still post while the program exits.
Queue& queue() {
    static auto* q = new Queue();
    return *q;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    // Calling an empty std::function would throw in runPending().
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        queue().tasks.push_back(std::move(task));
    }
    queue().posted.notify_all();
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        // Taking the batch under the lock and running it outside lets a task post more without
        // deadlock; those wait for the next call.
        batch.swap(queue().tasks);
    }
    for (auto& task : batch)
        task();
}

size_t MainThreadQueue::pendingCount() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    return queue().tasks.size();
}

bool MainThreadQueue::waitForPending(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(queue().mutex);
    // Returns at once if tasks are already waiting, and false if none arrived in time.
    return queue().posted.wait_for(lock, timeout, [] { return !queue().tasks.empty(); });
}

void MainThreadQueue::discardPending() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().tasks.clear();
}

}  // namespace eng
