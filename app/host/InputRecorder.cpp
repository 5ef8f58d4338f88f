/*
 * Writes a run's input to a text file as it happens: a header, one line per event, then an end
 * line. Start opens the file and hangs callbacks on the engine's input, ad and wall clock
 * services; these turn what they are told into RecordedEvents and pass them to Write. Finish
 * unhooks them and closes the file. The callbacks hold this object's address, so Detach must run
 * before it goes away.
 */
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
    // A second Start drops the old callbacks first, so none can write into the new file before its
    // header.
    Detach();
    out_.Close();
    writeError_.clear();
    path_ = path;
    std::string why;
    if (!out_.Open(path, engine::platform::OutputFile::Mode::Replace, &why) ||
        !out_.Write(FormatRecordingHeader(seed, engine.Host().canQuit, firstScene) + "\n", &why)) {
        if (error) *error = PrintableLine("hookfall: cannot write the recording file " + path + ": " + why);
        out_.Close();
        return false;
    }
    // Set only once the header is written: after a failed Start, Detach has nothing to undo. The
    // callbacks below need it for CurrentFrame.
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
    // The clock service passes its own frame number, so CurrentFrame is not used here.
    engine.Service<engine::WallClockService>().StartRecording([this](std::int64_t frame, std::int64_t ticks) {
        Write({frame, RecordedKind::Clock, 0, {}, ticks});
    });
    return true;
}

// Frames count from 0: during the first one FrameCount() is 1, so its events get 0.
std::int64_t InputRecorder::CurrentFrame() const {
    // The observer runs inside the input phase, after the clock has counted the frame.
    return static_cast<std::int64_t>(engine_->Time().FrameCount()) - 1;
}

// The first failure sticks: later events are dropped, and Finish reports that error.
void InputRecorder::Write(const RecordedEvent& event) {
    // One write per line, so a run that crashes still leaves the events that led there.
    if (writeError_.empty()) out_.Write(FormatRecordedEvent(event) + "\n", &writeError_);
}

bool InputRecorder::Finish(std::int64_t framesRun, std::string* error) {
    if (!out_.IsOpen()) {
        if (error) *error = "hookfall: the recording was not started";
        return false;
    }
    // Unhooked first, so no event line can follow the end line.
    Detach();
    if (writeError_.empty()) out_.Write(FormatEndLine(framesRun) + "\n", &writeError_);
    std::string closeError;
    // Close runs even after a failed write, but its error never replaces an earlier one.
    if (!out_.Close(&closeError) && writeError_.empty()) writeError_ = closeError;
    if (!writeError_.empty() && error)
        *error =
            PrintableLine("hookfall: could not write the whole recording to " + path_ + ": " + writeError_);
    return writeError_.empty();
}

// Harmless to repeat, as engine_ is null afterwards. While it is set, the engine must still be
// alive.
void InputRecorder::Detach() {
    if (!engine_) return;
    if (auto* input = engine_->FindService<engine::InputService>()) input->SetObserver({});
    if (auto* clock = engine_->FindService<engine::WallClockService>()) clock->StopRecording();
    if (auto* ads = engine_->FindService<engine::AdService>()) ads->SetTapObserver({});
    engine_ = nullptr;
}

}  // namespace host
