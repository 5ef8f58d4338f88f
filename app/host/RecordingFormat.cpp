/*
 * Writes recordings of a run as text and reads them back with every line checked. A recording is a
 * header, then event lines in frame order, then an optional end line. RecordingParser holds the
 * rules and all state between lines, and reports one outcome per line. ParseRecording and
 * ReadRecordingFile feed it from memory or from a file and gather the events through
 * CollectRecording, while RecordingStream hands out one event per Read and can rewind for another
 * pass. Header values are known once the first line has passed, the end frame only after the end
 * line.
 */
#include "app/host/RecordingFormat.h"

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
#include "engine/data/Words.h"
#include "engine/input/InputService.h"
#include "engine/platform/Files.h"
#include "engine/platform/LineReader.h"
#include "engine/platform/WallClock.h"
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

// These words go into the file, so they must stay the ones that the parser accepts after the frame
// number. A kind of two words, such as "ad close", is read back as two separate words.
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
    return "back";
}

// Tells whether the text has the form of a whole number, whatever its size, so that a number too
// large for its type can be told from a word that is no number. A lone "-" is refused, as nothing
// is left after the sign.
bool IsWholeNumberText(std::string_view word) {
    if (!word.empty() && word.front() == '-') word.remove_prefix(1);
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string LineError(std::string_view fileName, std::size_t line, std::string_view what) {
    return PrintableLine("hookfall: " + std::string(fileName) + " line " + std::to_string(line) + ": " +
                         std::string(what));
}

}  // namespace

// Frames count from 0, so a last event in frame 41 needs 42 frames. The parser refuses frames that
// go backwards, which makes the last event the one with the highest frame.
std::int64_t Recording::Length() const {
    if (endFrame) return *endFrame;
    return events.empty() ? 0 : events.back().frame + 1;
}

// The optional parts must keep this order, because ParseHeader looks for the scene before noquit.
// Seed 7, scene 2 and a host that cannot quit end the line with "seed 7 scene 2 noquit".
std::string FormatRecordingHeader(std::uint64_t seed, bool hostCanQuit, std::string_view firstScene) {
    return std::string(kMagic) + " " + std::to_string(kRecordingFormatVersion) + " seed " +
           std::to_string(seed) + (firstScene.empty() ? "" : " scene " + std::string(firstScene)) +
           (hostCanQuit ? "" : " noquit");
}

// Kinds that carry a value add it after the kind word: banner 7 in frame 30 gives "frame 30 ad
// banner 7". Back, AdClose and AdOpen pass all the tests and leave the line as it is.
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

// The number is a count of frames, not the last frame run: a run of frames 0 to 99 ends with
// "frame 100 end".
std::string FormatEndLine(std::int64_t frames) {
    return "frame " + std::to_string(frames) + " end";
}

std::string FormatRecording(const Recording& recording) {
    std::string text =
        FormatRecordingHeader(recording.seed, recording.hostCanQuit, recording.firstScene) + "\n";
    for (const RecordedEvent& event : recording.events) text += FormatRecordedEvent(event) + "\n";
    if (recording.endFrame) text += FormatEndLine(*recording.endFrame) + "\n";
    return text;
}

namespace {

// Reads a recording one line at a time, keeping only what the next line needs to be checked
// (the header seen, the last frame, where the end line was), so a file of any length is read
// in the memory of one line.
class RecordingParser {
public:
    // Skip means that the line was accepted but holds no event: the header, a blank line, a
    // comment or the end line. End comes from Finish alone, never from Parse.
    enum class Outcome { Skip, Event, End /* of the file, cleanly */, Error };

    explicit RecordingParser(std::string_view fileName) : fileName_(fileName) {}

