#pragma once

// Small helpers the behaviours of the play field and the tutorial share. The scene wires every
// reference, but a scene edit that drops one must not bring the level down: each helper does
// nothing when its object or component is missing.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "game/util/ObjectSwitches.h"

namespace game {

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

inline void SetActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

inline void SetLocalPosition(const engine::ObjectRef& object, engine::Vec3 position) {
    if (engine::GameObject* o = object.Get()) o->transform().localPosition = position;
}

inline void SetLocalScale(const engine::ObjectRef& object, engine::Vec3 scale) {
    if (engine::GameObject* o = object.Get()) o->transform().localScale = scale;
}

// A linear move in local coordinates on the given axes.
inline void MoveLocal(engine::Engine& engine, const engine::ObjectRef& object, engine::Vec3 target,
                      std::uint8_t axes, float seconds, const char* ease = "linear") {
    engine::GameObject* o = object.Get();
    if (!o) return;
    engine::TweenOptions options;
    options.axes = axes;
    options.ease = ease;
    options.isLocal = true;
    engine.Service<engine::TweenService>().MoveTo(*o, target, seconds, std::move(options));
}

// The same move to where a marker sits in its parent (the hook's and the rod's resting and
// lowered places); nothing when the marker is missing.
inline void MoveLocalTo(engine::Engine& engine, const engine::ObjectRef& object,
                        const engine::ObjectRef& marker, std::uint8_t axes, float seconds) {
    if (engine::GameObject* m = marker.Get())
        MoveLocal(engine, object, m->transform().localPosition, axes, seconds);
}

// A linear scale of the local x scale only; y and z keep their value.
inline void ScaleX(engine::Engine& engine, const engine::ObjectRef& object, float x, float seconds) {
    engine::GameObject* o = object.Get();
    if (!o) return;
    engine::TweenOptions options;
    options.axes = engine::TweenAxis::X;
    engine.Service<engine::TweenService>().ScaleTo(*o, {x, 0, 0}, seconds, std::move(options));
}

}  // namespace game
