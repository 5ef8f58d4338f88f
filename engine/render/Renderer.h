#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Look.h"

namespace engine {

class World;

// A named colour the host draws a renderer with; a ball changes colour by being given
// another material.
struct Material {
    std::string name;
    Color color{};
    bool operator==(const Material&) const = default;
};

enum class RenderShape { Rectangle, Circle };

// What the host needs to draw a field object: a shape of `size` world units (before the
// object's scale), centred on the object, in the material's colour, painted with `sprite`
// (none: a plain ball for a circle, a rounded box otherwise) and looking as `look` says.
// Drawing is the host's.
class Renderer : public Cloneable<Renderer, Component> {
public:
    bool enabled = true;
    Material material;
    RenderShape shape = RenderShape::Rectangle;
    Vec2 size{1, 1};
    std::string sprite;
    Look look;
    // Lower orders are drawn first; within an order, farther objects (larger z) first.
    int sortingOrder = 0;

    // The colour the host paints with: the material's, tinted by a sprite's own colour.
    virtual Color FinalColor() const { return material.color; }
};

// A sprite tinted by colour and by the material's colour.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    Color color{};

    Color FinalColor() const override { return color * material.color; }
};

// The renderers the host draws this frame, back to front: enabled ones on active objects,
// by sorting order, then from far (larger z) to near, then in the world's object order.
std::vector<const Renderer*> CollectRenderers(const World& world);

}  // namespace engine
