/*
 * Turns a Run into its line-by-line text and back. FormatRun writes the lines in a fixed order and
 * closes them with a SHA-256 of everything above. RunParser reads the same order, one function per
 * line, filling run_ or stopping at the first line that does not fit. ParseRun combines the
 * parser's verdict with the digest's and decides which failure is reported. Writer and reader
 * share the manager tables, but the other lines are spelled out in both, so a change to the text
 * has to be made on both sides.
 */
#include "game/run/Run.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/data/FloatChars.h"
#include "engine/data/Format.h"
#include "engine/data/Json.h"
#include "engine/data/Words.h"
#include "engine/data/Sha256.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {

constexpr std::string_view kMagic = "hookfall-run";
constexpr std::string_view kCheckWord = "check ";

// The game manager's fields by name, in the order the run writes them.
struct BoolField {
    const char* name;
    bool GameManager::*field;
};
struct IntField {
    const char* name;
    int GameManager::*field;
};
// FormatRun and ParseManager both walk these tables through the member pointers, so each entry's
// name and position are part of the text. Adding, renaming or moving one makes runs already
// written unreadable.
constexpr BoolField kManagerBools[] = {
    {"Initialized", &GameManager::Initialized},
    {"LevelUp", &GameManager::LevelUp},
    {"net", &GameManager::net},
    {"UseGun", &GameManager::UseGun},
    {"FreezeTutorial", &GameManager::FreezeTutorial},
    {"NetTutorial", &GameManager::NetTutorial},
    {"DeaAccTutorial", &GameManager::DeaAccTutorial},
    {"GunUse", &GameManager::GunUse},
    {"HookUse", &GameManager::HookUse},
    {"BallSize", &GameManager::BallSize},
    {"finish", &GameManager::finish},
    {"BallCatch", &GameManager::BallCatch},
    {"Hit", &GameManager::Hit},
    {"repaired", &GameManager::repaired},
    {"Over", &GameManager::Over},
    {"SpecialballCount", &GameManager::SpecialballCount},
};
// These follow the 16 flags on the manager line, so with the word "manager" at index 0, CurrentGun
// is at index 17.
constexpr IntField kManagerInts[] = {
    {"CurrentGun", &GameManager::CurrentGun},     {"SessionStatus", &GameManager::SessionStatus},
    {"BallCounter", &GameManager::BallCounter},   {"prev", &GameManager::prev},
    {"BallMaterial", &GameManager::BallMaterial}, {"BallMissed", &GameManager::BallMissed},
    {"SideBarValue", &GameManager::SideBarValue}, {"RandomBgValue", &GameManager::RandomBgValue},
};
// The game keeps these small; a run with more was not made by it.
constexpr int kMaxManagerInt = 1000000;

