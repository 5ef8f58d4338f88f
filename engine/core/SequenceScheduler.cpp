#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Orders by wake-up time, then by queue order. Given to the heap functions as their less-than, it
// puts the earliest item at the front.
bool Later(const auto& a, const auto& b) {
    return a.wakeUs != b.wakeUs ? a.wakeUs > b.wakeUs : a.order > b.order;
}
}  // namespace

std::int64_t SequenceScheduler::WakeUpTime(std::int64_t nowUs, double seconds) {
    if (!(seconds > 0)) return nowUs;  // no wait (a negative or undefined one too)
    const double us = seconds * 1e6;
    // Beyond this (about 146,000 years, an infinite wait included) the microseconds would not
    // fit the clock's integer: such a wait never ends rather than wrapping round to "now".
    constexpr double kLongestUs = 0x1p62;
    if (!(us < kLongestUs)) return kNever;
    const std::int64_t wait = std::llround(us);
    return wait > kNever - nowUs ? kNever : nowUs + wait;
}

SequenceScheduler::~SequenceScheduler() {
    StopAll();
}

void SequenceScheduler::PushTimed(Timed t) {
    // The run stays sorted by taking only items not earlier than its last one. If it ends at 500,
    // a wake-up at 700 is appended and one at 300 goes to the heap.
    if (runHead_ == run_.size() || !Later(run_.back(), t)) {
        if (runHead_ == run_.size()) {
            run_.clear();
            runHead_ = 0;
        }
        run_.push_back(t);
        return;
    }
    heap_.push_back(t);
    std::push_heap(heap_.begin(), heap_.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

const SequenceScheduler::Timed& SequenceScheduler::EarliestTimed() const {
    // HasTimed() must hold before this call, since the heap is read here without a check.
    if (runHead_ == run_.size()) return heap_.front();
    if (heap_.empty()) return run_[runHead_];
    return Later(run_[runHead_], heap_.front()) ? heap_.front() : run_[runHead_];
}

SequenceScheduler::Timed SequenceScheduler::PopTimed() {
    if (runHead_ < run_.size() && (heap_.empty() || !Later(run_[runHead_], heap_.front()))) {
        Timed t = run_[runHead_++];
        // Waiting until over half the run is used keeps the average cost of a pop constant. With
        // 65 of 100 items used, the erase moves the other 35.
        if (runHead_ > 64 && runHead_ * 2 > run_.size()) {  // drop the used prefix now and then
            run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(runHead_));
            runHead_ = 0;
        }
        return t;
    }
    std::pop_heap(heap_.begin(), heap_.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
    Timed t = heap_.back();
    heap_.pop_back();
    return t;
}

void SequenceScheduler::DropCancelledWakeUps() {
    // A stopped wait's entry would otherwise stay until its time comes (never at time scale 0):
    // once they outnumber the live ones, they go, so a cancelled wait frees its memory.
    if (passOrder_ != UINT64_MAX || cancelledWakeUps_ < 64 || cancelledWakeUps_ * 2 < HeldWakeUps()) return;
    auto cancelled = [this](const Timed& t) { return !IsLive(t); };
    run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(runHead_));
    runHead_ = 0;
    run_.erase(std::remove_if(run_.begin(), run_.end(), cancelled), run_.end());
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), cancelled), heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
    cancelledWakeUps_ = 0;
    if (run_.capacity() > 2 * run_.size() + 64) run_.shrink_to_fit();
    if (heap_.capacity() > 2 * heap_.size() + 64) heap_.shrink_to_fit();
}

void SequenceScheduler::Start(Behaviour& owner, Sequence sequence, std::string_view name) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.handle = handle;
    e.owner = &owner;
    e.object = &owner.Owner();
    ++e.object->liveSequences_;
    e.name.assign(name);
    e.serial = ++serial_;
    e.running = false;
    e.cancelled = false;
    e.timed = false;
    ++liveCount_;
    Resume(slot);
}

void SequenceScheduler::Resume(std::uint32_t slot) {
    Sequence::Handle h = entries_[slot].handle;
    entries_[slot].running = true;
    // Without this reset, awaiting something that sets no wait would repeat the previous one.
    h.promise().wait = Sequence::WaitKind::None;
    h.resume();  // may start or stop other sequences: entries_ can grow, so index again below
    Entry& e = entries_[slot];
    e.running = false;
    if (e.cancelled || h.done()) {
        Free(slot);
        return;
    }
    Reschedule(slot);
}

void SequenceScheduler::Reschedule(std::uint32_t slot) {
    Entry& e = entries_[slot];
    auto& promise = e.handle.promise();
    if (promise.wait == Sequence::WaitKind::Seconds) {
        PushTimed({WakeUpTime(clock_.GameMicros(), promise.waitSeconds), ++order_, slot, e.serial});
        e.timed = true;
    } else {
        // A frame wait, or a plain co_await of something else: next frame.
        nextFrame_.emplace_back(slot, e.serial);
    }
}

void SequenceScheduler::ResumeDue() {
    if (liveCount_ == 0) return;
    const std::int64_t now = clock_.GameMicros();
    passOrder_ = order_;
    // Frame waits first, in the order they were made.
    nextFrameSwap_.swap(nextFrame_);
    for (auto [slot, serial] : nextFrameSwap_)
        if (entries_[slot].serial == serial && entries_[slot].handle) Resume(slot);
    nextFrameSwap_.clear();
    while (HasTimed() && EarliestTimed().wakeUs <= now) {
        Timed t = PopTimed();
        if (!IsLive(t)) {
            if (cancelledWakeUps_ > 0) --cancelledWakeUps_;
            continue;
        }
        if (t.order > passOrder_) {  // queued during this pass (a zero wait): next frame
            deferred_.push_back(t);
            continue;
        }
        entries_[t.slot].timed = false;
        Resume(t.slot);
    }
    for (const Timed& t : deferred_) PushTimed(t);
    deferred_.clear();
    passOrder_ = UINT64_MAX;
    DropCancelledWakeUps();
}

void SequenceScheduler::Cancel(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.handle) return;
    if (e.running) {
        e.cancelled = true;  // it is on the stack: freed when it next suspends
        // Its object may be freed before then (destroyed at once from inside the sequence).
        if (e.object) --e.object->liveSequences_;
        // Being null also stops a second Cancel, and the later Free, from lowering the count
        // again.
        e.object = nullptr;
        return;
    }
    Free(slot);
}

void SequenceScheduler::Free(std::uint32_t slot) {
    Entry& e = entries_[slot];
    Sequence::Handle h = std::exchange(e.handle, {});
    if (e.timed) ++cancelledWakeUps_;
    e.timed = false;
    if (e.object) --e.object->liveSequences_;
    e.owner = nullptr;
    e.object = nullptr;
    e.serial = 0;
    e.cancelled = false;
    freeSlots_.push_back(slot);
    --liveCount_;
    if (h) h.destroy();
    DropCancelledWakeUps();
}

void SequenceScheduler::StopOwnedBy(const Behaviour& owner, std::string_view name, bool anyName) {
    if (liveCount_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle && entries_[i].owner == &owner && (anyName || entries_[i].name == name))
            Cancel(i);
}

void SequenceScheduler::StopOwnedBy(const GameObject& object) {
    // Start raises this count and Free or Cancel lowers it, so zero means no slot refers to the
    // object.
    if (object.liveSequences_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle && entries_[i].object == &object) Cancel(i);
}

void SequenceScheduler::StopAll() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle) Cancel(i);
}

}  // namespace engine
