#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Keeps the background-music object alive across scene loads. The music plays from the audio
// set up on its object in the scene. No earlier copy is looked for: every load of the scene
// that holds it adds one more surviving music object.
class BgSoundScript : public engine::Cloneable<BgSoundScript, engine::Behaviour> {
public:
    void Start() override;
};

}  // namespace game
