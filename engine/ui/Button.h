#pragma once

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control. Its hit area is the raycast-target elements on its object and its children
// (usually an Image). Pointer down on it calls onPointerDown; the release of that same
// pointer, wherever it is lifted, calls onPointerUp, so a held control (the hook, the push
// bar) is always let go; a release over the same button is also a click (onClick).
// A button that is disabled, non-interactable or hidden receives nothing, but a visible one
// still takes the touch, so a tap on a greyed-out control never falls through to the field.
class Button : public Cloneable<Button, Component> {
public:
    bool enabled = true;
    bool interactable = true;
    // The keyboard key that presses it in a window (a host with keys maps its own onto these).
    Key key = Key::None;
    // Pressed by the watcher while a watched run plays, when the game takes no other input
    // (the run's SKIP): its click comes at the press.
    bool forWatcher = false;

    UiEvent onClick;
    UiEvent onPointerDown;
    UiEvent onPointerUp;

    // Enabled, interactable and on an active object that is not being destroyed.
    bool Receives() const;

    void OnAttached() override;
};

}  // namespace engine
