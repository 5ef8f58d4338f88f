#include "engine/ads/AdEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(AdEvent, CallsEveryHandlerInSubscriptionOrderUntilUnsubscribed) {
    AdEvent<const std::string&> event;
    std::vector<std::string> calls;
    AdSubscription first = event.Subscribe([&](const std::string& m) { calls.push_back("first " + m); });
    AdSubscription second = event.Subscribe([&](const std::string& m) { calls.push_back("second " + m); });

    event.Emit("a");
    first.Reset();
    event.Emit("b");
    {
        AdSubscription moved = std::move(second);
        EXPECT_FALSE(second.Active());  // NOLINT(bugprone-use-after-move): the moved-from token is empty
        event.Emit("c");
    }
    event.Emit("d");

    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a", "second b", "second c"}));
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(AdEvent, AHandlerMayUnsubscribeItselfAndSubscribeOthers) {
    AdEvent<> event;
    int selfCalls = 0;
    int laterCalls = 0;
    AdSubscription self;
    AdSubscription later;
    self = event.Subscribe([&] {
        ++selfCalls;
        self.Reset();  // from inside its own call: must not wait for itself
        later = event.Subscribe([&] { ++laterCalls; });
    });

    event.Emit();
    event.Emit();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 1);
}

// The owner of a handler must be able to destroy what it captured once Reset returns, even
// while the SDK's thread is inside the handler.
TEST(AdEvent, ResetWaitsForACallInProgressOnAnotherThread) {
    AdEvent<> event;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    AdSubscription subscription = event.Subscribe([&] {
        entered = true;
        while (!release) std::this_thread::yield();
        finished = true;
    });

    std::thread sdkThread([&] { event.Emit(); });
    while (!entered) std::this_thread::yield();

    std::atomic<bool> finishedWhenResetReturned{false};
    std::thread owner([&] {
        subscription.Reset();
        finishedWhenResetReturned = finished.load();
    });
    // Give the owner time to reach Reset; a Reset that did not wait would return now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
    owner.join();
    sdkThread.join();

    EXPECT_TRUE(finishedWhenResetReturned);
}

TEST(AdEvent, SubscribingAndEmittingFromManyThreadsIsSafe) {
    AdEvent<int> event;
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                AdSubscription subscription = event.Subscribe([&](int value) { sum += value; });
                event.Emit(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Each Emit reaches at least the handler its own thread holds at that moment.
    EXPECT_GE(sum.load(), 800);
    EXPECT_EQ(event.HandlerCount(), 0u);
}

}  // namespace
}  // namespace engine