    // The header test comes before the one for blank lines and comments, so the very first line
    // has to be the header.
    Outcome Parse(std::string_view line) {
        // Counted before any check, so that errors name lines from 1 and endLine_ can use 0 for
        // "not seen".
        ++lineNumber_;
        // A file with Windows line ends leaves this byte behind, and it must not become part of
        // the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = engine::SplitWords(line);
        if (!haveHeader_) return ParseHeader(words);
        if (words.empty() || words[0].front() == '#') return Outcome::Skip;
        if (endLine_ != 0)
            return Fail("nothing may follow the end line (line " + std::to_string(endLine_) + ")");
        // Success also promises at least three words, so words[2] can be read below without
        // another check, and leaves this line's frame in lastFrame_.
        if (ParseFrame(words) == Outcome::Error) return Outcome::Error;
        // Starts from a blank event, so that no id, key or position of an earlier line is carried
        // into this one.
        event_ = RecordedEvent{};
        event_.frame = lastFrame_;
        const std::string_view kind = words[2];
        if (kind == "end") return ParseEnd(words);
        return Noted(ParseEvent(words, kind));
    }
    // A line too long to be one of ours, or a read that failed.
    Outcome FailLine(std::string_view what) {
        // Such a line never went through Parse, so it is counted here to keep the number in the
        // message right.
        ++lineNumber_;
        return Fail(what);
    }
    // A file that ends before its header (an empty one) is missing its header.
    Outcome Finish() { return haveHeader_ ? Outcome::End : FailLine(ExpectedHeader()); }

    // The next event line overwrites this object, so a caller that keeps the event must copy it
    // first.
    const RecordedEvent& Event() const { return event_; }
    std::uint64_t Seed() const { return seed_; }
    bool HostCanQuit() const { return hostCanQuit_; }
    const std::string& FirstScene() const { return firstScene_; }
    std::optional<std::int64_t> EndFrame() const { return endFrame_; }
    const std::string& Error() const { return error_; }

private:
    // Returns Error so that a check can store its message and leave in one statement.
    Outcome Fail(std::string_view what) {
        error_ = LineError(fileName_, lineNumber_, what);
        return Outcome::Error;
    }
    static std::string ExpectedHeader() {
        return "expected the header '" + std::string(kMagic) + " " + std::to_string(kRecordingFormatVersion) +
               " seed N'";
    }

    // The members are set only at the end, after every check, so a refused header leaves the
    // defaults in place.
    Outcome ParseHeader(const std::vector<std::string_view>& words) {
        if (words.size() < 4 || words[0] != kMagic || words[2] != "seed") return Fail(ExpectedHeader());
        std::size_t next = 4;
        std::string_view scene;
        // Needs a word after "scene". A header that ends in "scene" is not taken here, and the
        // test for leftover words refuses it.
        if (next + 1 < words.size() && words[next] == "scene") {
            scene = words[next + 1];
            // Nine digits at most keep the index, up to 999999999, within a 32-bit int. The sign
            // is tested separately because IsWholeNumberText lets a minus through.
            if (!IsWholeNumberText(scene) || scene.front() == '-' || scene.size() > 9)
                return Fail("expected 'scene N' with the index of the scene the run started in");
            next += 2;
        }
        const bool noQuit = next < words.size() && words[next] == "noquit";
        if (noQuit) ++next;
        // Whatever was not consumed is an error, including a scene written after noquit.
        if (next != words.size()) return Fail(ExpectedHeader());
        auto version = engine::WholeNumber<int>(words[1]);
        if (!version) return Fail(ExpectedHeader());
        if (*version != kRecordingFormatVersion)
            return Fail("recording format version " + std::string(words[1]) +
                        " is not supported (this build reads version " +
                        std::to_string(kRecordingFormatVersion) + ")");
        auto seed = engine::WholeNumber<std::uint64_t>(words[3]);
        if (!seed) return Fail(ExpectedHeader());
        seed_ = *seed;
        firstScene_ = std::string(scene);
        hostCanQuit_ = !noQuit;
        haveHeader_ = true;
        return Outcome::Skip;
    }

    // "frame N ...": N in range and never going backwards.
    Outcome ParseFrame(const std::vector<std::string_view>& words) {
        if (words.size() < 3 || words[0] != "frame") return Fail(kAnyLine);
        auto frame = engine::WholeNumber<std::int64_t>(words[1]);
        if (!frame && IsWholeNumberText(words[1])) frame = -1;  // beyond 64 bits: out of range too
        if (!frame) return Fail(kAnyLine);
        if (*frame < 0 || *frame > kMaxRunFrames)
            return Fail("frame " + std::string(words[1]) + " is not in the range 0 to " +
                        std::to_string(kMaxRunFrames));
        // An equal frame is allowed, since several events can fall in one frame.
        if (*frame < lastFrame_)
            return Fail("frame " + std::to_string(*frame) + " comes after frame " +
                        std::to_string(lastFrame_) + ": frames must not go backwards");
        lastFrame_ = *frame;
        return Outcome::Skip;
    }

