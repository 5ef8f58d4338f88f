/*
 * Converts input recordings to text and back, records a run's input to a file and feeds a
 * recording to an engine. FormatRecording and ParseRecording are two sides of one line format; the
 * parser spells the kind words itself, so a change on one side needs its match on the other.
 * InputRecorder::Start hooks observers into the engine's services, whose events are stamped with a
 * frame and flushed by Write until Finish detaches and adds the end line. InputReplayer walks the
 * parsed events with the index next_, and QueueDue runs before a frame so that due events reach
 * the services in file order.
 */
#include "app/host/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "app/host/PrintableLine.h"
#include "app/host/RunLimits.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/data/FloatChars.h"
#include "engine/data/Format.h"
#include "engine/input/InputService.h"
#include "engine/platform/Files.h"
#include "engine/services/WallClockService.h"

namespace host {

namespace {

constexpr std::string_view kMagic = "hookfall-input";
constexpr std::string_view kAnyLine =
    "expected 'frame N down|move|up ID X Y', 'frame N back', 'frame N ad close|open|banner ID' or "
    "'frame N end'";
constexpr std::string_view kKeyLine = "expected 'frame N key down|up KEY' with a key such as left or f";
constexpr std::string_view kAdLine =
    "expected 'frame N ad close', 'frame N ad open' or 'frame N ad banner ID'";
constexpr std::string_view kPointerLine = "expected 'frame N down|move|up ID X Y'";

// A word may hold a space, as "ad close" does: Words splits it again, so ParseRecording sees two
// words there. A new kind needs its word here and a matching branch in the parser.
const char* KindWord(RecordedKind kind) {
    switch (kind) {
        case RecordedKind::Down:
            return "down";
        case RecordedKind::Move:
            return "move";
        case RecordedKind::Up:
            return "up";
        case RecordedKind::Back:
            return "back";
        case RecordedKind::Clock:
            return "clock";
        case RecordedKind::AdClose:
            return "ad close";
        case RecordedKind::AdOpen:
            return "ad open";
        case RecordedKind::AdBanner:
            return "ad banner";
        case RecordedKind::KeyDown:
            return "key down";
        case RecordedKind::KeyUp:
            return "key up";
    }
    // The enumerators all return above, so this serves a value outside them.
    return "back";
}

// Splits at runs of spaces and tabs, so a blank line gives no words at all. The views point into
// the text behind line and are valid only while that text lives.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Whole-word numbers only: "12x", "+3" and "" are refused.
template <class T>
std::optional<T> ParseNumber(std::string_view word) {
    T value{};
    const char* first = word.data();
    const char* last = first + word.size();
    std::from_chars_result read{};
    // Floats take the engine's reader, the counterpart of the FormatFloat used for writing. For
    // integers std::from_chars reports a value that does not fit as an error, so it is refused
    // rather than wrapped.
    if constexpr (std::is_same_v<T, float>)
        read = engine::FloatFromChars(first, last, value);
    else
        read = std::from_chars(first, last, value);
    const auto [end, ec] = read;
    // Reading must use up the word: for "12x" it stops at the x, before the word's end.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // Should the reader take words such as inf or nan, they are refused here, so a parsed
        // coordinate is finite.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Tells a number too large for its type from a word that is no number, which decides the message
// ParseRecording gives. One leading minus is allowed, but "-" alone does not count.
bool IsWholeNumberText(std::string_view word) {
    if (!word.empty() && word.front() == '-') word.remove_prefix(1);
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Lines count from 1. The whole message goes through PrintableLine because what may quote words of
// the file, such as its version or a frame number.
std::string LineError(std::string_view fileName, std::size_t line, std::string_view what) {
    return PrintableLine("hookfall: " + std::string(fileName) + " line " + std::to_string(line) + ": " +
                         std::string(what));
}

}  // namespace

// The end line holds a count while an event holds an index from 0, hence the + 1: a last event at
// frame 135 needs 136 frames. With neither, the length is 0.
std::int64_t Recording::Length() const {
    if (endFrame) return *endFrame;
    return events.empty() ? 0 : events.back().frame + 1;
}

// Gives four words, or five with noquit: the two sizes ParseRecording accepts for a header.
std::string FormatRecordingHeader(std::uint64_t seed, bool hostCanQuit) {
    return std::string(kMagic) + " " + std::to_string(kRecordingFormatVersion) + " seed " +
           std::to_string(seed) + (hostCanQuit ? "" : " noquit");
}

// A kind writes just the fields it uses, and ParseRecording checks the resulting number of words:
// six for a pointer event, five for a key or a banner, four for a clock reading. Back, ad close
// and ad open end after the kind.
std::string FormatRecordedEvent(const RecordedEvent& event) {
    std::string line = "frame " + std::to_string(event.frame) + " " + KindWord(event.kind);
    if (event.kind == RecordedKind::Clock) return line + " " + std::to_string(event.ticks);
    if (event.kind == RecordedKind::AdBanner) return line + " " + std::to_string(event.banner);
    if (event.kind == RecordedKind::KeyDown || event.kind == RecordedKind::KeyUp)
        return line.append(1, ' ').append(engine::KeyName(event.key));
    if (event.kind == RecordedKind::Down || event.kind == RecordedKind::Move ||
        event.kind == RecordedKind::Up)
        line.append(1, ' ')
            .append(std::to_string(event.id))
            .append(1, ' ')
            .append(engine::FormatFloat(event.world.x))
            .append(1, ' ')
            .append(engine::FormatFloat(event.world.y));
    return line;
}

std::string FormatEndLine(std::int64_t frames) {
    return "frame " + std::to_string(frames) + " end";
}

std::string FormatRecording(const Recording& recording) {
    std::string text = FormatRecordingHeader(recording.seed, recording.hostCanQuit) + "\n";
    for (const RecordedEvent& event : recording.events) text += FormatRecordedEvent(event) + "\n";
    // A recording that did not end cleanly gets no end line, so reading the text back leaves
    // endFrame unset as well.
    if (recording.endFrame) text += FormatEndLine(*recording.endFrame) + "\n";
    return text;
}

// Goes line by line and stops at the first bad one. Events collect in a local Recording that is
// moved into the result after the last line has passed, so a caller gets a whole recording or an
// error, never a part. The header must be the very first line: blank lines and comments are
// skipped only after it.
RecordingReadResult ParseRecording(std::string_view text, std::string_view fileName) {
    RecordingReadResult result;
    Recording recording;
    bool haveHeader = false;
    std::size_t endLine = 0;  // line of the end marker, once seen
    std::int64_t lastFrame = 0;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size() || (!haveHeader && lineNumber == 0)) {
        ++lineNumber;
        std::size_t newline = text.find('\n', at);
        std::string_view line =
            text.substr(at, newline == std::string_view::npos ? text.size() - at : newline - at);
        // A last line without a newline is still read; at then equals the text's size and ends the
        // loop.
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        // Accepts files with CRLF line ends. Words does not split at '\r', which would otherwise
        // stick to the last word and spoil its match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        auto fail = [&](std::string_view what) {
            result.error = LineError(fileName, lineNumber, what);
            return result;
        };

        if (!haveHeader) {
            const std::string expected = "expected the header '" + std::string(kMagic) + " " +
                                         std::to_string(kRecordingFormatVersion) + " seed N'";
            const bool noQuit = words.size() == 5 && words[4] == "noquit";
            // The size is tested first because words may be empty here. A fifth word other than
            // noquit leaves noQuit false, so it fails this test too.
            if ((words.size() != 4 && !noQuit) || words[0] != kMagic || words[2] != "seed")
                return fail(expected);
            auto version = ParseNumber<int>(words[1]);
            if (!version) return fail(expected);
            // A well-formed header of another version gets its own message, naming the version
            // found and the one supported.
            if (*version != kRecordingFormatVersion)
                return fail("recording format version " + std::string(words[1]) +
                            " is not supported (this build reads version " +
                            std::to_string(kRecordingFormatVersion) + ")");
            auto seed = ParseNumber<std::uint64_t>(words[3]);
            if (!seed) return fail(expected);
            recording.seed = *seed;
            recording.hostCanQuit = !noQuit;
            haveHeader = true;
            continue;
        }
        // The '#' must start the line's first word, so an indented comment is skipped too. A
        // comment after an event is not: its words would count as extra fields and the line would
        // be refused.
        if (words.empty() || words[0].front() == '#') continue;
        // Line numbers start at 1, so 0 means no end line yet. Blank lines and comments may still
        // follow it, being skipped above.
        if (endLine != 0)
            return fail("nothing may follow the end line (line " + std::to_string(endLine) + ")");

        if (words.size() < 3 || words[0] != "frame") return fail(kAnyLine);
        auto frame = ParseNumber<std::int64_t>(words[1]);
        // For 99999999999999999999 ParseNumber gives nothing, though the word is a number. Setting
        // -1 leads to the range message below, which quotes the word as written, instead of the
        // general one about the line's form.
        if (!frame && IsWholeNumberText(words[1])) frame = -1;  // beyond 64 bits: out of range too
        if (!frame) return fail(kAnyLine);
        if (*frame < 0 || *frame > kMaxRunFrames)
            return fail("frame " + std::string(words[1]) + " is not in the range 0 to " +
                        std::to_string(kMaxRunFrames));
        // Equal frames pass, since several events may share one. The end line goes through this
        // check as well, so it cannot name a frame before the last event. The replayer relies on
        // this order: it stops at the first event that is not yet due.
        if (*frame < lastFrame)
            return fail("frame " + std::to_string(*frame) + " comes after frame " +
                        std::to_string(lastFrame) + ": frames must not go backwards");
        lastFrame = *frame;

        const std::string_view kind = words[2];
        // A one-word spelling accepted on reading. FormatRecordedEvent writes "ad close", so such
        // a line changes its spelling when the recording is written again.
        if (kind == "adclose") {
            if (words.size() != 3) return fail("expected 'frame N adclose'");
            recording.events.push_back({*frame, RecordedKind::AdClose, 0, {}});
            continue;
        }
        if (kind == "end" || kind == "back") {
            if (words.size() != 3) return fail("expected 'frame N " + std::string(kind) + "'");
            if (kind == "end") {
                // The end line is not stored as an event: its number is how many frames ran, so
                // 600 stands for frames 0 to 599.
                recording.endFrame = *frame;
                endLine = lineNumber;
            } else {
                recording.events.push_back({*frame, RecordedKind::Back, 0, {}});
            }
            continue;
        }
        if (kind == "clock") {
            // The count is checked before words[3] is touched; a line too short or too long
            // becomes nullopt and fails like an unreadable number.
            auto ticks = words.size() == 4 ? ParseNumber<std::int64_t>(words[3]) : std::nullopt;
            if (!ticks || *ticks < 0) return fail("expected 'frame N clock TICKS'");
            recording.events.push_back({*frame, RecordedKind::Clock, 0, {}, *ticks});
            continue;
        }
        if (kind == "ad") {
            RecordedEvent event;
            event.frame = *frame;
            // With no fourth word, what is empty and matches no branch, so a bare "frame 5 ad"
            // fails with kAdLine. The branches test the word count too, which refuses extra words.
            const std::string_view what = words.size() >= 4 ? words[3] : std::string_view();
            if (what == "close" && words.size() == 4) {
                event.kind = RecordedKind::AdClose;
            } else if (what == "open" && words.size() == 4) {
                event.kind = RecordedKind::AdOpen;
            } else if (what == "banner" && words.size() == 5) {
                auto banner = ParseNumber<std::uint64_t>(words[4]);
                if (!banner) return fail(kAdLine);
                event.kind = RecordedKind::AdBanner;
                event.banner = *banner;
            } else {
                return fail(kAdLine);
            }
            recording.events.push_back(event);
            continue;
        }
        if (kind == "key") {
            RecordedEvent event;
            event.frame = *frame;
            const std::string_view what = words.size() == 5 ? words[3] : std::string_view();
            // Both words are looked up only when the line has exactly five. Key::None is refused
            // below because it is the value of an event that carries no key.
            const std::optional<engine::Key> key =
                words.size() == 5 ? engine::KeyFromName(words[4]) : std::nullopt;
            if ((what != "down" && what != "up") || !key || *key == engine::Key::None) return fail(kKeyLine);
            event.kind = what == "down" ? RecordedKind::KeyDown : RecordedKind::KeyUp;
            event.key = *key;
            recording.events.push_back(event);
            continue;
        }
        // What remains must be a pointer event. The kind is settled before the fields, so an
        // unknown word gets the general message and a known one with bad fields gets the pointer
        // message.
        RecordedEvent event;
        event.frame = *frame;
        if (kind == "down")
            event.kind = RecordedKind::Down;
        else if (kind == "move")
            event.kind = RecordedKind::Move;
        else if (kind == "up")
            event.kind = RecordedKind::Up;
        else
            return fail(kAnyLine);
        if (words.size() != 6) return fail(kPointerLine);
        auto id = ParseNumber<int>(words[3]);
        auto x = ParseNumber<float>(words[4]);
        auto y = ParseNumber<float>(words[5]);
        if (!id || !x || !y) return fail(kPointerLine);
        event.id = *id;
        event.world = {*x, *y};
        recording.events.push_back(event);
    }
    result.recording = std::move(recording);
    return result;
}

RecordingReadResult ReadRecordingFile(const std::string& path) {
    // No text can mean a missing, unreadable or oversized file. FileExists is asked only
    // afterwards, to choose the message.
    std::optional<std::string> text = engine::platform::ReadWholeFile(path, kMaxRecordingBytes);
    if (!text) {
        RecordingReadResult result;
        if (!engine::platform::FileExists(path))
            result.error = "hookfall: " + path + ": no such replay file";
        else
            result.error = "hookfall: " + path +
                           ": cannot read the replay file (unreadable, or larger than " +
                           std::to_string(kMaxRecordingBytes >> 20) + " MB)";
        return result;
    }
    return ParseRecording(*text, path);
}

// Without Finish the file has no end line, and its Length falls back to the last event.
InputRecorder::~InputRecorder() {
    Detach();
}

bool InputRecorder::Start(engine::Engine& engine, const std::string& path, std::uint64_t seed,
                          std::string* error) {
    // Starting again first drops the observers of the earlier run, then closes its file. The error
    // state is cleared because the check after the header reads it, and an old failure would count
    // against the new file.
    Detach();
    out_.close();
    out_.clear();
    path_ = path;
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    out_ << FormatRecordingHeader(seed, engine.Host().canQuit) << '\n';
    out_.flush();
    if (!out_) {
        if (error) *error = "hookfall: cannot write the recording file " + path;
        out_.close();
        return false;
    }
    // Set only once the header is written: after a failed Start there is nothing to detach. It
    // must come before the observers, since CurrentFrame reads it.
    engine_ = &engine;
    engine::InputObserver observer;
    // The observers capture this, so the recorder must stay at its address while attached; Detach
    // removes them.
    observer.pointer = [this](const engine::PointerEvent& event, engine::Vec2 world) {
        // A phase other than Down or Move is recorded as up.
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
        // Starts as a close tap and is changed for the other two kinds; only a banner tap carries
        // an id.
        RecordedEvent event{CurrentFrame(), RecordedKind::AdClose, 0, {}};
        if (tap.kind == engine::AdTapKind::Open) event.kind = RecordedKind::AdOpen;
        if (tap.kind == engine::AdTapKind::Banner) {
            event.kind = RecordedKind::AdBanner;
            event.banner = tap.bannerId;
        }
        Write(event);
    });
    // The clock service hands over the frame itself, so CurrentFrame and its - 1 are not used
    // here.
    engine.Service<engine::WallClockService>().StartRecording([this](std::int64_t frame, std::int64_t ticks) {
        Write({frame, RecordedKind::Clock, 0, {}, ticks});
    });
    return true;
}

