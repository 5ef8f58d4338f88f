#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class PhysicsWorld;
class RigidBody;

// The physics service's record of one object's Box2D body, shared by the object's RigidBody and
// colliders. Internal to engine/physics.
struct PhysicsBody {
    PhysicsWorld* world = nullptr;
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    RigidBody* rigid = nullptr;  // none: a static body that follows the transform
    std::vector<Collider*> colliders;
    std::size_t index = 0;  // place in the world's list
    bool active = true;     // the object is shown, so the body is in the world
    bool warnedBadPose = false;

    // The transform's world pose and scale at the last sync...
    Vec2 syncedPosition{};
    float syncedDegrees = 0;
    Vec2 syncedScale{1, 1};
    // ...and the body's own pose then, so untouched values are never rewritten (degrees and
    // radians do not round-trip exactly).
    Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;

    // Behaviours that get the contact calls; rebuilt when the object's component count changes
    // (components are only ever added to a live object).
    std::vector<Behaviour*> behaviours;
    std::size_t componentsSeen = static_cast<std::size_t>(-1);

    bool Dynamic() const;  // PhysicsWorld.cpp
};

}  // namespace engine
