#pragma once

// Turns SDL events into the engine's input: mouse and fingers into pointer events in the
// drawable's pixels, keys into presses of the controls the scenes bind them to, window events
// into the host's pause. A key clicks (Space and Left Shift hold) the topmost shown control
// bound to it; a key that no shown control takes goes to the engine's key-aim surfaces.
// Synthetic mouse events that SDL makes from touches are ignored, so a finger is never handled
// twice.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputService.h"
#include "engine/input/Key.h"

namespace engine {
class Engine;
}

namespace desktop {

struct AdLayout;

// DisplayChanged: the window moved, maybe onto a display with another refresh rate.
enum class HostAction { None, Quit, Resized, FocusChanged, DisplayChanged };

// Pointer ids: the mouse, fingers from kFirstFinger up, and the keys that hold controls.
inline constexpr int kMousePointer = 1;
inline constexpr int kFirstFinger = 100;
inline constexpr int kHookKeyPointer = engine::InputService::kSpaceKeyPointer;
inline constexpr int kPushKeyPointer = engine::InputService::kLeftShiftKeyPointer;
inline constexpr int kEnterKeyPointer = engine::InputService::kClickKeyPointer;

class InputMapper {
public:
    explicit InputMapper(engine::Engine& engine);

    // The window's size in points (what mouse events use) and its drawable size in pixels.
    void SetWindowSize(engine::Vec2 points, engine::Vec2 pixels);
    engine::Vec2 DrawableSize() const { return pixels_; }
    // The ads as drawn, so taps on them go to the ad and not to the game. May be null.
    void SetAdLayout(const AdLayout* layout) { ads_ = layout; }

    HostAction Handle(const SDL_Event& event);
    // During a replay the recording is the only input: pointers and keys are not taken, and
    // losing focus lets go of nothing (the replay holds what it holds); quitting, resizing and
    // focus still act.
    void SetReplaying(bool replaying) { replaying_ = replaying; }

    // Focus lost or minimised: game time and sound stop.
    bool Paused() const { return !focused_ || minimized_; }
    // Where the pointers that are down are, in world units (for pressed looks).
    std::vector<engine::Vec2> HeldWorldPoints() const;
    bool IsHeld(int pointer) const { return held_.count(pointer) > 0; }
    // Lets go of every pointer and key, as when the window loses focus mid-press.
    void ReleaseAll();

private:
    struct Held {
        // World units, taken at the event: a window resized while it is held changes what its
        // pixels mean, not where it was pressed.
        engine::Vec2 at;
        bool inWorld = false;  // a key's press of a control, not a pointer on the screen
    };
    HostAction HandlePointer(const SDL_Event& event);
    HostAction HandleKey(const SDL_Event& event);
    HostAction HandleWindow(const SDL_Event& event);
    void Down(int id, engine::Vec2 pixel);
    void Move(int id, engine::Vec2 pixel);
    void Up(int id, engine::Vec2 pixel);
    bool PressControl(int id, engine::Key key);
    void ReleaseControl(int id, engine::Key key);
    // A click key: its control, else the key-aim surfaces.
    void KeyDown(engine::Key key);
    void BackKey();
    engine::Vec2 MouseToPixels(int x, int y) const;
    engine::Vec2 FingerToPixels(float x, float y) const;
    bool TapAds(int id, engine::Vec2 pixel);

    engine::Engine& engine_;
    engine::Vec2 points_{720, 1280};
    engine::Vec2 pixels_{720, 1280};
    const AdLayout* ads_ = nullptr;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Held> held_;
    std::set<int> swallowed_;  // pressed on an ad: their moves and releases are the ad's
    bool focused_ = true;
    bool minimized_ = false;
    bool replaying_ = false;
};

}  // namespace desktop
