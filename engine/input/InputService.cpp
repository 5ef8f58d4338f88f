/*
 * Turns pointer, key and back input into presses, drags, releases and clicks on buttons and scene
 * objects. The calls from outside mostly just queue; OnInput then works through watcher input,
 * back, pointers and keys, in that order. A press picks its target once and keeps it in pointers_
 * until the same id is released, and a click needs the release to land on the pressed button. A
 * key bound to a control becomes pointer events at the control's centre, so it takes the same
 * path. While watching_ is set, new input goes to separate queues that can click only buttons
 * marked forWatcher.
 */
#include "engine/input/InputService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// The common test for objects that may take input; one already marked for destruction no longer
// counts, even if it is still active.
bool Shown(const GameObject& object) {
    return object.ActiveInHierarchy() && !object.PendingDestroy();
}

// Calls the pointer hook on every enabled behaviour of the object. Index loop and a weak
// reference: a handler may add components, hide the object or destroy it at once.
void SendToBehaviours(GameObject& object, void (Behaviour::*hook)()) {
    ObjectRef ref = object.Handle();
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        if (!ref.Alive() || !Shown(object)) return;
        if (auto* behaviour = dynamic_cast<Behaviour*>(object.Components()[i].get());
            behaviour && behaviour->enabled)
            (behaviour->*hook)();
    }
}

}  // namespace

InputService::InputService(Engine& engine) : engine_(engine) {}

void InputService::SetScreenSize(Vec2 size) {
    // Written as a negated "greater than" so that NaN is refused along with zero and negative
    // sizes; the last good size stays in use.
    if (!(size.x > 0 && size.y > 0)) {
        engine_.Logger().Warning("Input: ignoring a screen size without area");
        return;
    }
    screenSize_ = size;
}

void InputService::Queue(const PointerEvent& event) {
    if (watching_) {
        watcherPointers_.push_back(event);
        return;
    }
    queue_.push_back(event);
}

void InputService::BackKey() {
    if (watching_) {
        watcherBack_ = true;
        return;
    }
    backQueued_ = true;
}

// The watcher's queues are emptied on the way in and on the way out, so input from one mode does
// not act in the other. The game's own queues and held pointers are left alone, and OnInput still
// works through what was queued before.
void InputService::SetWatching(bool watching) {
    watching_ = watching;
    watcherPointers_.clear();
    watcherKeys_.clear();
    watcherBack_ = false;
}

// Invokes onClick alone, without onPointerDown or onPointerUp, so a watcher's click leaves no hold
// to release.
void InputService::ClickForWatcher(Button& button) {
    if (button.forWatcher && button.Receives()) button.onClick.Invoke();
}

void InputService::HandleWatcher() {
    // The queues are emptied before the early return below, so input that arrives while the game
    // is covered is dropped, not saved up. Input queued by a click handler waits for the next
    // call.
    std::vector<PointerEvent> pointers;
    pointers.swap(watcherPointers_);
    std::vector<Key> keys;
    keys.swap(watcherKeys_);
    const bool back = std::exchange(watcherBack_, false);
    const auto* ui = engine_.FindService<UiService>();
    if (!ui || covered_) return;
    for (const PointerEvent& event : pointers) {
        // A watcher's tap acts on the press itself; moves and releases mean nothing here.
        if (event.phase != PointerPhase::Down) continue;
        const Vec2 world =
            event.inWorld
                ? event.position
                : MainView().ScreenToWorld({event.position.x, event.position.y, 0}, event.screenSize).XY();
        if (UiHit hit = ui->HitTest(world); hit.button) ClickForWatcher(*hit.button);
    }
    if (back) keys.push_back(Key::Back);
    // The control is looked up key by key, after the earlier clicks have run, so a control they
    // hid or covered is judged as it is now.
    for (Key key : keys)
        if (GameObject* control = ControlBoundTo(key))
            if (auto* button = control->GetComponent<Button>()) ClickForWatcher(*button);
}

