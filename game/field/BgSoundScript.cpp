/*
 * Marks its object, on start, to outlive scene loads.
 */
#include "game/field/BgSoundScript.h"

#include "engine/core/GameObject.h"

namespace game {

void BgSoundScript::Start() {
    gameObject().SetSurvivesSceneLoad(true);
}

}  // namespace game
