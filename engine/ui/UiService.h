#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class GameObject;
class UiElement;

// What the pointer hits in the UI at a world point.
struct UiHit {
    UiElement* element = nullptr;  // the topmost raycast target that belongs to a button
    Button* button = nullptr;      // that button; it may not receive (disabled, non-interactable)
    explicit operator bool() const { return button != nullptr; }
};

// Knows the canvases. Gives the host the UI in draw order and input the topmost control under
// a point; registers the real-time rule for UI tweens with the tween service.
class UiService : public EngineSystem {
public:
    explicit UiService(Engine& engine);

    // Root canvases (those not inside another canvas), back to front.
    std::vector<Canvas*> Canvases() const;

    // Every drawn element, back to front: canvases in order, each tree depth first with a
    // parent before its children and earlier siblings before later ones. Hidden objects
    // (and their children), objects being destroyed and disabled elements are left out.
    void ForEachElement(const std::function<void(UiElement&)>& visit) const;

    // The topmost raycast target under the point that sits on a button or inside one.
    // Elements that belong to no button (labels, backgrounds) let the pointer through.
    // `passWatcherControls`: a watched run's own input goes through the watcher's controls
    // (forWatcher): the player who made the run never saw them.
    UiHit HitTest(Vec2 worldPoint, bool passWatcherControls = false) const;

    // The rule the tween service asks: an object without collider or rigid body whose
    // nearest UI element (on itself, else on the closest parent with one) is marked
    // realTimeTweens. A bare container of UI with no element above it counts as a field
    // object; give it a UiElement of its own to make it UI.
    static bool IsRealTimeUi(const GameObject& object);

    void Register(Canvas& canvas);
    void Unregister(const Canvas& canvas);

private:
    struct Entry {
        Ref<Canvas> canvas;
        std::uint64_t serial;
    };
    std::vector<Entry> canvases_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
