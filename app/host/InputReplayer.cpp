/*
 * Replays a recording into an engine, from memory or from a file read as the frames come. Open
 * reads the file through once to check it, noting its event count, a digest and whether it has an
 * end line, then rewinds. Prepare and QueueDue take events from the front of ahead_, which
 * ReadAhead refills one at a time from the stream. When the stream ends, the second pass is
 * compared with the first, and a difference is kept in failure_. Prepare has to come before the
 * first scene is built if that scene reads the clock.
 */
#include "app/host/InputReplayer.h"

#include <algorithm>

#include "app/host/PrintableLine.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/services/WallClockService.h"

namespace host {

namespace {

// Both passes start from this value; their digests can be compared only because of that.
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;

// FNV-1a over each event as the format writes it: the replaying pass must read the very events
// the checking pass read.
std::uint64_t AddToDigest(std::uint64_t digest, const RecordedEvent& event) {
    for (const char c : FormatRecordedEvent(event) + "\n") {
        // Where char is signed, a byte above 127 would extend its sign into the upper bits; the
        // cast keeps it to eight bits.
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    return digest;
}

}  // namespace

// Moving the elements leaves the vector's size and the frame numbers in place, so
// recording.Length() still works afterwards. Members initialise in the order they are declared, so
// ahead_ must be declared before hasClock_, which scans it.
InputReplayer::InputReplayer(Recording recording)
    : ahead_(std::make_move_iterator(recording.events.begin()),
             std::make_move_iterator(recording.events.end())),
      seed_(recording.seed),
      length_(recording.Length()),
      hostCanQuit_(recording.hostCanQuit),
      firstScene_(recording.firstScene),
      hasClock_(std::any_of(ahead_.begin(), ahead_.end(),
                            [](const RecordedEvent& e) { return e.kind == RecordedKind::Clock; })) {}
InputReplayer::InputReplayer(InputReplayer&&) noexcept = default;
InputReplayer& InputReplayer::operator=(InputReplayer&&) noexcept = default;
InputReplayer::~InputReplayer() = default;

// On any failure the result carries an error and no replayer.
InputReplayer::OpenResult InputReplayer::Open(const std::string& path) {
    OpenResult result;
    InputReplayer replayer;
    replayer.checkedDigest_ = kDigestStart;
    replayer.stream_ = std::make_unique<RecordingStream>(path);
    RecordingStream& stream = *replayer.stream_;
    if (!stream.Open(result.error)) return result;
    // The checking pass: a bad line stops the run before anything starts.
    std::optional<std::int64_t> lastEventFrame;
    for (;;) {
        const RecordingStream::Next next = stream.Read();
        if (next == RecordingStream::Next::Error) {
            result.error = stream.Error();
            return result;
        }
        if (next == RecordingStream::Next::End) break;
        // Only the count and the digest are kept, not the event, so memory does not grow with the
        // file.
        ++replayer.checkedEvents_;
        replayer.checkedDigest_ = AddToDigest(replayer.checkedDigest_, stream.Event());
        lastEventFrame = stream.Event().frame;
        if (stream.Event().kind == RecordedKind::Clock) replayer.hasClock_ = true;
    }
    replayer.checkedEndLine_ = stream.EndFrame().has_value();
    replayer.readDigest_ = kDigestStart;
    replayer.seed_ = stream.Seed();
    replayer.hostCanQuit_ = stream.HostCanQuit();
    replayer.firstScene_ = stream.FirstScene();
    // The end line's count wins; otherwise it is the last event's frame plus one, so 135 gives
    // 136, and 0 for a file without events.
    replayer.length_ = stream.EndFrame() ? *stream.EndFrame() : lastEventFrame ? *lastEventFrame + 1 : 0;
    if (!stream.Rewind()) {
        result.error = PrintableLine("hookfall: " + path + ": cannot read the replay file again");
        return result;
    }
    // No engine exists here to log to, hence nullptr; a failure found now is still kept in
    // failure_.
    replayer.ReadAhead(nullptr);
    result.replayer.emplace(std::move(replayer));
    return result;
}

// Does nothing for a replayer in memory, after the stream has finished, or while an event still
// waits. So a file has at most one event in ahead_, and callers may call this freely.
void InputReplayer::ReadAhead(engine::Engine* engine) {
    if (!stream_ || streamFinished_ || !ahead_.empty()) return;
    RecordingStream& stream = *stream_;
    const RecordingStream::Next next = stream.Read();
    if (next == RecordingStream::Next::Event) {
        ++readEvents_;
        readDigest_ = AddToDigest(readDigest_, stream.Event());
        ahead_.push_back(stream.Event());
        return;
    }
    // Set for an error as well as for the end, so the stream is not read again and the checks
    // below run once.
    streamFinished_ = true;
    // Checked when it was opened: a file changed since then feeds nothing more, and the run
    // does not count as the recorded one.
    if (next == RecordingStream::Next::Error) {
        if (engine)
            engine->Logger().Warning(PrintableLine(
                "Replay: " + stream.Path() + " changed while it was replayed; the rest of it is not fed (" +
                stream.Error() + ")"));
        // The parser's line names the program and the file already: only where and what.
        std::string what = stream.Error();
        // rfind from position 0 tests whether the text starts with named.
        if (const std::string named = "hookfall: " + stream.Path() + " "; what.rfind(named, 0) == 0)
            what.erase(0, named.size());
        failure_ = PrintableLine("hookfall: the replay file " + stream.Path() + " changed while it played (" +
                                 what + ")");
        return;
    }
    const bool endLineGone = checkedEndLine_ && !stream.EndFrame();
    // Fewer events than checked means cut short: 3 read of 5. So does a missing end line when the
    // events themselves all match. More events, a different digest, or a lost end line with other
    // events count as changed instead.
    if (readEvents_ < checkedEvents_ ||
        (endLineGone && readEvents_ == checkedEvents_ && readDigest_ == checkedDigest_)) {
        failure_ =
            PrintableLine("hookfall: the replay file " + stream.Path() + " was cut short while it played (" +
                          std::to_string(readEvents_) + " of its " + std::to_string(checkedEvents_) +
                          " events read" + (endLineGone ? ", its end line gone" : "") + ")");
    } else if (readEvents_ != checkedEvents_ || readDigest_ != checkedDigest_ || endLineGone) {
        failure_ = PrintableLine("hookfall: the replay file " + stream.Path() +
                                 " changed while it played (its events are not the ones checked)");
    }
    // Both messages above start with "hookfall: ", which the log line leaves out. The error branch
    // has logged its own warning and returned.
    if (!failure_.empty() && engine)
        engine->Logger().Warning(failure_.substr(std::string("hookfall: ").size()));
}

void InputReplayer::Prepare(engine::Engine& engine) {
    if (prepared_) return;
    prepared_ = true;
    engine.Host().canQuit = hostCanQuit_;
    // A recording made before the clock was recorded replays on the device's clock.
    if (!hasClock_) return;
    auto& clock = engine.Service<engine::WallClockService>();
    clock.StartReplay();
    // The anchors taken before the first frame hold for what the first scene reads as it is built.
    const auto frame = static_cast<std::int64_t>(engine.Time().FrameCount());
    // Stops at the first event that is not a clock reading, even within the same frame, so that
    // file order holds; QueueDue takes over from there.
    for (ReadAhead(&engine);
         !ahead_.empty() && ahead_.front().frame <= frame && ahead_.front().kind == RecordedKind::Clock;
         ReadAhead(&engine)) {
        clock.Anchor(ahead_.front().ticks);
        ahead_.pop_front();
    }
    clock.ApplyPendingAnchor();
}

// An event whose frame has already passed is fed at once. The event is popped only after Feed,
// which holds a reference to it, and ReadAhead can then fetch the next.
void InputReplayer::QueueDue(engine::Engine& engine) {
    Prepare(engine);
    const auto frame = static_cast<std::int64_t>(engine.Time().FrameCount());
    for (ReadAhead(&engine); !ahead_.empty() && ahead_.front().frame <= frame; ReadAhead(&engine)) {
        Feed(engine, ahead_.front());
        ahead_.pop_front();
    }
}

// Adds to the services' input without running a frame. A new RecordedKind needs a case here, or
// its events are dropped silently.
void InputReplayer::Feed(engine::Engine& engine, const RecordedEvent& event) {
    auto& input = engine.Service<engine::InputService>();
    switch (event.kind) {
        case RecordedKind::Down:
            input.PointerDownWorld(event.id, event.world);
            break;
        case RecordedKind::Move:
            input.PointerMoveWorld(event.id, event.world);
            break;
        case RecordedKind::Up:
            input.PointerUpWorld(event.id, event.world);
            break;
        case RecordedKind::Back:
            input.BackKey();
            break;
        // A key line acts as that key does in the window: through the engine's keyboard path.
        case RecordedKind::KeyDown:
            input.KeyboardDown(event.key);
            break;
        case RecordedKind::KeyUp:
            input.KeyboardUp(event.key);
            break;
        case RecordedKind::Clock:
            engine.Service<engine::WallClockService>().Anchor(event.ticks);
            break;
        case RecordedKind::AdClose:
            engine.Service<engine::AdService>().QueueTap({engine::AdTapKind::Close});
            break;
        case RecordedKind::AdOpen:
            engine.Service<engine::AdService>().QueueTap({engine::AdTapKind::Open});
            break;
        case RecordedKind::AdBanner:
            engine.Service<engine::AdService>().QueueTap({engine::AdTapKind::Banner, event.banner});
            break;
    }
}

}  // namespace host