    // Any word not matched here goes on to ParsePointer, which also gives the message for an
    // unknown kind.
    Outcome ParseEvent(const std::vector<std::string_view>& words, std::string_view kind) {
        if (kind == "back" || kind == "adclose") return ParseBare(words, kind);
        if (kind == "clock") return ParseClock(words);
        if (kind == "ad") return ParseAd(words);
        if (kind == "key") return ParseKey(words);
        return ParsePointer(words);
    }

    // Where the last event that a replay feeds in a frame stands. The wall clock's readings at
    // frame 0 are handed over before the first frame, so even a run of no frames feeds them.
    Outcome Noted(Outcome outcome) {
        // So "frame 0 clock 5" followed by "frame 0 end" is accepted, while "frame 0 back"
        // followed by "frame 0 end" is refused by ParseEnd.
        if (outcome == Outcome::Event && !(event_.kind == RecordedKind::Clock && event_.frame == 0)) {
            lastFedFrame_ = event_.frame;
            lastFedLine_ = lineNumber_;
        }
        return outcome;
    }

    // With the last fed event in frame 99, "frame 100 end" passes, but "frame 99 end" fails
    // because 99 is not below 99.
    Outcome ParseEnd(const std::vector<std::string_view>& words) {
        if (words.size() != 3) return Fail("expected 'frame N end'");
        // A replay runs frames 0 to N-1: an event of frame N would never be fed.
        if (lastFedFrame_ && *lastFedFrame_ >= lastFrame_)
            return Fail("the run ends before frame " + std::to_string(lastFrame_) +
                        ", so the event on line " + std::to_string(lastFedLine_) +
                        " would never be fed: events come before the end frame");
        endFrame_ = lastFrame_;
        // A non-zero value also tells Parse to refuse any further line that is not blank or a
        // comment.
        endLine_ = lineNumber_;
        return Outcome::Skip;  // only blank lines and comments may follow
    }

    // Accepts the single word "adclose" as the same event as "ad close". FormatRecordedEvent
    // writes only the two-word form.
    Outcome ParseBare(const std::vector<std::string_view>& words, std::string_view kind) {
        if (words.size() != 3) return Fail("expected 'frame N " + std::string(kind) + "'");
        event_.kind = kind == "back" ? RecordedKind::Back : RecordedKind::AdClose;
        return Outcome::Event;
    }

    Outcome ParseClock(const std::vector<std::string_view>& words) {
        // A wrong number of words also leaves ticks empty, so one test covers both a missing
        // reading and one that is no number.
        auto ticks = words.size() == 4 ? engine::WholeNumber<std::int64_t>(words[3]) : std::nullopt;
        if (!ticks) return Fail("expected 'frame N clock TICKS'");
        // The clock's own range (the years 1 to 9999): nothing a real clock recorded lies beyond.
        if (*ticks < 0 || *ticks > engine::kMaxTicks)
            return Fail("the clock reading " + std::string(words[3]) + " is not in the range 0 to " +
                        std::to_string(engine::kMaxTicks));
        event_.kind = RecordedKind::Clock;
        event_.ticks = *ticks;
        return Outcome::Event;
    }

    // Each form checks its exact word count, so "frame 5 ad" and "frame 5 ad close 3" both end in
    // the same message.
    Outcome ParseAd(const std::vector<std::string_view>& words) {
        const std::string_view what = words.size() >= 4 ? words[3] : std::string_view();
        if (what == "close" && words.size() == 4) {
            event_.kind = RecordedKind::AdClose;
        } else if (what == "open" && words.size() == 4) {
            event_.kind = RecordedKind::AdOpen;
        } else if (what == "banner" && words.size() == 5) {
            auto banner = engine::WholeNumber<std::uint64_t>(words[4]);
            if (!banner) return Fail(kAdLine);
            event_.kind = RecordedKind::AdBanner;
            event_.banner = *banner;
        } else {
            return Fail(kAdLine);
        }
        return Outcome::Event;
    }

    // With a word count other than five, what and key both stay empty and the line is refused
    // without reading past the end of words.
    Outcome ParseKey(const std::vector<std::string_view>& words) {
        const std::string_view what = words.size() == 5 ? words[3] : std::string_view();
        const std::optional<engine::Key> key =
            words.size() == 5 ? engine::KeyFromName(words[4]) : std::nullopt;
        if ((what != "down" && what != "up") || !key || *key == engine::Key::None) return Fail(kKeyLine);
        event_.kind = what == "down" ? RecordedKind::KeyDown : RecordedKind::KeyUp;
        event_.key = *key;
        return Outcome::Event;
    }

