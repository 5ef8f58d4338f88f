#include "engine/services/WallClockService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

WallClockService::WallClockService(Engine& engine)
    : engine_(engine), source_(std::make_shared<SystemWallClock>()) {}

void WallClockService::SetSource(std::shared_ptr<const WallClock> source) {
    source_ = source ? std::move(source) : std::make_shared<SystemWallClock>();
}

std::int64_t WallClockService::SourceTicks() const {
    return source_->NowTicks();
}

std::int64_t WallClockService::NowTicks() const {
    if (!steady_) return SourceTicks();
    const std::int64_t elapsedTicks = (engine_.Time().RealMicros() - anchorRealMicros_) * 10;
    // Anchors lie in 0 to kMaxTicks, so this cannot overflow; the last moment is as far as it goes.
    return std::min(anchorTicks_ + elapsedTicks, kMaxTicks);
}

void WallClockService::TakeAnchor(std::int64_t ticks) {
    // Counted from the frame's start, so that an anchor taken before the first frame and one
    // handed back at the first frame's start agree.
    anchorTicks_ = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    anchorRealMicros_ = engine_.Time().RealMicros() - engine_.Time().FrameRealMicros();
    const auto frames = static_cast<std::int64_t>(engine_.Time().FrameCount());
    // Inside a frame, the frame being run (the recorder's numbering); before any, the first.
    if (onAnchor_) onAnchor_(frames > 0 ? frames - 1 : 0, anchorTicks_);
}

void WallClockService::StartRecording(std::function<void(std::int64_t, std::int64_t)> onAnchor) {
    steady_ = true;
    replaying_ = false;
    onAnchor_ = std::move(onAnchor);
    lastSource_ = SourceTicks();
    // Frame numbers count the frames already run: the anchor holds from the next one on.
    TakeAnchor(lastSource_);
}

void WallClockService::StartReplay() {
    steady_ = true;
    replaying_ = true;
    onAnchor_ = {};
}

void WallClockService::Anchor(std::int64_t ticks) {
    pendingAnchor_ = ticks;
}

void WallClockService::ApplyPendingAnchor() {
    if (pendingAnchor_) TakeAnchor(*pendingAnchor_);
    pendingAnchor_.reset();
}

void WallClockService::OnFrameBegin() {
    if (!steady_) return;
    if (replaying_) {
        ApplyPendingAnchor();
        return;
    }
    const std::int64_t source = SourceTicks();
    const bool setBack = source < lastSource_ - kResyncTicks;
    lastSource_ = source;
    if (setBack || source > NowTicks() + kResyncTicks) TakeAnchor(source);
}

}  // namespace engine
