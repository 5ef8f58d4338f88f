#include "game/util/ObjectRotator.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"

namespace game {

void ObjectRotator::Start() {
    OriginalRotate = transform().localEulerAngles;
}

void ObjectRotator::Update() {
    // fmod keeps the sign of the sum, so the angle stays within -360..360 either way round.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * Time().DeltaTime(), 360.0f);
    engine::Vec3 angles{rotateDegree, OriginalRotate.y, OriginalRotate.z};
    if (RotateAxis == Axis::Y)
        angles = {OriginalRotate.x, rotateDegree, OriginalRotate.z};
    else if (RotateAxis == Axis::Z)
        angles = {OriginalRotate.x, OriginalRotate.y, rotateDegree};
    transform().localEulerAngles = angles;
}

}  // namespace game