// The event carries the screen size of this moment, so a resize before OnInput does not shift the
// point when it is converted. The flag tells screen positions (false) from world positions (true).
void InputService::PointerDown(int id, Vec2 screenPosition) {
    Queue({PointerPhase::Down, id, screenPosition, false, screenSize_});
}
void InputService::PointerMove(int id, Vec2 screenPosition) {
    Queue({PointerPhase::Move, id, screenPosition, false, screenSize_});
}
void InputService::PointerUp(int id, Vec2 screenPosition) {
    Queue({PointerPhase::Up, id, screenPosition, false, screenSize_});
}
void InputService::PointerDownWorld(int id, Vec2 worldPosition) {
    Queue({PointerPhase::Down, id, worldPosition, true, screenSize_});
}
void InputService::PointerMoveWorld(int id, Vec2 worldPosition) {
    Queue({PointerPhase::Move, id, worldPosition, true, screenSize_});
}
void InputService::PointerUpWorld(int id, Vec2 worldPosition) {
    Queue({PointerPhase::Up, id, worldPosition, true, screenSize_});
}

CameraView InputService::MainView() const {
    const auto* cameras = engine_.FindService<CameraService>();
    return cameras ? cameras->MainView() : CameraView{};
}

Vec2 InputService::ScreenToWorld(Vec2 screenPosition) const {
    return MainView().ScreenToWorld({screenPosition.x, screenPosition.y, 0}, screenSize_).XY();
}

Vec2 InputService::WorldToScreen(Vec2 worldPosition) const {
    return MainView().WorldToScreen({worldPosition.x, worldPosition.y, 0}, screenSize_).XY();
}

// Twice the half height is the whole view height, so the radius is a fixed share of the view and
// grows in world units as the camera zooms out.
float InputService::TouchRadius() const {
    return 2 * MainView().HalfHeight() * kTouchRadiusOfViewHeight;
}

