#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// One handler's bookkeeping, shared by the event that calls it and the subscription that owns it.
struct AdHandlerSlot {
    virtual ~AdHandlerSlot() = default;

    std::mutex mutex;
    std::condition_variable idle;
    bool active = true;
    std::vector<std::thread::id> callers;  // threads inside the handler right now
};

template <typename... Args>
struct TypedAdHandlerSlot final : AdHandlerSlot {
    explicit TypedAdHandlerSlot(std::function<void(Args...)> h) : handler(std::move(h)) {}
    std::function<void(Args...)> handler;
};

}  // namespace detail

// Keeps a handler subscribed to an ad event; destroying or resetting it unsubscribes.
// The SDK calls handlers on its own thread, so Reset waits until a call in progress on another
// thread has returned: afterwards the handler never runs again and whatever it captured may be
// destroyed. Reset from inside the handler itself does not wait (the current call finishes).
// Do not hold a lock while resetting that the handler also takes.
class AdSubscription {
public:
    AdSubscription() = default;
    explicit AdSubscription(std::shared_ptr<detail::AdHandlerSlot> slot) : slot_(std::move(slot)) {}
    AdSubscription(const AdSubscription&) = delete;
    AdSubscription& operator=(const AdSubscription&) = delete;
    AdSubscription(AdSubscription&& other) noexcept : slot_(std::move(other.slot_)) {}
    AdSubscription& operator=(AdSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    ~AdSubscription() { Reset(); }

    void Reset() {
        if (!slot_) return;
        {
            std::unique_lock<std::mutex> lock(slot_->mutex);
            slot_->active = false;
            const std::thread::id self = std::this_thread::get_id();
            slot_->idle.wait(lock, [&] {
                for (const std::thread::id& caller : slot_->callers) {
                    if (caller != self) return false;
                }
                return true;
            });
        }
        slot_.reset();
    }

    bool Active() const { return slot_ != nullptr; }

private:
    std::shared_ptr<detail::AdHandlerSlot> slot_;
};

// An event an ad reports, with any number of handlers. Subscribe and Emit may be called from
// any thread, and from inside a handler.
template <typename... Args>
class AdEvent {
public:
    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    [[nodiscard]] AdSubscription Subscribe(std::function<void(Args...)> handler) {
        auto slot = std::make_shared<detail::TypedAdHandlerSlot<Args...>>(std::move(handler));
        std::lock_guard<std::mutex> lock(mutex_);
        PruneLocked();
        slots_.push_back(slot);
        return AdSubscription(std::move(slot));
    }

    // Calls every active handler, in subscription order. Used by the SDK.
    void Emit(Args... args) const {
        std::vector<std::shared_ptr<Slot>> slots;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            PruneLocked();
            slots = slots_;
        }
        const std::thread::id self = std::this_thread::get_id();
        for (const std::shared_ptr<Slot>& slot : slots) {
            {
                std::lock_guard<std::mutex> lock(slot->mutex);
                if (!slot->active || !slot->handler) continue;
                slot->callers.push_back(self);
            }
            CallerGuard guard{*slot, self};
            slot->handler(args...);
        }
    }

    std::size_t HandlerCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        PruneLocked();
        return slots_.size();
    }

private:
    using Slot = detail::TypedAdHandlerSlot<Args...>;

    // Leaves the handler's caller list even if the handler throws, so Reset cannot hang.
    struct CallerGuard {
        Slot& slot;
        std::thread::id self;
        ~CallerGuard() {
            {
                std::lock_guard<std::mutex> lock(slot.mutex);
                for (auto it = slot.callers.begin(); it != slot.callers.end(); ++it) {
                    if (*it == self) {
                        slot.callers.erase(it);
                        break;
                    }
                }
            }
            slot.idle.notify_all();
        }
    };

    void PruneLocked() const {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) {
            std::lock_guard<std::mutex> lock(slot->mutex);
            return !slot->active;
        });
    }

    mutable std::mutex mutex_;
    mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