// In the first frame the count is already 1, giving frame 0.
std::int64_t InputRecorder::CurrentFrame() const {
    // The observer runs inside the input phase, after the clock has counted the frame.
    return static_cast<std::int64_t>(engine_->Time().FrameCount()) - 1;
}

// Failures are not reported here; Finish looks at the stream's state once the end line is out.
void InputRecorder::Write(const RecordedEvent& event) {
    out_ << FormatRecordedEvent(event) << '\n';
    out_.flush();
}

bool InputRecorder::Finish(std::int64_t framesRun, std::string* error) {
    if (!out_.is_open()) {
        if (error) *error = "hookfall: the recording was not started";
        return false;
    }
    // Detaching first keeps events from landing after the end line, which ParseRecording would
    // refuse.
    Detach();
    out_ << FormatEndLine(framesRun) << '\n';
    out_.flush();
    bool written = static_cast<bool>(out_);
    out_.close();
    // Closing can fail as well, so the state is read again after it.
    if (out_.fail()) written = false;
    if (!written && error) *error = "hookfall: could not write the whole recording to " + path_;
    return written;
}

// Uses FindService so that a service the engine lacks is skipped. Clearing engine_ makes a second
// call do nothing, as when the destructor runs after Finish.
void InputRecorder::Detach() {
    if (!engine_) return;
    if (auto* input = engine_->FindService<engine::InputService>()) input->SetObserver({});
    if (auto* clock = engine_->FindService<engine::WallClockService>()) clock->StopRecording();
    if (auto* ads = engine_->FindService<engine::AdService>()) ads->SetTapObserver({});
    engine_ = nullptr;
}

