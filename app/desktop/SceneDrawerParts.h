#pragma once

// What the scene drawer's files share: small helpers and the limits they draw within. Only the
// drawer's own .cpp files include it.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>

#include "app/desktop/Palette.h"
#include "app/desktop/SceneDrawer.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace desktop::drawing {

inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// New sprite pixels baked in one frame before sizes that change every frame (a scale
// animation) are drawn scaled from their latest bake instead.
inline constexpr std::size_t kBakeBudgetPixels = 400000;
// A scene baked in slices is drawn whole after this many frames left undrawn, whatever is left.
inline constexpr int kMostDeferredFrames = 20;
// With a bake budget, a frame sprite this large that a scene asks for after its first picture is
// painted a band a frame rather than in the frame that asks (a few tens of milliseconds).
inline constexpr std::size_t kBandedBakePixels = 40000;
// A band of a banded bake: a few milliseconds of painting.
inline constexpr std::size_t kBandPixels = 24000;
// Pixels of baked sprites kept in textures; beyond it the least recently used go.
inline constexpr std::size_t kCacheBudgetPixels = 5000000;
inline constexpr std::uint64_t kKeepUnusedFrames = 240;

inline Rgba ToRgba(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The colour's hue and saturation at full brightness: pictures bring their own shading.
inline Rgba HueOf(Rgba c) {
    float m = std::max({c.r, c.g, c.b});
    if (m <= 0.02f) return c;
    return {c.r / m, c.g / m, c.b / m, c.a};
}

inline bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
        if (t->Owner().GetComponent<engine::Canvas>()) return true;
    return false;
}

// A control whose own caption or price is a price out of reach shows a dimmed face.
inline bool CaptionsLockedPrice(const engine::GameObject& control) {
    for (const engine::Transform* child : control.transform().Children()) {
        const auto* text = child->Owner().GetComponent<engine::Text>();
        if (text && text->look.locked && child->Owner().ActiveInHierarchy()) return true;
    }
    return false;
}

// A button face dimmed because a caption's price is out of reach (see DrawImage).
inline bool DimmedForLockedPrice(const engine::GameObject& control) {
    const auto* face = control.GetComponent<engine::Image>();
    return face && NormaliseSpriteId(face->sprite) == "button" && CaptionsLockedPrice(control);
}

inline const engine::Button* OwningButton(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const auto* button = t->Owner().GetComponent<engine::Button>()) return button;
        if (t->Owner().GetComponent<engine::Canvas>()) break;
    }
    return nullptr;
}

inline std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

inline std::string Key(std::string_view id, int w, int h, Rgba tint, int variant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "|%dx%d|%08x|%d", w, h, Pack(tint), variant);
    std::string key(id);
    key += buffer;
    return key;
}

// One object's sprite whatever its size: a scale animation changes only the size.
inline std::string Family(std::string_view id, Rgba tint, int variant, const void* owner) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "|%08x|%d|%p", Pack(tint), variant, owner);
    std::string key(id);
    key += buffer;
    return key;
}

// Confetti takes the palette's colours, one per particle.
inline constexpr Rgba kConfetti[] = {Hex(0xffc93c), Hex(0xff5e7e), Hex(0x4fc3f7),
                                     Hex(0x7ee081), Hex(0xb388ff), Hex(0xffffff)};

// The first image drawn in a canvas tree, if any.
inline const engine::Image* FirstImage(const engine::GameObject& object) {
    if (!object.ActiveSelf() || object.PendingDestroy()) return nullptr;
    for (const auto& component : object.Components())
        if (const auto* element = dynamic_cast<const engine::UiElement*>(component.get());
            element && element->enabled)
            return dynamic_cast<const engine::Image*>(element);
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (const engine::Image* image = FirstImage(t.GetChild(i)->Owner())) return image;
    return nullptr;
}

inline float Wave(double t, float rate) {
    return static_cast<float>(std::sin(t * static_cast<double>(rate)));
}

inline bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace desktop::drawing