    // The kind is settled before the count, so an unknown word gets the general message, while a
    // known one with missing numbers gets the pointer form.
    Outcome ParsePointer(const std::vector<std::string_view>& words) {
        const std::string_view kind = words[2];
        if (kind == "down")
            event_.kind = RecordedKind::Down;
        else if (kind == "move")
            event_.kind = RecordedKind::Move;
        else if (kind == "up")
            event_.kind = RecordedKind::Up;
        else
            return Fail(kAnyLine);
        if (words.size() != 6) return Fail(kPointerLine);
        auto id = engine::WholeNumber<int>(words[3]);
        auto x = engine::WholeNumber<float>(words[4]);
        auto y = engine::WholeNumber<float>(words[5]);
        if (!id || !x || !y) return Fail(kPointerLine);
        event_.id = *id;
        event_.world = {*x, *y};
        return Outcome::Event;
    }

    std::string fileName_;
    std::size_t lineNumber_ = 0;
    bool haveHeader_ = false;
    std::size_t endLine_ = 0;  // line of the end marker, once seen
    // Also serves as the frame of the line being parsed, once ParseFrame has accepted it. It
    // starts at 0, the lowest frame allowed.
    std::int64_t lastFrame_ = 0;
    // Empty until an event that counts has been seen; 0 could not stand for that, as it is a real
    // frame.
    std::optional<std::int64_t> lastFedFrame_;
    std::size_t lastFedLine_ = 0;
    std::uint64_t seed_ = 1;
    bool hostCanQuit_ = true;
    std::string firstScene_;
    std::optional<std::int64_t> endFrame_;
    RecordedEvent event_;
    std::string error_;
};

// Shared by the memory and file readers, so that both report the same limit in the same words.
std::string TooLongLine() {
    return "a line longer than " + std::to_string(kMaxRecordingLineBytes) + " bytes";
}

// Opens a replay file for reading line by line, or says why not in one printable line.
bool OpenRecordingFile(engine::platform::LineReader& reader, const std::string& path, std::string& error) {
    bool missing = false;
    std::string why;
    // On failure the reader fills why and missing, which choose between the two messages below.
    if (reader.Open(path, kMaxRecordingBytes, &why, &missing)) return true;
    error = PrintableLine(missing ? "hookfall: " + path + ": no such replay file"
                                  : "hookfall: " + path + ": cannot read the replay file (" + why + ")");
    return false;
}

// The next outcome of the file: an event, the end (line or file), or an error.
RecordingParser::Outcome NextFromFile(engine::platform::LineReader& reader, RecordingParser& parser,
                                      std::string& line) {
    for (;;) {
        switch (reader.ReadLine(line, kMaxRecordingLineBytes)) {
            case engine::platform::LineReader::Status::Line:
                break;
            case engine::platform::LineReader::Status::End:
                // Not always a clean end: if no header was read, as in an empty file, Finish
                // returns an error instead.
                return parser.Finish();
            case engine::platform::LineReader::Status::TooLong:
                return parser.FailLine(TooLongLine());
            case engine::platform::LineReader::Status::Failed:
                return parser.FailLine(reader.Error());
        }
        const RecordingParser::Outcome outcome = parser.Parse(line);
        // The end line is a Skip too, so reading goes on to the end of the file and anything
        // wrongly placed after that line is still found.
        if (outcome != RecordingParser::Outcome::Skip) return outcome;
    }
}

}  // namespace

namespace {

// Takes outcomes from `next` until the recording ends or fails: the one loop of both readers.
template <typename NextOutcome>
RecordingReadResult CollectRecording(RecordingParser& parser, NextOutcome next) {
    // Events gather in a separate Recording that is moved into the result only at the end, so a
    // recording that fails halfway returns an error and no partial events.
    RecordingReadResult result;
    Recording recording;
    for (;;) {
        const RecordingParser::Outcome outcome = next();
        if (outcome == RecordingParser::Outcome::Error) {
            result.error = parser.Error();
            return result;
        }
        // Stores a copy, because the parser uses the same event object again for the next line.
        if (outcome == RecordingParser::Outcome::Event) recording.events.push_back(parser.Event());
        if (outcome == RecordingParser::Outcome::End) break;
    }
    // Taken after the loop, since the end frame is not known until the end line has been parsed.
    recording.seed = parser.Seed();
    recording.hostCanQuit = parser.HostCanQuit();
    recording.firstScene = parser.FirstScene();
    recording.endFrame = parser.EndFrame();
    result.recording = std::move(recording);
    return result;
}

}  // namespace