// Runs once, whether called directly before the first scene or by the first QueueDue.
void InputReplayer::Prepare(engine::Engine& engine) {
    if (prepared_) return;
    prepared_ = true;
    engine.Host().canQuit = recording_.hostCanQuit;
    // A recording made before the clock was recorded replays on the device's clock.
    const auto& events = recording_.events;
    if (std::none_of(events.begin(), events.end(),
                     [](const RecordedEvent& e) { return e.kind == RecordedKind::Clock; }))
        return;
    engine.Service<engine::WallClockService>().StartReplay();
    // The anchors taken before the first frame hold for what the first scene reads as it is built.
    const auto frame = static_cast<std::int64_t>(engine.Time().FrameCount());
    // Takes only the clock readings at the head of the list and stops at the first other event,
    // even one of the same frame, so file order holds. Advancing next_ keeps QueueDue from feeding
    // them twice.
    for (; next_ < events.size() && events[next_].frame <= frame && events[next_].kind == RecordedKind::Clock;
         ++next_)
        engine.Service<engine::WallClockService>().Anchor(events[next_].ticks);
    engine.Service<engine::WallClockService>().ApplyPendingAnchor();
}

// Called before the frame runs, so the count equals the index of the coming frame: 0 before the
// first. The recorder reads it during the frame and subtracts 1, which gives the same number.
// Events of earlier frames still waiting are fed now as well.
void InputReplayer::QueueDue(engine::Engine& engine) {
    Prepare(engine);
    const auto frame = static_cast<std::int64_t>(engine.Time().FrameCount());
    auto& input = engine.Service<engine::InputService>();
    for (; next_ < recording_.events.size() && recording_.events[next_].frame <= frame; ++next_) {
        const RecordedEvent& event = recording_.events[next_];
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
            case RecordedKind::KeyDown:
                input.KeyDown(event.key);
                break;
            case RecordedKind::KeyUp:
                input.KeyUp(event.key);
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
}

}  // namespace host
