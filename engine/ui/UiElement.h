#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Look.h"

namespace engine {

// A rectangle of the UI, centred on its object (pivot at the centre), `size` in the object's
// local units: canvas units for a direct child of the canvas root. Text, Image and Slider
// are elements; an element may also be added on its own as an empty panel.
class UiElement : public Cloneable<UiElement, Component> {
public:
    bool enabled = true;  // a disabled element is neither drawn nor hit
    Vec2 size{100, 100};
    // Whether the pointer can hit it: a hit on it goes to the button on it or on a parent.
    bool raycastTarget = true;
    // Pure UI (panels, buttons, banners, highlights) tweens in real time, so slides finish
    // while the game is paused. Objects with a collider or rigid body (the bars, the net)
    // follow game time whatever this says; clear it for other UI that must too.
    bool realTimeTweens = true;
    // How the host draws it beyond its own fields: decoration, shading, animations (real time
    // by default, as UI).
    Look look = Look::Ui();

    // Whether the world point falls inside the element's rectangle as its object is placed,
    // rotated and scaled now. A collapsed (zero-scaled) element contains nothing.
    bool Contains(Vec2 worldPoint) const;

    void OnAttached() override;
};

}  // namespace engine
