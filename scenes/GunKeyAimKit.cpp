/*
 * Gives a holder object keyboard aiming: it sets the aim component's keys, speed and bounds, then
 * builds a pulsing marker as the holder's child and hands it to the component.
 */
#include "scenes/GunKeyAimKit.h"

#include "engine/render/Look.h"
#include "scenes/BuilderKit.h"
#include "scenes/Looks.h"

namespace scenes::kit {

engine::KeyAim& AddGunKeyAim(engine::Engine& engine, engine::GameObject& holder, engine::GameObject* target) {
    auto& aim = holder.AddComponent<engine::KeyAim>();
    aim.fire = {engine::Key::F, engine::Key::Return};
    aim.speed = kAimSpeed;
    aim.areaMin = kAimAreaMin;
    aim.areaMax = kAimAreaMax;
    // With a null target the field is left alone, so the component's own default stands.
    if (target) aim.target = target;

    // In front of the balls and the gun, so the aim shows over whatever it points at.
    engine::GameObject& marker = Node(engine, holder.name + "Marker", &holder, {0, 0, -0.5f});
    marker.transform().localScale = {0.6f, 0.6f, 1};
    auto& look = Picture(AddShape(marker, engine::RenderShape::Circle, {1.0f, 0.85f, 0.3f, 0.9f}, "aim", 6),
                         "aimframe", engine::LookShading::Tint, true);
    look.look.minAlpha = 0.8f;
    look.look.animations.push_back(engine::LookAnimation::Pulse(4, 0.08f));
    // The marker starts hidden and nothing here shows it again; that falls to whoever uses
    // aim.marker.
    marker.SetActive(false);
    aim.marker = &marker;
    return aim;
}

}  // namespace scenes::kit
