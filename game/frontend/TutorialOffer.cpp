#include "game/frontend/TutorialOffer.h"

#include "engine/core/Engine.h"
#include "engine/services/PreferenceService.h"
#include "game/state/SaveData.h"

namespace game::tutorial_offer {

Answer Stored(const engine::Preferences& preferences) {
    const std::int32_t value = preferences.GetInt(kKey, 0);
    if (value < 0 || value > static_cast<std::int32_t>(Answer::Skipped))
        return Answer::Skipped;  // unknown: over
    return static_cast<Answer>(value);
}

bool Due(engine::Engine& engine) {
    // Level 1 is a game with no level completed yet.
    if (SaveData::Instance.Level > 1) return false;
    return Stored(engine.Service<engine::PreferenceService>().Store()) == Answer::None;
}

void Remember(engine::Engine& engine, Answer answer, bool overwrite) {
    engine::Preferences& store = engine.Service<engine::PreferenceService>().Store();
    if (!overwrite && Stored(store) != Answer::None) return;
    // A store that cannot be written keeps the answer in memory and logs that itself.
    store.SetInt(kKey, static_cast<std::int32_t>(answer));
}

}  // namespace game::tutorial_offer
