/*
 * Keeps the list of canvases and derives from it, afresh on each request, the back-to-front order
 * in which UI elements are drawn and hit. Canvases enter and leave the list through their own
 * attach and detach hooks. Canvases sorts the roots, ForEachElement walks their trees in that
 * order, and HitTest reads the walk backwards to find the topmost control, so drawing and hitting
 * cannot disagree. The service also hands the tween service a rule that tells UI from field
 * objects.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElement.h"

namespace engine {

namespace {

bool Visible(const GameObject& object) {
    return object.ActiveInHierarchy() && !object.PendingDestroy();
}

// Starts at the parent, so a canvas does not count as being above itself.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* p = object.transform().Parent(); p; p = p->Parent())
        if (p->Owner().GetComponent<Canvas>()) return true;
    return false;
}

void VisitTree(GameObject& object, const std::function<void(UiElement&)>& visit) {
    // Checking the object's own flag is enough here: the walk came down through active parents,
    // and ForEachElement has checked everything above the root.
    if (!object.ActiveSelf() || object.PendingDestroy()) return;
    for (const auto& component : object.Components())
        if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->enabled)
            visit(*element);
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) VisitTree(t.GetChild(i)->Owner(), visit);
}

// The button an element belongs to: on its own object or the nearest parent that has one,
// up to its canvas root.
Button* OwningButton(const UiElement& element) {
    // The button is looked for before the canvas, so a button on the canvas object itself still
    // counts. The climb ends at the nearest canvas, even a nested one.
    for (const Transform* t = &element.Owner().transform(); t; t = t->Parent()) {
        if (auto* button = t->Owner().GetComponent<Button>()) return button;
        if (t->Owner().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

bool Button::Receives() const {
    return enabled && interactable && Visible(Owner());
}

void Button::OnAttached() {
    GetEngine().Service<UiService>();
}

void Canvas::OnAttached() {
    // Overwrites whatever scale the object had. A child at local y 960, half the reference height,
    // then sits 5 world units above the root.
    Owner().transform().localScale = {kUnitScale, kUnitScale, kUnitScale};
    GetEngine().Service<UiService>().Register(*this);
}

void Canvas::OnDetached() {
    // FindService, not Service: detaching must not create the service just to leave its list.
    if (auto* service = GetEngine().FindService<UiService>()) service->Unregister(*this);
}

GameObject& CreateCanvas(Engine& engine, std::string name) {
    Vec3 camera = engine.Service<CameraService>().MainView().position;
    GameObject& root = engine.Objects().Create(std::move(name));
    // The camera position is read once, so a camera that moves later leaves the canvas where it
    // is.
    root.transform().localPosition = {camera.x, camera.y, 0};
    root.AddComponent<Canvas>();
    return root;
}

UiService::UiService(Engine& engine) {
    // The rule is a static function and holds no pointer to this service.
    engine.Service<TweenService>().SetRealTimePredicate(&UiService::IsRealTimeUi);
}

void UiService::Register(Canvas& canvas) {
    canvases_.push_back({Ref<Canvas>(canvas), nextSerial_++});
}

void UiService::Unregister(const Canvas& canvas) {
    // Handles whose canvas has already gone are swept out in the same pass.
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(),
                       [&canvas](const Entry& e) { return !e.canvas.Alive() || e.canvas.Get() == &canvas; }),
        canvases_.end());
}

std::vector<Canvas*> UiService::Canvases() const {
    // Each live root with its order read once, so the sort never goes back to a handle.
    struct Root {
        Canvas* canvas;
        int order;
        std::uint64_t serial;
    };
    std::vector<Root> roots;
    // Nested canvases are skipped because the walk reaches them inside their root's tree; listing
    // them too would visit their elements twice. Hidden roots stay in the result.
    for (const Entry& e : canvases_)
        if (Canvas* c = e.canvas.Get(); c && !HasCanvasAbove(c->Owner()))
            roots.push_back({c, c->sortingOrder, e.serial});
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        // Orders 5, 0, 0 with serials 1, 2, 3 come out as serials 2, 3, 1.
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    std::vector<Canvas*> result;
    result.reserve(roots.size());
    for (const Root& root : roots) result.push_back(root.canvas);
    return result;
}

void UiService::ForEachElement(const std::function<void(UiElement&)>& visit) const {
    for (Canvas* canvas : Canvases())
        if (Visible(canvas->Owner())) VisitTree(canvas->Owner(), visit);
}

UiHit UiService::HitTest(Vec2 worldPoint, bool passWatcherControls) const {
    std::vector<UiElement*> drawn;
    ForEachElement([&drawn](UiElement& element) { drawn.push_back(&element); });
    // Last drawn is topmost, so the first match from the end wins. A button that cannot receive is
    // returned all the same, which lets it take the touch.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        UiElement* element = *it;
        if (!element->raycastTarget || !element->Contains(worldPoint)) continue;
        if (Button* button = OwningButton(*element)) {
            // Goes on to whatever lies beneath the watcher's control instead of reporting a miss.
            if (passWatcherControls && button->forWatcher) continue;
            return {element, button};
        }
    }
    return {};
}

bool UiService::IsRealTimeUi(const GameObject& object) {
    // Objects that take part in physics follow game time even when drawn as UI.
    if (object.GetComponent<Collider>() || object.GetComponent<RigidBody>()) return false;
    // The nearest UI element on the object or above it decides, so a panel's label slides
    // with its panel; an object with none up to its root is a field object.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (const auto* element = t->Owner().GetComponent<UiElement>()) return element->realTimeTweens;
    return false;
}

}  // namespace engine
