#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Clock::BeginFrame(std::int64_t realDeltaUs) {
    realDeltaUs = std::clamp<std::int64_t>(realDeltaUs, 0, kMaxFrameUs);
    float scale = std::max(0.0f, timeScale);
    frameRealUs_ = realDeltaUs;
    frameGameUs_ = scale == 1.0f ? realDeltaUs : std::llround(static_cast<double>(realDeltaUs) * scale);
    // The most game time whose steps still fit in this frame (the accumulator stays below a step).
    const std::int64_t room =
        static_cast<std::int64_t>(kMaxFixedStepsPerFrame + 1) * kFixedStepUs - 1 - fixedAccumulatorUs_;
    frameGameUs_ = std::min(frameGameUs_, room);
    frameStartAccumulatorUs_ = fixedAccumulatorUs_;
    realUs_ += frameRealUs_;
    gameUs_ += frameGameUs_;
    ++frames_;
    if (frameGameUs_ == 0) return 0;
    fixedAccumulatorUs_ += frameGameUs_;
    int steps = static_cast<int>(fixedAccumulatorUs_ / kFixedStepUs);
    fixedAccumulatorUs_ -= static_cast<std::int64_t>(steps) * kFixedStepUs;
    return steps;
}

void Clock::StopAfterSteps(int stepsRun) {
    if (frameGameUs_ == 0) return;
    // The first step ended a step's length after the time the accumulator already held.
    const std::int64_t kept =
        stepsRun <= 0 ? 0 : static_cast<std::int64_t>(stepsRun) * kFixedStepUs - frameStartAccumulatorUs_;
    if (kept >= frameGameUs_) return;
    gameUs_ -= frameGameUs_ - kept;
    frameGameUs_ = kept;
    fixedAccumulatorUs_ = stepsRun <= 0 ? frameStartAccumulatorUs_ : 0;
}

}  // namespace engine
