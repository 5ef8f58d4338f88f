#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// Spins its object about one local axis at a steady speed, keeping the other two angles it
// started with.
class ObjectRotator : public engine::Cloneable<ObjectRotator, engine::Behaviour> {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    Axis RotateAxis = Axis::Z;
    float RotarSpeed = 90.0f;  // degrees per second; negative spins the other way

    void Start() override;
    void Update() override;

    float Degree() const { return rotateDegree; }

private:
    float rotateDegree = 0.0f;
    engine::Vec3 OriginalRotate{};
};

}  // namespace game
