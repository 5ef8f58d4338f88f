#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;
class Clock;
class GameObject;

// Runs the timed sequences of all behaviours. Entries live in a slot table; waits in game
// time are ordered by wake-up time (ties in start order), frame waits sit in a list.
// Most waits arrive in wake-up order (sequences of the same rhythm), so they go to a sorted
// run that costs O(1) per push and pop; only out-of-order waits go to a binary heap.
// A sequence ends when it returns, or when its object is destroyed or hidden.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs the sequence at once up to its first wait, then keeps it.
    void Start(Behaviour& owner, Sequence sequence, std::string_view name);
    // Resumes every sequence whose wait is over (once per frame).
    void ResumeDue();

    void StopOwnedBy(const Behaviour& owner, std::string_view name = {}, bool anyName = true);
    void StopOwnedBy(const GameObject& object);
    void StopAll();

    // A wait too long for the clock to reach: it stands until its sequence is stopped.
    static constexpr std::int64_t kNever = INT64_MAX;
    // When a wait of that many seconds, begun at nowUs, ends (kNever for one too long to end).
    static std::int64_t WakeUpTime(std::int64_t nowUs, double seconds);

    std::size_t LiveCount() const { return liveCount_; }
    // Wake-up entries held for game-time waits, live or cancelled but not yet dropped.
    std::size_t HeldWakeUps() const { return run_.size() - runHead_ + heap_.size(); }

private:
    struct Entry {
        Sequence::Handle handle{};
        Behaviour* owner = nullptr;
        GameObject* object = nullptr;
        std::string name;
        std::uint32_t serial = 0;  // tells a live entry from a stale heap item
        bool running = false;
        bool cancelled = false;
        bool timed = false;  // waiting in game time: a wake-up entry points at it
    };
    struct Timed {
        std::int64_t wakeUs;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t serial;
    };

    void Resume(std::uint32_t slot);
    void Reschedule(std::uint32_t slot);
    void Cancel(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void PushTimed(Timed t);
    bool HasTimed() const { return runHead_ < run_.size() || !heap_.empty(); }
    const Timed& EarliestTimed() const;
    Timed PopTimed();
    bool IsLive(const Timed& t) const {
        return entries_[t.slot].serial == t.serial && entries_[t.slot].handle;
    }
    void DropCancelledWakeUps();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Timed> heap_;
    std::vector<Timed> run_;  // sorted; live part from runHead_
    std::size_t runHead_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nextFrame_, nextFrameSwap_;
    std::vector<Timed> deferred_;
    std::uint64_t order_ = 0;
    std::uint64_t passOrder_ = UINT64_MAX;  // items queued during a pass wait for the next frame
    std::uint32_t serial_ = 0;
    std::size_t liveCount_ = 0;
    std::size_t cancelledWakeUps_ = 0;  // wake-up entries of sequences stopped while they waited
};

}  // namespace engine