// Case matters: k is a key going down, K a key coming up. ParseEvent holds the reverse mapping, so
// a new kind needs a code here and a branch there, and a case in FormatRun if it carries data.
const char* KindCode(RunEventKind kind) {
    switch (kind) {
        case RunEventKind::Down:
            return "d";
        case RunEventKind::Move:
            return "m";
        case RunEventKind::Up:
            return "u";
        case RunEventKind::Back:
            return "b";
        case RunEventKind::KeyDown:
            return "k";
        case RunEventKind::KeyUp:
            return "K";
        case RunEventKind::AdClose:
            return "ac";
        case RunEventKind::AdOpen:
            return "ao";
        case RunEventKind::AdBanner:
            return "ab";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new kind is left out.
    return "b";
}

// Serves absolute frames (start, end) and the gaps between events alike. Refusing negatives means
// event frames cannot run backwards; the cap works out at 864000 frames.
std::optional<std::int64_t> FrameNumber(std::string_view word) {
    auto frame = engine::WholeNumber<std::int64_t>(word);
    if (!frame || *frame < 0 || *frame > kMaxRunFrames) return std::nullopt;
    return frame;
}

// Good for one text only: the position, line count and run_ advance as lines are read and are not
// reset. It holds views into the text, which must outlive the parser.
class RunParser {
public:
    explicit RunParser(std::string_view text) : text_(text) {}

    // The result holds a run only when every line has passed; otherwise it carries the error and
    // no run.
    RunReadResult Parse() {
        RunReadResult result;
        if (text_.size() > kMaxRunTextBytes)
            return Fail(RunReadError::TooLarge, "the run is larger than any run");
        std::vector<std::string_view> w = NextLine();
        if (w.size() != 2 || w[0] != kMagic) return Fail(RunReadError::NotARun, "it does not start as a run");
        auto format = engine::WholeNumber<int>(w[1]);
        if (!format) return Fail(RunReadError::NotARun, "its format is no number");
        w = NextLine();
        // The version comes before anything else is read, so a run of another version says so
        // rather than pointing at a line this version does not know.
        if (w.size() != 4 || w[0] != "game" || w[2] != "sim")
            return *format == kRunFormatVersion ? Damaged("expected 'game VERSION sim N'")
                                                : Other(w.size() >= 2 && w[0] == "game" ? w[1] : "another");
        auto simulation = engine::WholeNumber<int>(w[3]);
        run_.version = std::string(w[1]);
        // The simulation revision can differ while the game version is the same, so both are
        // compared. A revision that is not a number is also reported as another version.
        if (*format != kRunFormatVersion || !simulation || *simulation != kRunSimulationRevision ||
            run_.version != RunGameVersion())
            return Other(w[1]);
        run_.simulation = *simulation;

        // The order is that of the text, and later steps lean on earlier ones: ParseEnd compares
        // with startFrame, and ParseEvents with the end frame. The chain stops at the first
        // failure, so failure_ describes the earliest bad line.
        if (!ParsePlayer() || !ParseRandom() || !ParseClock() || !ParseGravity() || !ParseHost() ||
            !ParseManager() || !ParseRecord() || !ParseStart() || !ParseEnd() || !ParseEvents())
            return std::move(failure_);
        result.run = std::move(run_);
        return result;
    }

private:
    // A last line without a newline is still read. Past the end this sets atEnd_, returns no words
    // and leaves lastLine_ at the line before, while line_ still counts up, so a message about a
    // missing line names the place where it should have been.
    std::vector<std::string_view> NextLine() {
        ++line_;
        if (at_ >= text_.size()) {
            atEnd_ = true;
            return {};
        }
        const std::size_t newline = text_.find('\n', at_);
        const std::size_t length = newline == std::string_view::npos ? text_.size() - at_ : newline - at_;
        std::string_view line = text_.substr(at_, length);
        at_ = newline == std::string_view::npos ? text_.size() : newline + 1;
        lastLine_ = line;
        return engine::SplitWords(line, " ");  // a run is written with single spaces only
    }

    RunReadResult Fail(RunReadError error, std::string detail) {
        RunReadResult result;
        result.error = error;
        // The detail may quote the run's own text (a version, a word): it goes out as one
        // printable line whatever that text holds.
        for (char& c : detail)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
        result.detail = std::move(detail);
        return result;
    }
    RunReadResult Damaged(std::string_view what) {
        return Fail(RunReadError::Damaged, "line " + std::to_string(line_) + ": " + std::string(what));
    }
    RunReadResult Other(std::string_view version) {
        RunReadResult result = Fail(RunReadError::OtherVersion, "made by version " + std::string(version));
        result.madeBy = std::string(version);
        return result;
    }
    // Stores the reason in failure_ and returns false, so a parse step can report and stop in one
    // statement; Parse then hands failure_ on.
    bool Bad(std::string_view what) {
        failure_ = Damaged(what);
        return false;
    }

    bool ParsePlayer() {
        auto w = NextLine();
        // "-": a run not yet shared, whose player has no tag.
        if (w.size() == 2 && w[0] == "player" && w[1] == "-") return true;
        if (w.size() != 2 || w[0] != "player" || w[1].size() > 16 ||
            w[1].find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos)
            return Bad("expected 'player TAG' (up to 16 capitals and digits)");
        run_.player = std::string(w[1]);
        return true;
    }
    bool ParseRandom() {
        auto w = NextLine();
        auto seed = w.size() == 3 && w[0] == "random" ? engine::WholeNumber<std::uint64_t>(w[1]) : std::nullopt;
        auto draws = w.size() == 3 ? engine::WholeNumber<std::uint64_t>(w[2]) : std::nullopt;
        // Catching up on more draws than a long session takes would stall the watcher.
        if (!seed || !draws || *draws > (std::uint64_t{1} << 32)) return Bad("expected 'random SEED DRAWS'");
        run_.seed = *seed;
        run_.draws = *draws;
        return true;
    }
    bool ParseClock() {
        auto w = NextLine();
        if (w.size() != 5 || w[0] != "clock") return Bad("expected 'clock GAME REAL REMAINDER PHASE'");
        auto game = engine::WholeNumber<std::int64_t>(w[1]);
        auto real = engine::WholeNumber<std::int64_t>(w[2]);
        auto remainder = engine::WholeNumber<std::int64_t>(w[3]);
        auto phase = engine::WholeNumber<int>(w[4]);
        constexpr std::int64_t kCenturyUs = std::int64_t{100} * 365 * 24 * 3600 * 1000000;
        // The remainder is time not yet used up by a fixed step, so it has to be smaller than one
        // step. The century cap is about 3.15e15 microseconds, well inside 64 bits.
        if (!game || !real || !remainder || !phase || *game < 0 || *game > kCenturyUs || *real < 0 ||
            *real > kCenturyUs || *remainder < 0 || *remainder >= engine::Clock::kFixedStepUs || *phase < 0 ||
            *phase > 2)
            return Bad("expected 'clock GAME REAL REMAINDER PHASE' in range");
        run_.times = {*game, *real, *remainder};
        run_.framePhase = *phase;
        return true;
    }
    bool ParseGravity() {
        auto w = NextLine();
        auto y = w.size() == 2 && w[0] == "gravity" ? engine::WholeNumber<float>(w[1]) : std::nullopt;
        if (!y || std::fabs(*y) > 1000.0f) return Bad("expected 'gravity Y'");
        run_.gravityY = *y;
        return true;
    }
    bool ParseHost() {
        auto w = NextLine();
        if (w.size() != 2 || w[0] != "host" || (w[1] != "quit" && w[1] != "noquit"))
            return Bad("expected 'host quit|noquit'");
        run_.hostCanQuit = w[1] == "quit";
        return true;
    }
    bool ParseManager() {
        auto w = NextLine();
        constexpr std::size_t kFields = std::size(kManagerBools) + std::size(kManagerInts);
        // The exact count, 16 flags and 8 numbers after the first word, makes the w[i++] reads
        // below stay in bounds.
        if (w.size() != kFields + 1 || w[0] != "manager") return Bad("expected 'manager NAME=VALUE ...'");
        std::size_t i = 1;
        for (const BoolField& f : kManagerBools) {
            const std::string_view word = w[i++];
            const std::string prefix = std::string(f.name) + "=";
            // The whole word is compared, so "net=01" or "net=true" is refused, and the last
            // character alone then gives the value.
            if (word != prefix + "0" && word != prefix + "1") return Bad("expected '" + prefix + "0|1'");
            run_.manager.*f.field = word.back() == '1';
        }
        for (const IntField& f : kManagerInts) {
            const std::string_view word = w[i++];
            const std::string prefix = std::string(f.name) + "=";
            auto value = word.starts_with(prefix) ? engine::WholeNumber<int>(word.substr(prefix.size())) : std::nullopt;
            if (!value || *value < -kMaxManagerInt || *value > kMaxManagerInt)
                return Bad("expected '" + prefix + "N'");
            run_.manager.*f.field = *value;
        }
        return true;
    }
    bool ParseRecord() {
        // The record is taken from the raw line, not from the split words, so that spaces inside
        // the JSON survive. The 7 skips "record " with its space.
        NextLine();
        if (!lastLine_.starts_with("record ")) return Bad("expected 'record {...}'");
        const std::string json(lastLine_.substr(7));
        if (!SaveLoad::ReadRecordText(json, run_.record))
            return Bad("the record's digest or values do not hold");
        return true;
    }
    bool ParseStart() {
        auto w = NextLine();
        auto frame = w.size() == 2 && w[0] == "start" ? FrameNumber(w[1]) : std::nullopt;
        if (!frame) return Bad("expected 'start FRAME'");
        run_.startFrame = *frame;
        return true;
    }
    bool ParseEnd() {
        auto w = NextLine();
        if (w.size() != 9 || w[0] != "end" || (w[1] != "over" && w[1] != "complete") || w[3] != "level" ||
            w[5] != "coins" || w[7] != "energy")
            return Bad("expected 'end over|complete FRAME level N coins N energy N'");
        auto frame = FrameNumber(w[2]);
        auto level = engine::WholeNumber<int>(w[4]);
        auto coins = engine::WholeNumber<int>(w[6]);
        auto energy = engine::WholeNumber<int>(w[8]);
        // Coins only have to be a whole number, while level and energy have limits. The end may
        // fall on the start frame but not before it.
        if (!frame || *frame < run_.startFrame || !level || *level < 1 || *level > SaveLimits::kMaxLevel ||
            !coins || !energy || *energy < SaveLimits::kMinEnergy)
            return Bad("the end's frame, level, coins or energy are out of range");
        run_.end = {w[1] == "over" ? RunOutcome::Over : RunOutcome::Complete, *frame, *level, *coins,
                    *energy};
        return true;
    }
    bool ParseEvents() {
        std::int64_t frame = 0;
        for (;;) {
            auto w = NextLine();
            // Has to come before the blank-line test, since NextLine returns no words at the end
            // of the text as well.
            if (atEnd_) return Bad("the run ends without its check line");
            // Only the shape of the check line matters here; ParseRun compares the digest itself.
            if (w.size() == 2 && w[0] == "check") return ExpectEnd();
            if (w.empty()) return Bad("a blank line");
            if (run_.events.size() == kMaxRunEvents) return Bad("more input than any attempt has");
            auto delta = FrameNumber(w[0]);
            // Compares the gap with the frames left, so frame never passes the end. With the end
            // at 3600 and the previous event at 3590, a gap of 10 is accepted and 11 refused. A
            // gap of 0 puts two events on the same frame.
            if (!delta || *delta > run_.end.frame - frame) return Bad("the frame is past the run's end");
            frame += *delta;
            RunEvent event;
            event.frame = frame;
            if (!ParseEvent(w, event)) return false;
            run_.events.push_back(event);
        }
    }
    // Asks for one more line and expects none.
    bool ExpectEnd() {
        NextLine();
        if (!atEnd_ && !(lastLine_.empty() && at_ >= text_.size())) return Bad("nothing may follow the check line");
        return true;
    }
    // Fills only the fields that belong to the event's kind; the others keep their defaults. The
    // frame has already been set by ParseEvents.
    bool ParseEvent(const std::vector<std::string_view>& w, RunEvent& event) {
        if (w.size() < 2) return Bad("expected 'FRAMES d|m|u|b|k|K|ac|ao|ab ...'");
        const std::string_view code = w[1];
        if (code == "d" || code == "m" || code == "u") {
            event.kind = code == "d"   ? RunEventKind::Down
                         : code == "m" ? RunEventKind::Move
                                       : RunEventKind::Up;
            // Testing the word count in each conversion keeps w[2] to w[4] from being read on a
            // short line; the empty optionals then fail below.
            auto id = w.size() == 5 ? engine::WholeNumber<int>(w[2]) : std::nullopt;
            auto x = w.size() == 5 ? engine::WholeNumber<float>(w[3]) : std::nullopt;
            auto y = w.size() == 5 ? engine::WholeNumber<float>(w[4]) : std::nullopt;
            // Pointer ids are the host's (a browser's touch ids run high): any whole number.
            if (!id || !x || !y || std::fabs(*x) > kMaxRunWorldCoordinate || std::fabs(*y) > kMaxRunWorldCoordinate)
                return Bad("expected 'FRAMES d|m|u ID X Y' in range");
            event.id = *id;
            event.world = {*x, *y};
            return true;
        }
        if (code == "k" || code == "K") {
            auto key = w.size() == 3 ? engine::KeyFromName(w[2]) : std::nullopt;
            if (!key || *key == engine::Key::None) return Bad("expected 'FRAMES k|K KEY'");
            event.kind = code == "k" ? RunEventKind::KeyDown : RunEventKind::KeyUp;
            event.key = *key;
            return true;
        }
        if (code == "ab") {
            auto banner = w.size() == 3 ? engine::WholeNumber<std::uint64_t>(w[2]) : std::nullopt;
            if (!banner) return Bad("expected 'FRAMES ab N'");
            event.kind = RunEventKind::AdBanner;
            event.banner = *banner;
            return true;
        }
        // The remaining codes take no argument, so an extra word is refused as well as an unknown
        // code.
        if (w.size() != 2 || (code != "b" && code != "ac" && code != "ao"))
            return Bad("expected 'FRAMES d|m|u|b|k|K|ac|ao|ab ...'");
        event.kind = code == "b"    ? RunEventKind::Back
                     : code == "ac" ? RunEventKind::AdClose
                                    : RunEventKind::AdOpen;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
    bool atEnd_ = false;
    std::string_view lastLine_;
    Run run_;
    RunReadResult failure_;
};

}  // namespace

std::string RunGameVersion() {
    return HOOKFALL_VERSION;
}

// Writes what it is given without range checks, so a run with values outside the parser's limits
// produces text that ParseRun refuses. Events must be in frame order, because a step backwards
// would be written as a negative gap.
std::string FormatRun(const Run& run) {
    std::string text = std::string(kMagic) + " " + std::to_string(kRunFormatVersion) + "\n";
    text += "game " + run.version + " sim " + std::to_string(run.simulation) + "\n";
    text += "player " + (run.player.empty() ? std::string("-") : run.player) + "\n";
    text += "random " + std::to_string(run.seed) + " " + std::to_string(run.draws) + "\n";
    text += "clock " + std::to_string(run.times.gameUs) + " " + std::to_string(run.times.realUs) + " " +
            std::to_string(run.times.fixedAccumulatorUs) + " " + std::to_string(run.framePhase) + "\n";
    text += "gravity " + engine::FormatFloat(run.gravityY) + "\n";
    text += std::string("host ") + (run.hostCanQuit ? "quit" : "noquit") + "\n";
    text += "manager";
    for (const BoolField& f : kManagerBools)
        text += std::string(" ") + f.name + "=" + (run.manager.*f.field ? "1" : "0");
    for (const IntField& f : kManagerInts)
        text += std::string(" ") + f.name + "=" + std::to_string(run.manager.*f.field);
    // The leading newline closes the manager line, which the loops above leave open.
    text += "\nrecord " + SaveLoad::RecordText(run.record) + "\n";
    text += "start " + std::to_string(run.startFrame) + "\n";
    text += std::string("end ") + (run.end.outcome == RunOutcome::Over ? "over " : "complete ") +
            std::to_string(run.end.frame) + " level " + std::to_string(run.end.level) + " coins " +
            std::to_string(run.end.coins) + " energy " + std::to_string(run.end.energy) + "\n";
    std::int64_t frame = 0;
    for (const RunEvent& event : run.events) {
        // Frames are written as gaps: events at 12, 15 and 35 become 12, 3 and 20. ParseEvents
        // adds them up again.
        text += std::to_string(event.frame - frame) + " " + KindCode(event.kind);
        frame = event.frame;
        switch (event.kind) {
            case RunEventKind::Down:
            case RunEventKind::Move:
            case RunEventKind::Up:
                text += " " + std::to_string(event.id) + " " + engine::FormatFloat(event.world.x) + " " +
                        engine::FormatFloat(event.world.y);
                break;
            case RunEventKind::KeyDown:
            case RunEventKind::KeyUp:
                text += " " + std::string(engine::KeyName(event.key));
                break;
            case RunEventKind::AdBanner:
                text += " " + std::to_string(event.banner);
                break;
            // Back, AdClose and AdOpen are complete with their code alone.
            default:
                break;
        }
        text += "\n";
    }
    // The digest covers the text up to and including the newline before the check line;
    // WithFreshCheck and ParseRun cut at the same place.
    return text + std::string(kCheckWord) + engine::Sha256Hex(text) + "\n";
}

// For "a\ncheck x\n" the final newline is set aside, the tail is "check x", and "a\n" is kept and
// hashed. Text without a check line is kept whole and gains one.
std::string WithFreshCheck(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    const std::size_t last = body.rfind('\n');
    const std::string_view tail = last == std::string_view::npos ? body : body.substr(last + 1);
    std::string out(tail.starts_with(kCheckWord) ? text.substr(0, last == std::string_view::npos ? 0 : last + 1)
                                                 : text);
    // The check word has to start a line of its own, so text cut off in mid-line is closed first,
    // and the added newline is part of what is hashed.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + std::string(kCheckWord) + engine::Sha256Hex(out) + "\n";
}

RunReadResult ParseRun(std::string_view text) {
    // Returns before any hashing. Without this, the parser's own TooLarge would go on to the
    // digest comparison below, which could turn it into Damaged.
    if (text.size() > kMaxRunTextBytes) {
        RunReadResult result;
        result.error = RunReadError::TooLarge;
        result.detail = "the run is larger than any run";
        return result;
    }
    // The last line checks everything before it, so a run changed anywhere is told from one
    // the game wrote. Read first, so that another version's run still says so.
    RunReadResult read = RunParser(text).Parse();
    if (read.error == RunReadError::NotARun || read.error == RunReadError::OtherVersion) return read;
    std::string_view body = text;
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    const std::size_t last = body.rfind('\n');
    const std::string_view check = last == std::string_view::npos ? body : body.substr(last + 1);
    body = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    // A mismatch replaces whatever the parser found, so its "line N" detail is reported only for
    // text whose digest holds.
    if (!check.starts_with(kCheckWord) || check.substr(kCheckWord.size()) != engine::Sha256Hex(std::string(body))) {
        RunReadResult result;
        result.error = RunReadError::Damaged;
        result.detail = "its check line does not match what it holds";
        return result;
    }
    return read;
}

// A completed run's end already carries the next level, hence the minus one: level 4 at the panel
// reads "LEVEL 3 COMPLETE", while a loss at level 4 reads "LEVEL 4 LOST".
std::string RunOutcomeText(const RunEnd& end) {
    return end.outcome == RunOutcome::Complete ? "LEVEL " + std::to_string(end.level - 1) + " COMPLETE"
                                               : "LEVEL " + std::to_string(end.level) + " LOST";
}

}  // namespace game
