/*
 * Keeps a body's settings and passes changes to the physics world, while velocity, force and sleep
 * calls go straight to the Box2D body. Setters store the value first and tell the world only if
 * body_ is set, so settings made before attachment are kept for later. Nothing here assigns body_;
 * that is left to PhysicsWorld, a friend of the class.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Format.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// body_ is left out on purpose and stays null, so two components never drive or remove the same
// body.
RigidBody::RigidBody(const RigidBody& other)
    : Cloneable(other),
      kinematic_(other.kinematic_),
      freezeRotation_(other.freezeRotation_),
      bullet_(other.bullet_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      gravityScale_(other.gravityScale_) {}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (body_) body_->world->KinematicChanged(*body_);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    // Balls re-impose this every step, so an unchanged value costs nothing.
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

void RigidBody::SetMass(float mass) {
    // The negated test also catches NaN, for which every comparison is false; isfinite then stops
    // infinity. A rejected value leaves mass_ as it was, silently while there is no body_.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        if (body_) {
            GetEngine().Logger().Warning("RigidBody on " + Owner().name +
                                         ": mass must be positive, keeping " + FormatFloat(mass_));
        }
        return;
    }
    if (mass_ == mass) return;
    mass_ = mass;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

void RigidBody::SetDrag(float drag) {
    if (drag_ == drag) return;
    drag_ = drag;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

void RigidBody::SetAngularDrag(float drag) {
    if (angularDrag_ == drag) return;
    angularDrag_ = drag;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

void RigidBody::SetGravityScale(float scale) {
    if (gravityScale_ == scale) return;
    gravityScale_ = scale;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

void RigidBody::SetBullet(bool bullet) {
    if (bullet_ == bullet) return;
    bullet_ = bullet;
    if (body_) body_->world->RigidBodySettingsChanged(*body_);
}

Vec2 RigidBody::velocity() const {
    if (!body_ || !body_->body) return {};
    const b2Vec2& v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::SetVelocity(Vec2 velocity) {
    if (!body_ || !body_->Dynamic()) return;
    body_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    // Box2D wakes a body by itself only for a non-zero velocity, so this covers setting zero.
    body_->body->SetAwake(true);
}

float RigidBody::AngularVelocityDegrees() const {
    if (!body_ || !body_->body) return 0.0f;
    // Box2D works in radians: 3.14159 rad/s / 0.0174533 = 180 degrees per second.
    return body_->body->GetAngularVelocity() / kDegToRad;
}

void RigidBody::AddForce(Vec2 force, ForceMode mode) {
    if (!body_ || !body_->Dynamic()) return;
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse) {
        // With mass 2, an impulse of 6 adds 3 to the speed at once. The true wakes a sleeping
        // body, which would otherwise ignore the call.
        body_->body->ApplyLinearImpulseToCenter(f, true);
    } else {
        // Box2D integrates a force over the next step: dv = F * dt / m.
        body_->body->ApplyForceToCenter(f, true);
    }
}

void RigidBody::Sleep() {
    // Box2D also clears velocity and pending forces here, so waking does not resume the old
    // motion.
    if (body_ && body_->body) body_->body->SetAwake(false);
}

void RigidBody::WakeUp() {
    if (body_ && body_->body && body_->body->GetType() != b2_staticBody) body_->body->SetAwake(true);
}

bool RigidBody::IsSleeping() const {
    // Without a body the answer is false, not asleep.
    return body_ && body_->body && !body_->body->IsAwake();
}

void RigidBody::OnAttached() {
    GetEngine().Service<PhysicsWorld>().AddRigidBody(*this);
}

void RigidBody::OnDetached() {
    if (body_) body_->world->RemoveRigidBody(*this);
}

void RigidBody::OnActiveChanged(bool activeInHierarchy) {
    if (body_) body_->world->SetActive(*body_, activeInHierarchy);
}

}  // namespace engine
