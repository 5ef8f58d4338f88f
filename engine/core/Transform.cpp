/*
 * Converts between local and world space by walking the parent chain on every call. Nothing is
 * cached, so a changed local field counts at once. Points go through rotation matrices, while
 * LossyScale and EulerAngles combine plain per-axis values and can differ from the matrix result
 * when rotations mix.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Mat3 Transform::WorldLinear() const {
    Mat3 local = Mat3::FromEulerDegrees(localEulerAngles) * Mat3::Scale(localScale);
    return parent_ ? parent_->WorldLinear() * local : local;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scales, rotates, then moves. With scale 2, 90 degrees about z and position (5, 0, 0), the
    // point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
    Vec3 world = Mat3::FromEulerDegrees(localEulerAngles) * localScale.Scaled(p) + localPosition;
    return parent_ ? parent_->TransformPoint(world) : world;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Ancestors are undone first, from the root down, the reverse of TransformPoint.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Mat3 local = Mat3::FromEulerDegrees(localEulerAngles) * Mat3::Scale(localScale);
    return local.Inverse() * (inParent - localPosition);
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale);
    return s;
}

Vec3 Transform::EulerAngles() const {
    Vec3 e = localEulerAngles;
    for (Transform* p = parent_; p; p = p->parent_) e += p->localEulerAngles;
    return e;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, because all three depend on the old parent chain.
    Vec3 worldPos = Position();
    Vec3 worldScale = LossyScale();
    Vec3 worldEuler = EulerAngles();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
        Vec3 parentEuler = parent_ ? parent_->EulerAngles() : Vec3{};
        // World scale 6 under a parent scale of 2 gives 3. A zero parent scale leaves the world
        // value as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                      div(worldScale.z, parentScale.z)};
        localEulerAngles = worldEuler - parentEuler;
        localPosition = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    owner_->OnParentChanged();
}

}  // namespace engine
