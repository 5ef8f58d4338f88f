/*
 * Moves the keyboard aim of the gun: each frame Update works out whether the gun can be used, and
 * Follow places the aim once, when that answer turns from no to yes.
 */
#include "game/field/GunKeyAim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyAim.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GameManager.h"

namespace game {

std::optional<engine::Vec2> GunKeyAim::LowestFreeBall(engine::Engine& engine, engine::Vec2 areaMin,
                                                      engine::Vec2 areaMax) {
    std::optional<engine::Vec2> lowest;
    for (const char* tag : {"ball", "smallball", "special"}) {
        for (const engine::GameObject* ball : engine.Objects().FindAllWithTag(tag)) {
            // A parented ball is being held and a kinematic one does not fall, so neither is a
            // target; a ball without a body is skipped too.
            if (!ball->ActiveInHierarchy() || ball->transform().Parent()) continue;
            const auto* body = ball->GetComponent<engine::RigidBody>();
            if (!body || body->IsKinematic()) continue;
            const engine::Vec2 p = ball->transform().Position().XY();
            if (p.x < areaMin.x || p.x > areaMax.x || p.y < areaMin.y || p.y > areaMax.y) continue;
            if (!lowest || p.y < lowest->y) lowest = p;
        }
    }
    return lowest;
}

void GunKeyAim::Follow(engine::KeyAim& aim, bool live) {
    // Compares with the state kept in the aim itself, so the player's own aiming is not
    // overwritten on later frames.
    if (live && !aim.live) {
        const auto ball = LowestFreeBall(aim.GetEngine(), aim.areaMin, aim.areaMax);
        // With no ball, an area from (0, 0) to (4, 6) gives (2, 3).
        aim.PlaceAim(ball ? *ball : (aim.areaMin + aim.areaMax) * 0.5f);
    }
    aim.live = live;
}

void GunKeyAim::Update() {
    auto* aim = gameObject().GetComponent<engine::KeyAim>();
    if (!aim) return;
    const engine::GameObject* g = gun.Get();
    Follow(*aim, GameManager::Instance().UseGun && g && g->ActiveInHierarchy());
}

}  // namespace game
