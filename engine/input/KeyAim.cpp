#include "engine/input/KeyAim.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputService.h"

namespace engine {

Vec2 KeyAim::Clamped(Vec2 at) const {
    const Vec2 lo{std::min(areaMin.x, areaMax.x), std::min(areaMin.y, areaMax.y)};
    const Vec2 hi{std::max(areaMin.x, areaMax.x), std::max(areaMin.y, areaMax.y)};
    // A NaN point (a broken placement) goes to the centre rather than off the field.
    if (!(at.x == at.x) || !(at.y == at.y)) return (lo + hi) * 0.5f;
    return {std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y)};
}

void KeyAim::PlaceAim(Vec2 at) {
    aim_ = Clamped(at);
    placed_ = true;
}

void KeyAim::ShowMarker(bool shown) {
    GameObject* m = marker.Get();
    if (!m) return;
    if (shown) {
        const float z = m->transform().Position().z;
        m->transform().SetPosition({aim_.x, aim_.y, z});
    }
    if (m->ActiveSelf() != shown) m->SetActive(shown);
}

void KeyAim::Update() {
    if (!live) {
        // The next time it goes live the aim starts afresh.
        if (wasLive_) placed_ = false;
        wasLive_ = false;
        ShowMarker(false);
        return;
    }
    wasLive_ = true;
    if (!placed_) PlaceAim((areaMin + areaMax) * 0.5f);

    auto& input = GetEngine().Service<InputService>();
    // Under a full-screen layer (an ad) a key held from before moves nothing either.
    if (input.Covered()) {
        ShowMarker(true);
        return;
    }
    Vec2 direction{};
    if (input.IsKeyHeld(left)) direction.x -= 1;
    if (input.IsKeyHeld(right)) direction.x += 1;
    if (input.IsKeyHeld(down)) direction.y -= 1;
    if (input.IsKeyHeld(up)) direction.y += 1;
    aim_ = Clamped(aim_ + direction * (speed * Time().UnscaledDeltaTime()));
    ShowMarker(true);

    if (std::none_of(fire.begin(), fire.end(), [&input](Key k) { return input.WasKeyPressed(k); })) return;
    GameObject* pressed = target ? target.Get() : &gameObject();
    if (!pressed) return;
    ++shots_;
    input.PressAimed(*pressed, aim_);
}

}  // namespace engine
