#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Engine;
class GameObject;

// The root of a UI tree. Its units are those of a 1080 x 1920 reference screen, so adding it
// sets the object's local scale to 10/1920 (the camera shows 10 world units of height) and
// the local positions of its children are canvas units. Canvases are drawn and hit in the
// order of sortingOrder (higher on top), then of creation.
class Canvas : public Cloneable<Canvas, Component> {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr float kUnitScale = 10.0f / kReferenceHeight;  // world units per canvas unit

    int sortingOrder = 0;

    void OnAttached() override;
    void OnDetached() override;
};

// A new canvas root, centred on the main camera (or the origin), at depth 0.
GameObject& CreateCanvas(Engine& engine, std::string name = "Canvas");

}  // namespace engine
