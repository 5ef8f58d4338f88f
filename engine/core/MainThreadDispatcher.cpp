#include "engine/core/MainThreadDispatcher.h"

#include <utility>

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
    pending_.store(true, std::memory_order_release);
}

std::size_t MainThreadDispatcher::RunPending() {
    if (!pending_.load(std::memory_order_acquire)) return 0;
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running.swap(queue_);
        pending_.store(false, std::memory_order_release);
    }
    // Run without the lock, so work may enqueue more work (for the next frame) and other
    // threads are never held up by a long item.
    for (std::function<void()>& work : running) work();
    return running.size();
}

}  // namespace engine