bool InputService::IsPointerDown(int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

void InputService::OnInput() {
    HandleWatcher();
    // A back press made while covered is dropped, since the flag is cleared either way. Several
    // BackKey calls before one OnInput count as one press.
    backPressed_ = backQueued_ && !covered_;
    backQueued_ = false;
    if (backPressed_) {
        ForEachObserver([](const InputObserver& o) {
            if (o.back) o.back();
        });
        onBack.Invoke();
    }

    // Events queued by the handlers themselves wait for the next frame.
    std::vector<PointerEvent> events;
    events.swap(queue_);
    for (const PointerEvent& event : events) {
        // Releases pass even when covered, or a held control would stay down; Handle sees to it
        // that they do not click. The flag is read for each event, so a handler that covers the
        // game stops the presses after it.
        if (covered_ && event.phase != PointerPhase::Up) continue;
        Handle(event);
    }

    // WasKeyPressed answers for one frame, from here to the next OnInput. The back and pointer
    // handlers above still see the previous frame's keys.
    pressedKeys_.clear();
    std::vector<KeyEvent> keys;
    keys.swap(keyQueue_);
    for (const KeyEvent& event : keys) HandleKey(event);
}

// Finds the control a key would press, or null. Whether its button currently receives is not
// tested here; Press and ClickForWatcher do that.
GameObject* InputService::ControlBoundTo(Key key) const {
    const auto* ui = engine_.FindService<UiService>();
    if (!ui || key == Key::None) return nullptr;
    // A control waiting outside the view (slid aside until it is offered) cannot be tapped, so
    // its key does not press it either.
    const CameraView view = MainView();
    // The centre decides: with the view at x = 10 and a half width of 8, a control at 17 is in
    // view and one at 19 is not.
    auto inView = [&view](const GameObject& control) {
        const Vec3 at = control.transform().Position();
        return std::fabs(at.x - view.position.x) <= view.HalfWidth() &&
               std::fabs(at.y - view.position.y) <= view.HalfHeight();
    };
    // A key clicks its control at the control's centre, so a control whose centre something
    // else covers (a dialogue's box or one of its buttons) is not the key's: the click would
    // press what covers it.
    auto uncovered = [ui](const GameObject& control, const Button& button) {
        return ui->HitTest(control.transform().Position().XY()).button == &button;
    };
    GameObject* found = nullptr;
    ui->ForEachElement([&](UiElement& element) {
        const auto* button = element.Owner().GetComponent<Button>();
        // The hit test comes last, so it runs just for buttons that have the key and are in view.
        // If several pass, the last one visited wins.
        if (button && button->key == key && inView(element.Owner()) && uncovered(element.Owner(), *button))
            found = &element.Owner();
    });
    return found;
}

// Both halves are queued together and so handled in the same OnInput. True means that a control
// was found, not that it was clicked: its button may refuse the press.
bool InputService::ClickKey(Key key, int pointerId) {
    GameObject* control = ControlBoundTo(key);
    if (!control) return false;
    const Vec2 at = control->transform().Position().XY();
    PointerDownWorld(pointerId, at);
    PointerUpWorld(pointerId, at);
    return true;
}

// A key goes one way or the other, never both: a bound control takes it, and listeners hear of it
// only when there is none.
bool InputService::PressKey(Key key, int pointerId) {
    if (ClickKey(key, pointerId)) return true;
    KeyDown(key);
    return false;
}

namespace {

// Zero means "not a hold key" and is tested as false by the callers, so neither pointer constant
// may be 0.
int HoldKeyPointer(Key key) {
    if (key == Key::Space) return InputService::kSpaceKeyPointer;
    if (key == Key::LeftShift) return InputService::kLeftShiftKeyPointer;
    return 0;
}

}  // namespace

// Hold keys press their control now and let go in KeyboardUp, while other keys make a whole click
// at once. A hold key without a control is dropped and does not reach the key listeners.
void InputService::KeyboardDown(Key key) {
    if (const int pointer = HoldKeyPointer(key)) {
        if (keyHolds_.count(pointer)) return;  // already held by this key
        GameObject* control = ControlBoundTo(key);
        if (!control) return;
        const Vec2 at = control->transform().Position().XY();
        // The point is kept so that the release goes where the press went, even if the control has
        // moved or lost its key by then.
        keyHolds_[pointer] = at;
        PointerDownWorld(pointer, at);
        return;
    }
    if (key == Key::Back) {
        // A control bound to the back key (the shop's BACK) takes it; else it is the game's.
        if (!ClickKey(Key::Back, kClickKeyPointer)) BackKey();
        return;
    }
    PressKey(key, kClickKeyPointer);
}

void InputService::KeyboardUp(Key key) {
    if (const int pointer = HoldKeyPointer(key)) {
        const auto held = keyHolds_.find(pointer);
        if (held == keyHolds_.end()) return;
        const Vec2 at = held->second;
        keyHolds_.erase(held);
        PointerUpWorld(pointer, at);
        return;
    }
    // If the key clicked a control when it went down, it was never put in heldKeys_, and HandleKey
    // ignores this release.
    KeyUp(key);
}

// Points into keyHolds_, so the pointer must not be kept past the key's release.
const Vec2* InputService::KeyHoldPoint(int pointerId) const {
    const auto held = keyHolds_.find(pointerId);
    return held == keyHolds_.end() ? nullptr : &held->second;
}

void InputService::ReleaseKeyboard() {
    // PointerUpWorld merely queues, so no handler can change keyHolds_ during the loop.
    for (const auto& [pointer, at] : keyHolds_) PointerUpWorld(pointer, at);
    keyHolds_.clear();
    ReleaseKeys();
}

void InputService::KeyDown(Key key) {
    if (key == Key::None) return;
    if (watching_)
        watcherKeys_.push_back(key);
    else
        keyQueue_.push_back({key, true});
}

// Releases are not queued while watching, since watcher keys click at once and hold nothing.
void InputService::KeyUp(Key key) {
    if (key != Key::None && !watching_) keyQueue_.push_back({key, false});
}

// The keys stay in heldKeys_ until HandleKey takes the queued releases, so IsKeyHeld remains true
// until the next OnInput.
void InputService::ReleaseKeys() {
    for (Key key : heldKeys_) KeyUp(key);
}

bool InputService::IsKeyHeld(Key key) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

bool InputService::WasKeyPressed(Key key) const {
    return std::find(pressedKeys_.begin(), pressedKeys_.end(), key) != pressedKeys_.end();
}

void InputService::HandleKey(const KeyEvent& event) {
    const bool held = IsKeyHeld(event.key);
    if (event.down) {
        // A repeated press (its release lost) stays one hold; a covered game takes none.
        if (held || covered_) return;
        ForEachObserver([&event](const InputObserver& o) {
            if (o.key) o.key(event.key, true);
        });
        // Recorded before the listeners run, so IsKeyHeld and WasKeyPressed are already true for
        // them. The observers above are told earlier, while the key does not count as held yet.
        heldKeys_.push_back(event.key);
        pressedKeys_.push_back(event.key);
        // A copy: a listener may add or remove listeners.
        const auto listeners = keyListeners_;
        for (const auto& [id, listener] : listeners) listener(event.key);
        return;
    }
    // A release without a recorded press is ignored, such as one whose press came while the game
    // was covered.
    if (!held) return;
    ForEachObserver([&event](const InputObserver& o) {
        if (o.key) o.key(event.key, false);
    });
    heldKeys_.erase(std::find(heldKeys_.begin(), heldKeys_.end(), event.key));
}

// An empty function is refused with 0, because HandleKey calls the listeners without testing them.
ListenerId InputService::AddKeyListener(std::function<void(Key)> listener) {
    if (!listener) return 0;
    keyListeners_.emplace_back(nextKeyListener_, std::move(listener));
    return nextKeyListener_++;
}

void InputService::RemoveKeyListener(ListenerId id) {
    std::erase_if(keyListeners_, [id](const auto& entry) { return entry.first == id; });
}

// Runs a whole press on a given target at once, past the queue, the hit test and the observers,
// and without an entry in pointers_.
void InputService::PressAimed(GameObject& target, Vec2 worldPosition) {
    if (covered_ || !Shown(target)) return;
    lastWorld_ = worldPosition;
    lastScreen_ = WorldToScreen(worldPosition);
    if (auto* button = target.GetComponent<Button>()) {
        if (!button->Receives()) return;
        // Any of these handlers may destroy or disable the button, so it is fetched and tested
        // again before each further step.
        Ref<Button> ref(button);
        button->onPointerDown.Invoke();
        if (Button* b = ref.Get(); b && b->Receives()) b->onPointerUp.Invoke();
        if (Button* b = ref.Get(); b && b->Receives()) b->onClick.Invoke();
        return;
    }
    ObjectRef ref = target.Handle();
    SendToBehaviours(target, &Behaviour::OnMouseDown);
    if (GameObject* object = ref.Get(); object && Shown(*object))
        SendToBehaviours(*object, &Behaviour::OnMouseUp);
}

// Both forms of the last position are set before anything is called, so observers and handlers
// read a matching pair.
void InputService::Handle(const PointerEvent& event) {
    if (event.inWorld) {
        lastWorld_ = event.position;
        lastScreen_ = WorldToScreen(event.position);
    } else {
        lastScreen_ = event.position;
        lastWorld_ = MainView().ScreenToWorld({event.position.x, event.position.y, 0}, event.screenSize).XY();
    }
    ForEachObserver([&](const InputObserver& o) {
        if (o.pointer) o.pointer(event, lastWorld_);
    });
    switch (event.phase) {
        case PointerPhase::Down:
            Press(event.id, lastWorld_);
            break;
        case PointerPhase::Move:
            // A move without a press under the same id finds no entry and does nothing more.
            for (const Pointer& p : pointers_)
                if (p.id == event.id) {
                    Pointer pointer = p;  // the drag call may press or release others
                    Drag(pointer);
                    break;
                }
            break;
        case PointerPhase::Up:
            Release(event.id, lastWorld_, !covered_);
            break;
    }
}

void InputService::Press(int id, Vec2 world) {
    // A press of a pointer that is still down means its release was lost: let go first, so
    // a held control is not stuck, but without a click (the player lifted nowhere).
    if (IsPointerDown(id)) Release(id, world, false);

    Pointer pointer;
    pointer.id = id;
    if (const auto* ui = engine_.FindService<UiService>(); ui) {
        if (UiHit hit = ui->HitTest(world, watching_)) {
            // A button that does not receive still swallows the press: the pointer is stored
            // without a target and nothing beneath is tried.
            if (hit.button->Receives()) pointer.button = Ref<Button>(hit.button);
            // A control already held by another pointer or key stays one hold: it was pressed
            // once and is let go once, by the last of them.
            const bool alreadyHeld = pointer.button && HeldByAnother(hit.button, id);
            // Stored before the handler runs, so IsPointerDown and HeldByAnother already count
            // this pointer.
            pointers_.push_back(pointer);
            if (Button* button = pointer.button.Get(); button && !alreadyHeld) button->onPointerDown.Invoke();
            return;
        }
    }
    // A touch target within the radius wins over a collider exactly under the point; colliders are
    // tried only when there is no such target.
    GameObject* object = NearestTouchTarget(world);
    if (!object) object = TopColliderAt(world);
    if (object) pointer.object = ObjectRef(object);
    // Kept even when nothing was hit, so the pointer counts as down until its release.
    pointers_.push_back(pointer);
    if (object) SendToBehaviours(*object, &Behaviour::OnMouseDown);
}

// Pointers that hold a button have no object set, so dragging has no effect on buttons.
void InputService::Drag(const Pointer& pointer) {
    if (GameObject* object = pointer.object.Get(); object && Shown(*object))
        SendToBehaviours(*object, &Behaviour::OnMouseDrag);
}

void InputService::Release(int id, Vec2 world, bool click) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Copied and removed before any handler runs, so a handler that presses or releases pointers
    // finds the list up to date and cannot release this one twice.
    Pointer pointer = *it;
    pointers_.erase(it);

    // The control that took the press always gets its release, even when it was disabled or
    // hidden while held (else the hook or the push bar would stay down); only a click needs it
    // to still receive. Another pointer or key still on it keeps it held.
    if (Button* button = pointer.button.Get(); button && !HeldByAnother(button, id)) {
        button->onPointerUp.Invoke();
        // A click is a press and a release on the same control.
        if (const auto* ui = engine_.FindService<UiService>();
            click && ui && pointer.button.Get() == button) {
            // Reached only if the button survived its own onPointerUp. The spot is tested afresh:
            // sliding off before lifting, or something now covering the button, means no click.
            UiHit hit = ui->HitTest(world, watching_);
            if (hit.button == button && button->Receives()) button->onClick.Invoke();
        }
    }
    // Unlike a button, an object hidden while held gets no release call.
    if (GameObject* object = pointer.object.Get(); object && Shown(*object))
        SendToBehaviours(*object, &Behaviour::OnMouseUp);
}

