#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct PhysicsBody;

enum class ForceMode {
    Force,    // F over one fixed step: dv = F * dt / m, applied in the next step
    Impulse,  // at once: dv = J / m
};

// A body moved by the physics world: dynamic (gravity, forces, contacts), or kinematic, when it
// follows its transform and only pushes dynamic bodies. Colliders on the same object give it its
// shape. Settings may change at any time.
class RigidBody : public Cloneable<RigidBody, Component> {
public:
    RigidBody() = default;
    // A copy takes the settings, starts at rest and makes its own body when attached.
    RigidBody(const RigidBody& other);

    bool IsKinematic() const { return kinematic_; }
    // Switching to kinematic stops the body where it is (velocity cleared).
    void SetKinematic(bool kinematic);

    // Frozen rotation about the plane's normal (the only rotation a plane body has).
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Total mass, whatever the collider sizes. Must be positive.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    // Linear and angular damping.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    // Continuous collision against other dynamic bodies too (against static and kinematic
    // colliders it is always on).
    bool IsBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // Linear velocity in world units per second. Setting it on a kinematic body does nothing:
    // kinematic bodies follow their transform.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocityDegrees() const;

    // Dynamic bodies only; wakes the body.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnAttached() override;
    void OnDetached() override;
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    friend class PhysicsWorld;

    bool kinematic_ = false;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
