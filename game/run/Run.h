#pragma once

// A run: what it takes to replay one attempt at a level exactly, small enough for a link. An
// attempt is replayed from the play scene's wake-up that led to it (the progress is reloaded
// there and the balls placed), so the run holds what stood at that moment: the save record, the
// game manager's flags, where the random generator and the clock stood, the gravity, and then
// every input the game handled until the panel that ended the attempt. The text form, one item
// a line:
//
//   hookfall-run 1                   header: the run format's version
//   game 0.9.0 sim 1                 the game's version and the revision of what input does
//   player 3FA2                      whose run (the sharer's tag; "-" before it is shared)
//   random 42 1234                   the generator's seed and the draws taken before the wake
//   clock 1000 2000 300 1            game and real microseconds, the fixed-step remainder, the
//                                    frame's place in the steady 60-a-second pattern
//   gravity -5                       the physics world's gravity (x is never written)
//   host quit|noquit                 whether the recording host could quit
//   manager Initialized=1 ...        the game manager's flags and counters, by name
//   record {"RemoveAds":false,...}   the save record as the play scene read it, with its digest
//   start 90                         the START of the attempt, in frames after the wake
//   end over 3600 level 3 coins 140 energy 4
//                                    how the attempt ended (over or complete), at which frame,
//                                    and the level, coins and energy at its panel
//   12 d 0 -0.53 -4.21               the input: frames since the previous item (the first since
//   3 m 0 -0.5 -4.1                  the wake), then d/m/u ID X Y (a pointer down, moved, up,
//   20 u 0 -0.5 -4.1                 in world units, shortest exact form), b (the back key),
//   0 k left                         k/K KEY (a key-aim key down/up), ac/ao (the full-screen
//   0 ab 3                           ad's close control, the ad itself), ab N (banner N)
//   check 9f86d0...                  SHA-256 of every line before it: a run changed anywhere
//                                    (an edited or damaged link) is told from the game's own
//
// The reader is as strict as the save file's: every line in its place, numbers whole and in
// range, the record's digest and ranges checked, sizes capped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"

namespace game {

inline constexpr int kRunFormatVersion = 1;
// Raised whenever a change makes the same input play differently, so an older run is refused
// instead of replayed into something that never happened.
inline constexpr int kRunSimulationRevision = 1;
// No run of ours comes near these: a longer text, a longer attempt or more input is refused.
inline constexpr std::size_t kMaxRunTextBytes = std::size_t{1} << 20;
inline constexpr std::int64_t kMaxRunFrames = std::int64_t{60} * 60 * 60 * 4;  // four hours
inline constexpr std::size_t kMaxRunEvents = 200000;
// A world point beyond this was not made by a player.
inline constexpr float kMaxRunWorldCoordinate = 10000.0f;

// The game's version as a run names it.
std::string RunGameVersion();

enum class RunEventKind { Down, Move, Up, Back, KeyDown, KeyUp, AdClose, AdOpen, AdBanner };

struct RunEvent {
    std::int64_t frame = 0;  // after the wake
    RunEventKind kind = RunEventKind::Down;
    int id = 0;
    engine::Vec2 world{};
    std::uint64_t banner = 0;
    engine::Key key = engine::Key::None;
    bool operator==(const RunEvent&) const = default;
};

enum class RunOutcome { Over, Complete };

struct RunEnd {
    RunOutcome outcome = RunOutcome::Over;
    std::int64_t frame = 0;  // the panel showed, in frames after the wake
    int level = 0;
    int coins = 0;
    int energy = 0;
    bool operator==(const RunEnd&) const = default;
};

struct Run {
    std::string version = RunGameVersion();
    int simulation = kRunSimulationRevision;
    std::string player;
    std::uint64_t seed = 1;
    std::uint64_t draws = 0;
    engine::Clock::Times times;
    int framePhase = 0;  // 0 to 2
    float gravityY = 0.0f;
    bool hostCanQuit = true;
    GameManager manager;
    SaveData record;
    std::int64_t startFrame = 0;
    RunEnd end;
    std::vector<RunEvent> events;
};

std::string FormatRun(const Run& run);
// The text with its check line made anew for what it holds (tests and the fuzzer reach the
// reader's other rules through it): the last line, if it is a check line, is replaced.
std::string WithFreshCheck(std::string_view text);

enum class RunReadError { None, NotARun, OtherVersion, Damaged, TooLarge };

struct RunReadResult {
    std::optional<Run> run;
    RunReadError error = RunReadError::None;
    std::string detail;  // what was wrong, for the log ("line 7: ...")
    std::string madeBy;  // OtherVersion: the version that made it
};

RunReadResult ParseRun(std::string_view text);

// How the run's outcome reads on the watched-run banner and in logs ("LEVEL 3 LOST").
std::string RunOutcomeText(const RunEnd& end);

}  // namespace game