// The button must not be null, since pointers without a button would match it. With two pointers
// on one button, the first release finds the other here and stays silent; the second one fires
// onPointerUp.
bool InputService::HeldByAnother(const Button* button, int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [button, id](const Pointer& p) { return p.id != id && p.button.Get() == button; });
}

GameObject* InputService::NearestTouchTarget(Vec2 world) const {
    auto* physics = engine_.FindService<PhysicsWorld>();
    if (!physics) return nullptr;
    GameObject* nearest = nullptr;
    float nearestDistance = 0;
    float nearestZ = 0;
    for (const TouchTargetHit& hit : physics->TouchTargetsNear(world, TouchRadius())) {
        if (!hit.object || !Shown(*hit.object)) continue;
        // Two under the point (both at distance 0): the topmost, as for any collider.
        const float z = hit.object->transform().Position().z;
        // Distance decides first and a smaller z breaks a tie: 0.1 beats 0.3 at any depth, and of
        // two at distance 0 the one at z = -2 beats the one at z = 1.
        if (!nearest || hit.distance < nearestDistance || (hit.distance == nearestDistance && z < nearestZ)) {
            nearest = hit.object;
            nearestDistance = hit.distance;
            nearestZ = z;
        }
    }
    return nearest;
}

GameObject* InputService::TopColliderAt(Vec2 world) const {
    auto* physics = engine_.FindService<PhysicsWorld>();
    if (!physics) return nullptr;
    GameObject* top = nullptr;
    float topZ = 0;
    for (GameObject* object : physics->CollidersAt(world)) {
        if (!object || !Shown(*object)) continue;
        float z = object->transform().Position().z;
        // The smallest z is on top; at equal z the first one reported stays.
        if (!top || z < topZ) {
            top = object;
            topZ = z;
        }
    }
    return top;
}

// The returned id is the way to remove the observer later; RemoveObserver does nothing for an id
// it does not find.
int InputService::AddObserver(InputObserver observer) {
    const int id = nextObserverId_++;
    extraObservers_.emplace_back(id, std::move(observer));
    return id;
}

void InputService::RemoveObserver(int id) {
    std::erase_if(extraObservers_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
