#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A UI text, drawn by the host inside the element's rectangle.
class Text : public Cloneable<Text, UiElement> {
public:
    std::string text;
    float fontSize = 36;  // canvas units
    Color color{};
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
