#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button;
class Engine;
class GameObject;

enum class PointerPhase { Down, Move, Up };

// One queued pointer event: in screen pixels (y down) on a screen of screenSize, or directly
// in world units (replays and the bot).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    Vec2 position{};
    bool inWorld = false;
    Vec2 screenSize{};
};

// Watches what the input phase handles, for recorders: each pointer event with the world point
// it resolved to, and each back-key press, in the order they are handled and before any
// control or behaviour reacts; and each key-aim key going down or up. Any member may be empty.
struct InputObserver {
    std::function<void(const PointerEvent& event, Vec2 world)> pointer;
    std::function<void()> back;
    std::function<void(Key key, bool down)> key;
};

// Pointers (fingers, the mouse) and the back key. The host, a test or the bot queues events on
// the main thread; they are handled in order at the input phase of the next frame.
//
// A press goes to the UI first: the topmost control under the point takes the pointer (a
// control that does not receive swallows it). Otherwise the topmost shown collider under the
// point (smallest z, nearest the camera) takes it, unless a touch target (Collider::
// SetTouchTarget) lies within the touch radius: then the nearest of those takes it. The object
// that takes it: every enabled behaviour of its object gets
// OnMouseDown, OnMouseDrag when that pointer moves, and OnMouseUp at its release, wherever it
// is lifted. Several pointers work at once, each with its own target; a control held by several
// at once (a finger and a key) is pressed by the first and let go by the last.
class InputService : public EngineSystem {
public:
    static constexpr float kReferenceScreenWidth = 1080.0f;
    static constexpr float kReferenceScreenHeight = 1920.0f;
    // Half a thumb's width, as a part of the view's height: 44 px of the 1280-px-high view
    // (a thumb is 44 CSS px wide on a phone that shows that view 360 px wide).
    static constexpr float kTouchRadiusOfViewHeight = 44.0f / 1280.0f;

    explicit InputService(Engine& engine);

    void OnInput() override;

    // The host's drawable size in pixels; screen events are read against it.
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return screenSize_; }

    void PointerDown(int id, Vec2 screenPosition);
    void PointerMove(int id, Vec2 screenPosition);
    void PointerUp(int id, Vec2 screenPosition);
    void PointerDownWorld(int id, Vec2 worldPosition);
    void PointerMoveWorld(int id, Vec2 worldPosition);
    void PointerUpWorld(int id, Vec2 worldPosition);
    void Queue(const PointerEvent& event);
    std::size_t PendingEvents() const { return queue_.size(); }

    // The back key (Escape, Android's back button): true through the frame whose input phase
    // handled a press; onBack listeners are called then.
    void BackKey();
    bool WasBackPressed() const { return backPressed_; }
    UiEvent onBack;

    // Keys bound to controls (Button::key). The topmost shown control bound to the key (the
    // last one drawn) whose centre lies in the camera's view, or null. ClickKey presses and releases it at
    // its centre with the given pointer id (queued, so it is recorded as a pointer); false when no shown
    // control has it.
    GameObject* ControlBoundTo(Key key) const;
    bool ClickKey(Key key, int pointerId);
    // What a host does with a key that is not a hold key: ClickKey, else KeyDown. True when a
    // control took it.
    bool PressKey(Key key, int pointerId);

    // A keyboard's key as the window gives it, and a recording's key line as it replays, so both
    // act the same: Space and Left Shift hold the control bound to them (each with its own
    // pointer) until their release; the back key presses a control bound to it, else it is the
    // back key; any other key is PressKey's with kClickKeyPointer. A release lets go of what
    // its press holds, else it is KeyUp's.
    static constexpr int kSpaceKeyPointer = 900;
    static constexpr int kLeftShiftKeyPointer = 901;
    static constexpr int kClickKeyPointer = 902;
    void KeyboardDown(Key key);
    void KeyboardUp(Key key);
    // Where the control that a held key holds was pressed (world units), or null.
    const Vec2* KeyHoldPoint(int pointerId) const;
    // Lets go of every control a key holds and of every held key (focus lost mid-press).
    void ReleaseKeyboard();

    // Keys that no control takes, for the key-aim surfaces (KeyAim): held from KeyDown to
    // KeyUp, and "pressed" through the frame whose input phase handled the KeyDown. Queued
    // like pointer events and dropped while the game is covered (a release still lets go).
    void KeyDown(Key key);
    void KeyUp(Key key);
    void ReleaseKeys();
    bool IsKeyHeld(Key key) const;
    bool WasKeyPressed(Key key) const;
    // Called in the input phase for each key press taken there (after the observer saw it),
    // for what answers a key in every scene (the sound key). Returns an id for
    // RemoveKeyListener.
    ListenerId AddKeyListener(std::function<void(Key)> listener);
    void RemoveKeyListener(ListenerId id);

    // A press and release of a key-driven pointer at a world point, straight onto target (no
    // hit test: a ball or control under the point does not take it): its control if it has
    // one, else OnMouseDown and OnMouseUp of its behaviours. The latest pointer position
    // becomes the point. Nothing happens while the game is covered or the target is hidden.
    void PressAimed(GameObject& target, Vec2 worldPosition);

    // A watched run: the game plays another player's recorded input and takes none from the
    // host. While watching, whatever the host queues (pointers, keys, the back key) goes to the
    // watcher instead: a press on a control marked forWatcher clicks it at once, so does its
    // key or, for a control bound to Key::Back, the back key; everything else is dropped. The
    // run's own input comes in through the Replayed calls and is handled as a host's would be.
    void SetWatching(bool watching);
    bool Watching() const { return watching_; }
    void QueueReplayed(const PointerEvent& event) { queue_.push_back(event); }
    void ReplayedBackKey() { backQueued_ = true; }
    void ReplayedKey(Key key, bool down) {
        if (key != Key::None) keyQueue_.push_back({key, down});
    }

    // The recorder's observer: one at a time; an empty InputObserver stops observing.
    void SetObserver(InputObserver observer) { observer_ = std::move(observer); }
    // More observers beside it (the run a session keeps of each attempt), each told after the
    // recorder's, in the order they were added. The id removes it again.
    int AddObserver(InputObserver observer);
    void RemoveObserver(int id);

    // A full-screen layer (an ad) covers the game: until it goes, presses, moves and the back
    // key are dropped, and a release only lets go (no click), so a held control is never stuck.
    void SetCovered(bool covered) { covered_ = covered; }
    bool Covered() const { return covered_; }

    // Whether the host shows the system cursor.
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool CursorVisible() const { return cursorVisible_; }

    // Where the pointer of the latest event was, in screen pixels and in world units: inside
    // a pointer call, the position of the pointer being handled.
    Vec2 LastPointerScreenPosition() const { return lastScreen_; }
    Vec2 LastPointerWorldPosition() const { return lastWorld_; }

    bool IsPointerDown(int id) const;
    std::size_t PointersDown() const { return pointers_.size(); }

    // Conversions through the main camera on the current screen.
    Vec2 ScreenToWorld(Vec2 screenPosition) const;
    Vec2 WorldToScreen(Vec2 worldPosition) const;
    // The touch radius in world units, through the main camera.
    float TouchRadius() const;

