/*
 * Finds the scene's sound object through the live instance and plays its audio source; a missing
 * instance, object or source ends in a warning, so callers need no checks of their own.
 */
#include "game/field/Sounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

engine::Ref<Sounds> Sounds::instance;

namespace {

// Takes a pointer to member because the field can be read only once a live instance is known; this
// lets the three named calls share one check.
void PlayOfInstance(engine::ObjectRef Sounds::*sound, const char* soundName, engine::Log& log) {
    Sounds* sounds = Sounds::instance.Get();
    if (sounds == nullptr) {
        log.Warning(std::string("No Sounds in the scene: ") + soundName + " not played");
        return;
    }
    Sounds::Play(sounds->*sound, log);
}

}  // namespace

void Sounds::Start() {
    if (!instance.Alive()) instance = this;
}

void Sounds::Play(const engine::ObjectRef& soundObject, engine::Log& log) {
    // Resolved at each play, so a sound object destroyed since Start is noticed here.
    engine::GameObject* object = soundObject.Get();
    if (object == nullptr) {
        log.Warning("Sound not played: its sound object is gone");
        return;
    }
    auto* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        log.Warning("Sound not played: " + object->name + " has no audio source");
        return;
    }
    source->Play();
}

void Sounds::PlayWinSound(engine::Log& log) {
    PlayOfInstance(&Sounds::WinSound, "WinSound", log);
}

void Sounds::PlayLoseSound(engine::Log& log) {
    PlayOfInstance(&Sounds::LoseSound, "LoseSound", log);
}

void Sounds::PlayBallCatchSound(engine::Log& log) {
    PlayOfInstance(&Sounds::BallCatchSound, "BallCatchSound", log);
}

}  // namespace game
