#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"

namespace game::util {

// The pointer's screen position turned into a world point by the main camera, at the given
// distance in front of it (0 lies on the camera itself, as the drag and tap utilities use).
inline engine::Vec3 PointerToWorld(engine::Engine& engine, float depth) {
    auto& input = engine.Service<engine::InputService>();
    const engine::Vec2 screen = input.LastPointerScreenPosition();
    return engine.Service<engine::CameraService>().MainView().ScreenToWorld({screen.x, screen.y, depth},
                                                                            input.ScreenSize());
}

}  // namespace game::util
