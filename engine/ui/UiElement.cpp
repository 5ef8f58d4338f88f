#include "engine/ui/UiElement.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiService.h"

namespace engine {

bool UiElement::Contains(Vec2 worldPoint) const {
    const Transform& t = Owner().transform();
    // The play plane: only the x-y block of the world transform matters.
    Mat3 m = t.WorldLinear();
    float a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    Vec3 origin = t.Position();
    float dx = worldPoint.x - origin.x, dy = worldPoint.y - origin.y;
    float localX = (d * dx - b * dy) / det;
    float localY = (-c * dx + a * dy) / det;
    return std::fabs(localX) <= size.x * 0.5f && std::fabs(localY) <= size.y * 0.5f;
}

void UiElement::OnAttached() {
    // The UI service registers the real-time rule for UI tweens; make sure it exists.
    GetEngine().Service<UiService>();
}

}  // namespace engine
