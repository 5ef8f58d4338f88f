#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Log;
}

namespace game {

// The play scene's sound singleton: the three effect sounds that the level loop, the balls,
// the hook and the gun play. It plays nothing by itself.
class Sounds : public engine::Cloneable<Sounds, engine::Behaviour> {
public:
    // Taken at Start only while it holds no live object; a second live Sounds never replaces
    // the first.
    static engine::Ref<Sounds> instance;

    // Scene objects carrying an engine::AudioSource, set by the scene builder.
    engine::ObjectRef WinSound;
    engine::ObjectRef LoseSound;
    engine::ObjectRef BallCatchSound;

    void Start() override;

    // Plays the audio source of soundObject. A sound object that is gone or has no audio
    // source is a warning on log, never a crash.
    static void Play(const engine::ObjectRef& soundObject, engine::Log& log);

    // The calls the other behaviours make: the sound of the live instance, or a warning on
    // log when no Sounds has started in the scene.
    static void PlayWinSound(engine::Log& log);
    static void PlayLoseSound(engine::Log& log);
    static void PlayBallCatchSound(engine::Log& log);
};

}  // namespace game
