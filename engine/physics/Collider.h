#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2CircleShape;
class b2Fixture;
class b2PolygonShape;
class b2Shape;

namespace engine {

struct PhysicsBody;
class RigidBody;

// A shape in the play plane. On an object with a RigidBody it shapes that body; on its own it is
// a static body that follows the object's transform (tweens, parents). Sizes are in the object's
// local units and follow its world scale. A collider switched off leaves all contacts at once;
// switched on again it may report a new begin-contact.
class Collider : public Component {
public:
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    float Friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back at full speed.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // A sensor blocks no body and stops no particle, but still reports its contacts (the gun's
    // catch zone, the hazard sink).
    bool IsSensor() const { return sensor_; }
    void SetSensor(bool sensor);
    // Taps only: found by taps and point queries, but it touches nothing and reports no contact,
    // so a tap surface may cover the whole field.
    bool IsTapsOnly() const { return tapsOnly_; }
    void SetTapsOnly(bool tapsOnly);
    // A touch target takes taps that land beside it, within the input's touch radius (the
    // nearest target first): for small, fast objects a finger would otherwise miss.
    bool IsTouchTarget() const { return touchTarget_; }
    void SetTouchTarget(bool touchTarget) { touchTarget_ = touchTarget; }

    // The RigidBody on the same object, if any.
    RigidBody* AttachedRigidBody() const;

    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeInHierarchy) override;

protected:
    Collider() = default;
    Collider(const Collider& other);  // settings only: a copy makes its own fixture

    void ShapeChanged();

private:
    friend class PhysicsWorld;

    // The shape at this world scale, written into one of the two buffers; null when the scaled
    // shape is too small to touch anything.
    virtual b2Shape* BuildShape(Vec2 lossyScale, b2CircleShape& circle, b2PolygonShape& box) const = 0;

    bool enabled_ = true;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool sensor_ = false;
    bool tapsOnly_ = false;
    bool touchTarget_ = false;
    PhysicsBody* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
};

// A circle: world radius = radius * max(|world scale x|, |world scale y|).
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    explicit SphereCollider(float radius = 0.5f, Vec2 center = {}) : radius_(radius), center_(center) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Vec2 Center() const { return center_; }
    void SetCenter(Vec2 center);
    float WorldRadius() const;

private:
    b2Shape* BuildShape(Vec2 lossyScale, b2CircleShape& circle, b2PolygonShape& box) const override;

    float radius_;
    Vec2 center_;
};

// A box: world size = size scaled by the world scale.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    explicit BoxCollider(Vec2 size = {1, 1}, Vec2 center = {}) : size_(size), center_(center) {}

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Vec2 Center() const { return center_; }
    void SetCenter(Vec2 center);
    Vec2 WorldSize() const;

private:
    b2Shape* BuildShape(Vec2 lossyScale, b2CircleShape& circle, b2PolygonShape& box) const override;

    Vec2 size_;
    Vec2 center_;
};

}  // namespace engine
