#pragma once

#include <algorithm>
#include <string>

#include "engine/render/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

// How a filled image shows a part of itself: None draws it whole; Horizontal grows from the
// left edge, Vertical from the bottom, Radial clockwise from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

// A UI image: a sprite by its id, tinted by colour, optionally drawn only in part.
class Image : public Cloneable<Image, UiElement> {
public:
    std::string sprite;
    Color color{};
    FillMethod fillMethod = FillMethod::None;

    float FillAmount() const { return fillAmount_; }
    // Kept within 0..1, so a bar lowered past empty stays empty.
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