private:
    std::map<int, Vec2> keyHolds_;  // pointer id of a held key -> where its control was pressed
    struct Pointer {
        int id = 0;
        Ref<Button> button;  // the pressed control, if it took the press
        ObjectRef object;    // the collider object that got OnMouseDown
    };

    void Handle(const PointerEvent& event);
    void Press(int id, Vec2 world);
    void Drag(const Pointer& pointer);
    void Release(int id, Vec2 world, bool click = true);
    bool HeldByAnother(const Button* button, int id) const;
    GameObject* TopColliderAt(Vec2 world) const;
    GameObject* NearestTouchTarget(Vec2 world) const;
    CameraView MainView() const;

    struct KeyEvent {
        Key key = Key::None;
        bool down = false;
    };
    void HandleKey(const KeyEvent& event);
    template <class Call>
    void ForEachObserver(const Call& call) const {
        call(observer_);
        for (const auto& entry : extraObservers_) call(entry.second);
    }
    void HandleWatcher();
    void ClickForWatcher(Button& button);

    Engine& engine_;
    std::vector<KeyEvent> keyQueue_;
    std::vector<Key> heldKeys_;
    std::vector<Key> pressedKeys_;
    Vec2 screenSize_{kReferenceScreenWidth, kReferenceScreenHeight};
    std::vector<PointerEvent> queue_;
    std::vector<Pointer> pointers_;
    Vec2 lastScreen_{};
    Vec2 lastWorld_{};
    bool backQueued_ = false;
    bool backPressed_ = false;
    bool cursorVisible_ = true;
    bool covered_ = false;
    bool watching_ = false;
    std::vector<PointerEvent> watcherPointers_;
    std::vector<Key> watcherKeys_;
    bool watcherBack_ = false;
    InputObserver observer_;
    std::vector<std::pair<int, InputObserver>> extraObservers_;
    int nextObserverId_ = 1;
    std::vector<std::pair<ListenerId, std::function<void(Key)>>> keyListeners_;
    ListenerId nextKeyListener_ = 1;
};

}  // namespace engine
