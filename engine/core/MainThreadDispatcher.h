#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (the advertising SDK's callbacks) to the main thread.
// Any thread may Enqueue; only the main thread calls RunPending, once at the start of a frame.
class MainThreadDispatcher {
public:
    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Queues work for the next RunPending. An empty function is dropped.
    void Enqueue(std::function<void()> work);

    // Runs, in queue order, everything queued before this call; work queued meanwhile (also by
    // the running work itself) waits for the next call. Returns the number of items run.
    std::size_t RunPending();

    bool HasPending() const { return pending_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::atomic<bool> pending_{false};  // lets an empty frame skip the lock
};

}  // namespace engine
