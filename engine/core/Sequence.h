#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// A timed sequence: a coroutine owned by a behaviour. It runs at once up to its first wait,
// then is resumed by the engine's scheduler after the wait, in game time. Write it as a
// member function returning Sequence and `co_await WaitSeconds(s)` or `co_await NextFrame()`.
class Sequence {
public:
    enum class WaitKind : std::uint8_t { None, Seconds, Frame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code does not throw
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_{};
};

// Waits this many seconds of game time (scaled; stands still at time scale 0).
struct WaitSeconds {
    // A constructor rather than an aggregate: the WebAssembly toolchain's compiler cannot build
    // aggregates from parentheses, and every wait is written WaitSeconds(s).
    constexpr explicit WaitSeconds(double s) noexcept : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame (frames go on at time scale 0).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = Sequence::WaitKind::Frame; }
    void await_resume() const noexcept {}
};

}  // namespace engine
