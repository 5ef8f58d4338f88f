#include "app/host/InputRecorder.h"

#include "app/host/PrintableLine.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/services/WallClockService.h"

namespace host {

InputRecorder::~InputRecorder() {
    Detach();
}

bool InputRecorder::Start(engine::Engine& engine, const std::string& path, std::uint64_t seed,
                          std::string* error, std::string_view firstScene) {
    Detach();
    out_.close();
    out_.clear();
    path_ = path;
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    out_ << FormatRecordingHeader(seed, engine.Host().canQuit, firstScene) << '\n';
    out_.flush();
    if (!out_) {
        if (error) *error = PrintableLine("hookfall: cannot write the recording file " + path);
        out_.close();
        return false;
    }
    engine_ = &engine;
    engine::InputObserver observer;
    observer.pointer = [this](const engine::PointerEvent& event, engine::Vec2 world) {
        RecordedKind kind = event.phase == engine::PointerPhase::Down   ? RecordedKind::Down
                            : event.phase == engine::PointerPhase::Move ? RecordedKind::Move
                                                                        : RecordedKind::Up;
        Write({CurrentFrame(), kind, event.id, world});
    };
    observer.back = [this] { Write({CurrentFrame(), RecordedKind::Back, 0, {}}); };
    observer.key = [this](engine::Key key, bool down) {
        RecordedEvent event{CurrentFrame(), down ? RecordedKind::KeyDown : RecordedKind::KeyUp, 0, {}};
        event.key = key;
        Write(event);
    };
    engine.Service<engine::InputService>().SetObserver(std::move(observer));
    engine.Service<engine::AdService>().SetTapObserver([this](const engine::AdTap& tap) {
        RecordedEvent event{CurrentFrame(), RecordedKind::AdClose, 0, {}};
        if (tap.kind == engine::AdTapKind::Open) event.kind = RecordedKind::AdOpen;
        if (tap.kind == engine::AdTapKind::Banner) {
            event.kind = RecordedKind::AdBanner;
            event.banner = tap.bannerId;
        }
        Write(event);
    });
    engine.Service<engine::WallClockService>().StartRecording([this](std::int64_t frame, std::int64_t ticks) {
        Write({frame, RecordedKind::Clock, 0, {}, ticks});
    });
    return true;
}

std::int64_t InputRecorder::CurrentFrame() const {
    // The observer runs inside the input phase, after the clock has counted the frame.
    return static_cast<std::int64_t>(engine_->Time().FrameCount()) - 1;
}

void InputRecorder::Write(const RecordedEvent& event) {
    out_ << FormatRecordedEvent(event) << '\n';
    out_.flush();
}

bool InputRecorder::Finish(std::int64_t framesRun, std::string* error) {
    if (!out_.is_open()) {
        if (error) *error = "hookfall: the recording was not started";
        return false;
    }
    Detach();
    out_ << FormatEndLine(framesRun) << '\n';
    out_.flush();
    bool written = static_cast<bool>(out_);
    out_.close();
    if (out_.fail()) written = false;
    if (!written && error)
        *error = PrintableLine("hookfall: could not write the whole recording to " + path_);
    return written;
}

void InputRecorder::Detach() {
    if (!engine_) return;
    if (auto* input = engine_->FindService<engine::InputService>()) input->SetObserver({});
    if (auto* clock = engine_->FindService<engine::WallClockService>()) clock->StopRecording();
    if (auto* ads = engine_->FindService<engine::AdService>()) ads->SetTapObserver({});
    engine_ = nullptr;
}

}  // namespace host
