#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"

namespace engine {
class Engine;
}

namespace game {

// The speaker control: a press mutes or unmutes the game as the M key does, and the choice is
// kept in the preference store, so the next run starts with it. Its face shows the speaker on
// or struck through, whichever way the sound was last turned (by the control or the key).
class SoundSwitch : public engine::Cloneable<SoundSwitch, engine::Behaviour> {
public:
    // 1 while the player wants the game silent.
    static constexpr const char* kSoundOffKey = "SoundOff";
    static constexpr const char* kOnIcon = "soundon";
    static constexpr const char* kOffIcon = "soundoff";

    engine::Ref<engine::Image> face;  // carries the icon

    void Start() override;
    void Update() override;
    void Press();

    // The stored choice, applied before the first scene.
    static void ApplyStoredChoice(engine::Engine& engine);
    // Turns the sound the other way and stores the choice: the control, and the M key where no
    // control shows (the session listens for it).
    static void Toggle(engine::Engine& engine);

private:
    void ShowState();
};

}  // namespace game
