#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Color.h"

namespace engine {

class Engine;

// A rectangle on the screen in pixels, origin at the top left, y down.
struct Viewport {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Viewport&) const = default;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Edges of the screen, in pixels, that the field keeps clear of: a phone's notch, rounded
// corners and home bar. The bars around the field may lie under them.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    constexpr bool operator==(const Insets&) const = default;
};

// What an orthographic camera sees: a field of 2 * orthographicSize world units high and
// aspect times that wide, centred on position. The camera looks along +z, so a smaller z is
// nearer the viewer.
struct CameraView {
    Vec3 position{0, 0, -10};
    float orthographicSize = 5.0f;  // half the visible height, in world units
    float aspect = 9.0f / 16.0f;    // width over height of the field that stays visible whole
    Insets safe;                    // kept clear of (see CameraService::SetSafeInsets)

    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * aspect; }

    // The largest rectangle of the field's aspect that fits the screen within its safe insets,
    // centred on the screen as far as the insets allow: the rest of a wider or taller screen is
    // bars (or extra background) that the host fills.
    Viewport ViewportFor(Vec2 screenSize) const;

    // Screen points are pixels (y down) with z the distance in front of the camera; a world
    // point's z comes back as its distance from the camera. The mapping goes on linearly
    // outside the viewport, so a touch on a bar lands just outside the field.
    Vec3 WorldToScreen(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorld(Vec3 screenPoint, Vec2 screenSize) const;
};

// An orthographic camera on a scene object; its view is centred on the object's world
// position. The first active, enabled camera is the main camera (see CameraService).
class Camera : public Cloneable<Camera, Component> {
public:
    bool enabled = true;
    float orthographicSize = 5.0f;
    float aspect = 9.0f / 16.0f;
    Color backgroundColor{0, 0, 0, 1};  // what the host paints outside the sprites and in the bars

    CameraView View() const;
    Viewport ViewportFor(Vec2 screenSize) const { return View().ViewportFor(screenSize); }
    Vec3 WorldToScreen(Vec3 world, Vec2 screenSize) const { return View().WorldToScreen(world, screenSize); }
    Vec3 ScreenToWorld(Vec3 screenPoint, Vec2 screenSize) const {
        return View().ScreenToWorld(screenPoint, screenSize);
    }

    void OnAttached() override;
    void OnDetached() override;
};

// Knows the cameras of the scene so that input and the host can find the main one.
class CameraService : public EngineSystem {
public:
    explicit CameraService(Engine& engine);

    // The first camera, in the order they were attached, that is enabled on an active object;
    // null when there is none.
    Camera* Main() const;
    // The main camera's view, or the default view (centred on the origin, 10 world units
    // high) when the scene has no camera, so conversions always give a sound answer.
    CameraView MainView() const;
    // The screen's safe-area insets, set by the host; every view the service gives keeps them.
    void SetSafeInsets(Insets insets) { safe_ = insets; }
    Insets SafeInsets() const { return safe_; }

    void Register(Camera& camera);
    void Unregister(const Camera& camera);

private:
    std::vector<Ref<Camera>> cameras_;
    Insets safe_;
};

}  // namespace engine
