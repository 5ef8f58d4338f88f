/*
 * Checks the queue that carries work from other threads to the main thread. Enqueue stores a
 * callable, and RunPending runs on the calling thread what was queued when it began, returning how
 * many items it ran. The tests cover order, work queued from inside running work, empty callables
 * and several producers at once.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(MainThreadDispatcher, RunsQueuedWorkInOrderOncePerCall) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    // Here i is captured by value, so each item keeps its own number after the loop has moved on.
    for (int i = 0; i < 3; ++i) dispatcher.Enqueue([&order, i] { order.push_back(i); });
    EXPECT_TRUE(dispatcher.HasPending());

    EXPECT_EQ(dispatcher.RunPending(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(dispatcher.HasPending());
    EXPECT_EQ(dispatcher.RunPending(), 0u);
    EXPECT_EQ(order.size(), 3u);
}

TEST(MainThreadDispatcher, WorkQueuedWhileRunningWaitsForTheNextFrame) {
    MainThreadDispatcher dispatcher;
    std::vector<char> ran;
    dispatcher.Enqueue([&] {
        ran.push_back('a');
        // Queued while 'a' runs, so it must wait for the second RunPending. If it ran in the same
        // call, work that queues itself again could keep a frame from ending.
        dispatcher.Enqueue([&] { ran.push_back('c'); });
    });
    dispatcher.Enqueue([&] { ran.push_back('b'); });

    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b'}));
    EXPECT_TRUE(dispatcher.HasPending());
    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<char>{'a', 'b', 'c'}));
}

TEST(MainThreadDispatcher, EmptyWorkIsDropped) {
    MainThreadDispatcher dispatcher;
    // Calling an empty std::function throws, so it has to be turned away before it reaches the
    // queue.
    dispatcher.Enqueue(std::function<void()>{});
    EXPECT_FALSE(dispatcher.HasPending());
    EXPECT_EQ(dispatcher.RunPending(), 0u);
}

// Producers on several threads while the main thread keeps running frames: every item runs
// exactly once, and always on the main thread.
TEST(MainThreadDispatcher, WorkFromOtherThreadsRunsOnceOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kItemsEach = 500;
    MainThreadDispatcher dispatcher;
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;  // touched on the main thread only
    bool allOnMain = true;

    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < kItemsEach; ++i) {
                // The item may touch ran and allOnMain without a lock because it is executed by
                // RunPending on the main thread, not by the producer that queued it.
                dispatcher.Enqueue([&] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                });
            }
            producersDone.fetch_add(1);
        });
    }
    while (producersDone.load() < kThreads) dispatcher.RunPending();
    for (std::thread& producer : producers) producer.join();
    // Producers may have queued items after the loop's last RunPending, before the final count was
    // seen. This call picks those up, giving 4 * 500 = 2000 in all.
    dispatcher.RunPending();

    EXPECT_EQ(ran, kThreads * kItemsEach);
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(dispatcher.HasPending());
}

}  // namespace
}  // namespace engine
