#pragma once

#include <cstdint>

namespace engine {
class Engine;
class Preferences;
}  // namespace engine

namespace game {

// The tutorial offered once to a new player: the first PLAY of a game with no level completed,
// while the tutorial has been neither finished nor skipped, asks whether to see it first. The
// answer is a preference (the save record stays as it is), so the offer does not come back.
namespace tutorial_offer {

inline constexpr const char* kKey = "TutorialOffer";

// What the preference holds; any value but None means the offer is over.
enum class Answer : std::int32_t {
    None = 0,
    Taken = 1,     // the offer's TUTORIAL
    Declined = 2,  // the offer's PLAY
    Finished = 3,  // the tutorial played to its end
    Skipped = 4,   // the tutorial left before its end
};

Answer Stored(const engine::Preferences& preferences);
// True when the menu's PLAY should offer the tutorial first.
bool Due(engine::Engine& engine);
// Keeps the answer; an earlier one is kept instead unless `overwrite` (the tutorial finished
// after the offer was taken says more than the taking).
void Remember(engine::Engine& engine, Answer answer, bool overwrite = false);

}  // namespace tutorial_offer

}  // namespace game
