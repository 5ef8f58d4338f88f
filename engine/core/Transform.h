#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Local position, Euler rotation (degrees) and scale, relative to the parent.
// World values are composed through the parent chain on demand (chains are short).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};

    GameObject& Owner() const { return *owner_; }
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    std::size_t ChildCount() const { return children_.size(); }

    Vec3 Position() const;  // world position
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;   // world scale, ignoring skew
    Vec3 EulerAngles() const;  // world rotation; exact for rotations about z, as the play plane has
    float WorldRotationZ() const { return EulerAngles().z; }

    // Linear part (rotation and scale) and full point transform to world space.
    Mat3 WorldLinear() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Re-parent; by default keeps the world position, rotation and scale.
    void SetParent(Transform* parent, bool keepWorld = true);

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
