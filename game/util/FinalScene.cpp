/*
 * Answers a tap with a sound and a stamped copy. AddMask tests the point against the rectangle,
 * then looks up both scene objects by name for each accepted tap; a missing one is logged and does
 * not stop the other.
 */
#include "game/util/FinalScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void FinalScene::AddMask(float x, float y) {
    engine::Log& log = engine_->Logger();
    log.Info("Rect Start");
    // Strict on all four sides: (2.3, -1.9) stamps, while (2.4, -1) and (0, 0) do not.
    if (x > -kHalfWidth && x < kHalfWidth && y > kBottom && y < kTop) {
        engine::World& world = engine_->Objects();
        engine::AudioSource* sound = nullptr;
        if (engine::GameObject* eating = world.Find("eatingsound"))
            sound = eating->GetComponent<engine::AudioSource>();
        if (sound)
            sound->Play();
        else
            log.Warning("AddMask: no \"eatingsound\" object with a sound; the stamp stays silent");
        if (engine::GameObject* mask = world.Find("DepthMask")) {
            engine::GameObject& copy = world.Instantiate(*mask);
            copy.transform().SetPosition({x, y, 0});
            copy.transform().localEulerAngles = {};
        } else {
            log.Warning("AddMask: no \"DepthMask\" object to stamp");
        }
        log.Info("In To The Rect Start");
    }
    log.Info("Rect End");
}

}  // namespace game
