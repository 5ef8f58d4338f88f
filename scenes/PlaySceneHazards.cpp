#include "scenes/PlaySceneHazards.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/field/AirCurrent.h"
#include "game/field/FireBalls.h"
#include "game/field/GunKeyAim.h"
#include "game/field/Gun_Work.h"
#include "game/field/SpecialBall.h"
#include "scenes/GunKeyAimKit.h"

namespace scenes {

namespace {

constexpr float kFieldZ = 100.0f;
// Behind the balls (the camera looks along +z), so a tap on a ball still reaches the ball.
constexpr float kTapSurfaceZ = 100.5f;
// The special ball waits just above the view, each place over a lane the hook or the push bar
// reaches; its collider is off while it waits, so nothing can come to rest on it.
constexpr float kSpecialWaitX[9] = {-1.5f, -1.15f, -0.8f, 0.15f, 0.45f, 0.75f, 1.0f, 1.2f, 1.35f};
constexpr float kSpecialWaitY = 5.6f;

}  // namespace

void AddHazardBehaviours(engine::Engine& engine, const HazardParts& parts) {
    engine::World& objects = engine.Objects();

    if (parts.gun) {
        parts.gun->AddComponent<game::Gun_Work>();
        // The catch zone takes balls out of the field; it must not knock them about first.
        if (auto* sphere = parts.gun->GetComponent<engine::SphereCollider>()) sphere->SetSensor(true);
    }
    for (engine::GameObject* wind : {parts.windR, parts.windL})
        if (wind) wind->AddComponent<game::AirCurrent>();

    if (parts.specialBall) {
        auto& special = parts.specialBall->AddComponent<game::SpecialBall>();
        special.ballPosition = parts.ballSeat;
        for (int i = 0; i < 9; ++i)
            special.OriginalPosition.push_back(&objects.Create("SpecialWait" + std::to_string(i)));
        for (int i = 0; i < 9; ++i)
            special.OriginalPosition[static_cast<std::size_t>(i)]->transform().localPosition = {
                kSpecialWaitX[i], kSpecialWaitY, kFieldZ};
        // Its first release too comes from a lane in the hook's reach (its parking place at
        // x = 1.44 is just beyond it).
        parts.specialBall->transform().localPosition = {kSpecialWaitX[5], kSpecialWaitY, kFieldZ};
    }

    // Taps anywhere over the field aim the gun while it is in use; the surface touches nothing.
    engine::GameObject& tapSurface = objects.Create("GunTapSurface");
    tapSurface.transform().localPosition = {0, 0, kTapSurfaceZ};
    tapSurface.AddComponent<engine::BoxCollider>(engine::Vec2{5.6f, 10}).SetTapsOnly(true);
    tapSurface.AddComponent<game::FireBalls>().gun = parts.gun;
    // Keyboard players aim it with the arrow keys and fire with F onto this same surface.
    tapSurface.AddComponent<game::GunKeyAim>().gun = parts.gun;
    kit::AddGunKeyAim(engine, tapSurface, nullptr);

    // Hazards come to rest on the bottom wall (or below it, through a wall opened by a miss):
    // the sink covers all of that, so no pile of stones can hold a ball back from the wall.
    engine::GameObject& sink = objects.Create("HazardSink");
    sink.transform().localPosition = {0, -6.6f, kFieldZ};
    sink.AddComponent<engine::BoxCollider>(engine::Vec2{8, 3.3f}).SetSensor(true);
    sink.AddComponent<game::FireBalls>().gun = parts.gun;
}

}  // namespace scenes
