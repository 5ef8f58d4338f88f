/*
 * Holds collider settings and turns them into Box2D shapes. Each setter stores its value first and
 * then, if the collider has a body, tells that body's world, so settings made before attachment
 * are simply kept. Attaching registers the collider with the PhysicsWorld, and detaching removes
 * it. BuildShape fills one of the caller's two shape objects with the scaled geometry, or returns
 * null when there is nothing to collide with.
 */
#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Below this a scaled shape (a gun shrunk to nothing) gets no fixture: it cannot touch anything,
// and Box2D cannot compute the mass of an empty shape.
constexpr float kMinExtent = 1e-3f;

Vec2 WorldScaleOf(const GameObject& object) {
    const Transform& t = object.transform();
    if (!t.Parent()) return t.localScale.XY();
    return t.LossyScale().XY();
}
}  // namespace

// body_ is not copied: the copy takes the settings only and must not act on the body of the
// original.
Collider::Collider(const Collider& other)
    : Component(other),
      enabled_(other.enabled_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      sensor_(other.sensor_),
      tapsOnly_(other.tapsOnly_),
      touchTarget_(other.touchTarget_) {}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (body_) body_->world->SetColliderEnabled(*this, enabled);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (body_) body_->world->ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (body_) body_->world->ColliderMaterialChanged(*this);
}

void Collider::SetSensor(bool sensor) {
    sensor_ = sensor;
    if (body_) body_->world->ColliderMaterialChanged(*this);
}

void Collider::SetTapsOnly(bool tapsOnly) {
    tapsOnly_ = tapsOnly;
    if (body_) body_->world->ColliderMaterialChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
    return body_ ? body_->rigid : nullptr;
}

void Collider::OnAttached() {
    GetEngine().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDetached() {
    if (body_) body_->world->RemoveCollider(*this);
}

// Passes the whole body on, not just this collider.
void Collider::OnActiveChanged(bool activeInHierarchy) {
    if (body_) body_->world->SetActive(*body_, activeInHierarchy);
}

void Collider::ShapeChanged() {
    if (body_) body_->world->ColliderShapeChanged(*this);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(Vec2 center) {
    center_ = center;
    ShapeChanged();
}

// A circle cannot stretch, so the larger axis decides: radius 0.5 at scale (2, -3) gives 1.5.
float SphereCollider::WorldRadius() const {
    Vec2 s = WorldScaleOf(Owner());
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

b2Shape* SphereCollider::BuildShape(Vec2 lossyScale, b2CircleShape& circle, b2PolygonShape& /*box*/) const {
    const float r = radius_ * std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.y));
    // Written as a negated >= so that NaN fails too; infinity needs its own test.
    if (!(r >= kMinExtent) || !std::isfinite(r)) return nullptr;
    circle.m_radius = r;
    // The centre keeps the sign of the scale, so a mirrored object mirrors its offset.
    circle.m_p.Set(center_.x * lossyScale.x, center_.y * lossyScale.y);
    return &circle;
}

void BoxCollider::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vec2 center) {
    center_ = center;
    ShapeChanged();
}

Vec2 BoxCollider::WorldSize() const {
    Vec2 s = WorldScaleOf(Owner());
    return {size_.x * std::fabs(s.x), size_.y * std::fabs(s.y)};
}

b2Shape* BoxCollider::BuildShape(Vec2 lossyScale, b2CircleShape& /*circle*/, b2PolygonShape& box) const {
    const float hx = 0.5f * std::fabs(size_.x * lossyScale.x);
    const float hy = 0.5f * std::fabs(size_.y * lossyScale.y);
    // One thin side is enough to drop the box: size (1, 0.001) at scale 1 has hy = 0.0005, below
    // kMinExtent.
    if (!(hx >= kMinExtent && hy >= kMinExtent) || !std::isfinite(hx) || !std::isfinite(hy)) return nullptr;
    // SetAsBox takes half extents. The angle stays 0 because the shape is in the body's axes.
    box.SetAsBox(hx, hy, b2Vec2(center_.x * lossyScale.x, center_.y * lossyScale.y), 0.0f);
    return &box;
}

}  // namespace engine