// Cuts the text at each newline without copying it. For "ab\ncd" the lines start at 0 and 3, and
// at then reaches 5, the size. A newline at the very end adds no empty line after it.
RecordingReadResult ParseRecording(std::string_view text, std::string_view fileName) {
    RecordingParser parser(fileName);
    std::size_t at = 0;
    auto nextLine = [&]() {
        if (at >= text.size()) return parser.Finish();
        const std::size_t newline = text.find('\n', at);
        const std::size_t length = newline == std::string_view::npos ? text.size() - at : newline - at;
        // The length is tested before Parse removes a carriage return, so that byte counts towards
        // the limit.
        const RecordingParser::Outcome outcome = length > kMaxRecordingLineBytes
                                                     ? parser.FailLine(TooLongLine())
                                                     : parser.Parse(text.substr(at, length));
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        return outcome;
    };
    return CollectRecording(parser, nextLine);
}

// The lambda holds references to reader, parser and line, which all live until CollectRecording
// returns. One line buffer serves the whole file.
RecordingReadResult ReadRecordingFile(const std::string& path) {
    engine::platform::LineReader reader;
    RecordingReadResult opened;
    if (!OpenRecordingFile(reader, path, opened.error)) return opened;
    RecordingParser parser(path);
    std::string line;
    auto nextLine = [&]() { return NextFromFile(reader, parser, line); };
    return CollectRecording(parser, nextLine);
}

// Kept in this source file because RecordingParser is local to it. path is stored because the file
// is opened later than the object is built, and because Rewind needs it for a new parser.
struct RecordingStream::Impl {
    explicit Impl(const std::string& file) : path(file), parser(file) {}
    std::string path;
    engine::platform::LineReader reader;
    RecordingParser parser;
    std::string line;
};

// Does not touch the file: Open has to succeed before the first Read.
RecordingStream::RecordingStream(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
// Defined here because unique_ptr needs the complete Impl in order to delete it.
RecordingStream::~RecordingStream() = default;

bool RecordingStream::Open(std::string& error) {
    return OpenRecordingFile(impl_->reader, impl_->path, error);
}

// Moves on to the next event, passing over lines that hold none. After Error the reason is in
// Error().
RecordingStream::Next RecordingStream::Read() {
    switch (NextFromFile(impl_->reader, impl_->parser, impl_->line)) {
        case RecordingParser::Outcome::Event:
            return Next::Event;
        case RecordingParser::Outcome::Error:
            return Next::Error;
        // NextFromFile does not return Skip; the case is listed so that the switch covers every
        // outcome.
        case RecordingParser::Outcome::Skip:
        case RecordingParser::Outcome::End:
            break;
    }
    return Next::End;
}

// The parser must start afresh with the file. The old one has already seen its header, so it would
// refuse the header line on the second pass. Until the next Read, the header values are back at
// their defaults and the end frame is empty. If the reader cannot rewind, the parser is left as it
// was.
bool RecordingStream::Rewind() {
    if (!impl_->reader.Rewind()) return false;
    impl_->parser = RecordingParser(impl_->path);
    return true;
}

const std::string& RecordingStream::Path() const {
    return impl_->path;
}
// Meaningful after Read returned Next::Event. The reference points into the parser, so its
// contents change with the next event line or a Rewind.
const RecordedEvent& RecordingStream::Event() const {
    return impl_->parser.Event();
}
const std::string& RecordingStream::Error() const {
    return impl_->parser.Error();
}
// The header is parsed during the first Read, so before that this returns the default of 1.
std::uint64_t RecordingStream::Seed() const {
    return impl_->parser.Seed();
}
bool RecordingStream::HostCanQuit() const {
    return impl_->parser.HostCanQuit();
}
const std::string& RecordingStream::FirstScene() const {
    return impl_->parser.FirstScene();
}
// Empty until the end line has been read, so only after Read returned Next::End does an empty
// value mean that the recording has no end line.
std::optional<std::int64_t> RecordingStream::EndFrame() const {
    return impl_->parser.EndFrame();
}

}  // namespace host
