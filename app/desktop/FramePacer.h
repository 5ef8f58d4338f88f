#pragma once

// Keeps the window from drawing faster than the display shows: after each presented frame it
// says how long to wait so frames begin one refresh apart. Where vsync works the present has
// already waited and the pacer waits nothing; where it is missing or ignored (a software
// renderer, some virtual displays) the pacer does the waiting. Plain C++, no SDL.

#include <chrono>
#include <optional>

namespace desktop {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kUnknownRefreshHz = 60;

    // The display's refresh rate; 0 or less when it is unknown (then 60).
    explicit FramePacer(int refreshHz = 0) { SetRefreshRate(refreshHz); }
    void SetRefreshRate(int refreshHz);
    int RefreshRate() const { return hz_; }
    std::chrono::microseconds Interval() const { return interval_; }

    // Called when a frame has been presented at `now`: the wait before the next frame begins.
    // A frame that comes late waits nothing, and after a stall of more than a refresh the
    // rhythm starts again from the late frame instead of hurrying to catch up.
    std::chrono::microseconds WaitAfter(Clock::time_point now);

private:
    int hz_ = kUnknownRefreshHz;
    std::chrono::microseconds interval_{};
    std::optional<Clock::time_point> due_;  // when the frame now being made should have begun
};

}  // namespace desktop
