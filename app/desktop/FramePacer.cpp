#include "app/desktop/FramePacer.h"

namespace desktop {

namespace {

// A frame this close to its time is on time: sleeping so little would only add jitter.
constexpr std::chrono::microseconds kTolerance{1000};

}  // namespace

void FramePacer::SetRefreshRate(int refreshHz) {
    hz_ = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
    interval_ = std::chrono::microseconds((1000000 + hz_ / 2) / hz_);
}

std::chrono::microseconds FramePacer::WaitAfter(Clock::time_point now) {
    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    if (!due_) {
        due_ = now;
        return microseconds{0};
    }
    Clock::time_point next = *due_ + interval_;
    if (now + kTolerance >= next) {
        due_ = now - next > interval_ ? now : next;
        return microseconds{0};
    }
    due_ = next;
    return duration_cast<microseconds>(next - now);
}

}  // namespace desktop
