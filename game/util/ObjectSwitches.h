#pragma once

// Switches the behaviours flip on scene objects: a body's kinematic flag, a collider, a
// particle burst. Each does nothing when the object or its component is missing, so a scene
// edit that drops one cannot bring a level down.

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"

namespace game {

inline void SetKinematic(engine::GameObject* object, bool kinematic) {
    if (!object) return;
    if (auto* body = object->GetComponent<engine::RigidBody>()) body->SetKinematic(kinematic);
}
inline void SetKinematic(const engine::ObjectRef& object, bool kinematic) {
    SetKinematic(object.Get(), kinematic);
}

template <class C>
void SetColliderEnabled(engine::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* collider = object->GetComponent<C>()) collider->SetEnabled(enabled);
}
template <class C>
void SetColliderEnabled(const engine::ObjectRef& object, bool enabled) {
    SetColliderEnabled<C>(object.Get(), enabled);
}

inline void PlayParticle(const engine::ObjectRef& object) {
    if (engine::GameObject* o = object.Get())
        if (auto* emitter = o->GetComponent<engine::ParticleEmitter>()) emitter->Play();
}

}  // namespace game
