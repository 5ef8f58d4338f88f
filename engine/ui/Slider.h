#pragma once

#include <algorithm>

#include "engine/render/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

// A progress bar: value between minValue and maxValue, drawn as a fill of the element from
// its left edge. It shows progress only; the pointer does not move it.
class Slider : public Cloneable<Slider, UiElement> {
public:
    float minValue = 0;
    float maxValue = 1;
    Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
    Color fillColor{};

    float Value() const { return value_; }
    // Kept within the range as it stands when set.
    void SetValue(float v) {
        value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    }
    // The filled part, 0..1 (0 when the range is empty).
    float NormalizedValue() const {
        float range = maxValue - minValue;
        return range != 0 ? std::clamp((Value() - minValue) / range, 0.0f, 1.0f) : 0.0f;
    }

private:
    float value_ = 0;
};

}  // namespace engine
