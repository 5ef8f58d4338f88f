#pragma once

#include <cstdint>

namespace engine {

// The one game clock. Time is kept in integer microseconds, because summing float frame
// times drifts (eight frames of 0.05 s sum to 0.3999...).
class Clock {
public:
    static constexpr std::int64_t kFixedStepUs = 20000;  // 0.02 s
    // A longer gap between two frames (a stall, a window in the background) counts as this much
    // real time.
    static constexpr std::int64_t kMaxFrameUs = 250000;
    // A frame runs at most this many fixed steps, and its game time stops where they stop, so
    // game time (waits, tweens, Time()) never runs ahead of physics after long frames or at a
    // high time scale.
    static constexpr int kMaxFixedStepsPerFrame = 12;

    float timeScale = 1.0f;

    // Seconds, for game code.
    float DeltaTime() const {
        return inFixedStep_ ? FixedDeltaTime() : static_cast<float>(frameGameUs_) * 1e-6f;
    }
    float UnscaledDeltaTime() const { return static_cast<float>(frameRealUs_) * 1e-6f; }
    static constexpr float FixedDeltaTime() { return static_cast<float>(kFixedStepUs) * 1e-6f; }
    double Time() const { return static_cast<double>(gameUs_) * 1e-6; }
    double RealTime() const { return static_cast<double>(realUs_) * 1e-6; }

    std::int64_t GameMicros() const { return gameUs_; }
    std::int64_t RealMicros() const { return realUs_; }
    std::int64_t FrameGameMicros() const { return frameGameUs_; }
    std::int64_t FrameRealMicros() const { return frameRealUs_; }
    std::uint64_t FrameCount() const { return frames_; }

    // Advances by one frame of real time; returns how many fixed steps are due.
    int BeginFrame(std::int64_t realDeltaUs);
    // The game was paused before the frame's fixed steps were all run (by input, a start or a
    // step): its game time ends where the last step that ran ended, or does not move when none
    // ran, so waits and tweens stay with physics.
    void StopAfterSteps(int stepsRun);
    void SetInFixedStep(bool in) { inFixedStep_ = in; }

    // The times a frame's outcome depends on (not the frame count): a replay that starts in
    // mid-run takes them over, so its fixed steps fall where the recorded run's did.
    struct Times {
        std::int64_t gameUs = 0;
        std::int64_t realUs = 0;
        std::int64_t fixedAccumulatorUs = 0;
        bool operator==(const Times&) const = default;
    };
    Times GetTimes() const { return {gameUs_, realUs_, fixedAccumulatorUs_}; }
    void SetTimes(const Times& times) {
        gameUs_ = times.gameUs;
        realUs_ = times.realUs;
        fixedAccumulatorUs_ = times.fixedAccumulatorUs;
    }

private:
    std::int64_t gameUs_ = 0;
    std::int64_t realUs_ = 0;
    std::int64_t frameGameUs_ = 0;
    std::int64_t frameRealUs_ = 0;
    std::int64_t fixedAccumulatorUs_ = 0;
    std::int64_t frameStartAccumulatorUs_ = 0;
    std::uint64_t frames_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
