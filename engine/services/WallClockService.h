#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/platform/WallClock.h"

namespace engine {

class Engine;

// The wall clock the game reads (the energy timer). The host chooses its source: the device's
// clock by default, a settable one in tests.
//
// Recording and replaying: a recorded run must give the same wall-clock readings on replay, or
// the energy would differ. While steady, the clock runs with the frames' real time from an
// anchor (the source's reading when it was last taken), so every reading depends only on the
// frame; at the start of each frame the source is compared with it, and when the source has
// moved ahead by more than kResyncTicks (the machine fell behind the steady frame rate) or
// was set back, the clock takes the source's reading as its new anchor. Each anchor taken is
// reported to the recorder, and a replay hands the same anchors back at the same frames.
class WallClockService : public EngineSystem {
public:
    static constexpr std::int64_t kResyncTicks = kTicksPerSecond;

    explicit WallClockService(Engine& engine);

    // Before every other service, so that the whole frame reads one clock.
    void OnFrameBegin() override;

    // Null: the device's clock.
    void SetSource(std::shared_ptr<const WallClock> source);

    // The reading for the game, in UTC ticks.
    std::int64_t NowTicks() const;
    // The source's local-time offset from UTC now.
    std::int64_t UtcOffsetSeconds() const { return source_->UtcOffsetSeconds(); }
    // The source's boot-time clock; none while steady (recording or replaying: a replay must
    // read what was recorded, and the recording holds the wall clock only).
    std::optional<BootTime> BootNow() const { return steady_ ? std::nullopt : source_->BootNow(); }

    // Recording: from now on the clock is steady, and every anchor it takes (this one first)
    // is passed to onAnchor with the number of the frame about to run.
    void StartRecording(std::function<void(std::int64_t frame, std::int64_t ticks)> onAnchor);
    // Stays steady, so the rest of the run reads the same clock, but reports nothing more.
    void StopRecording() { onAnchor_ = {}; }
    // Replay: steady, taking only the anchors it is handed. Anchor(ticks) is applied at the start
    // of the next frame, as the recording took it.
    void StartReplay();
    void Anchor(std::int64_t ticks);
    // Takes a handed anchor at once (before the first frame).
    void ApplyPendingAnchor();
    bool Steady() const { return steady_; }

private:
    std::int64_t SourceTicks() const;
    void TakeAnchor(std::int64_t ticks);

    Engine& engine_;
    std::shared_ptr<const WallClock> source_;
    bool steady_ = false;
    bool replaying_ = false;
    std::int64_t anchorTicks_ = 0;
    std::int64_t anchorRealMicros_ = 0;
    std::int64_t lastSource_ = 0;
    std::optional<std::int64_t> pendingAnchor_;
    std::function<void(std::int64_t, std::int64_t)> onAnchor_;
};

}  // namespace engine
