/*
 * Turns SDL events into the engine's pointer and keyboard input and tells the window loop what it
 * must act on itself. Handle sorts the events: pointers are scaled to pixels and offered to the
 * ads before the game, keys go through the engine's keyboard path, and window events set the focus
 * and minimised state. held_ remembers the pointers and key-held controls that are down,
 * swallowed_ the presses an ad took, and fingers_ the pointer id of each finger. A release reaches
 * the game only if its press did, and losing the window lifts everything at once.
 */
#include "app/desktop/InputMapper.h"

#include "app/desktop/AdLayout.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiService.h"

namespace desktop {

InputMapper::InputMapper(engine::Engine& engine) : engine_(engine) {}

void InputMapper::SetWindowSize(engine::Vec2 points, engine::Vec2 pixels) {
    // A size with a zero or negative side is ignored and the last good one kept, since
    // MouseToPixels divides by points_. The two sizes are checked apart, so one can change without
    // the other.
    if (points.x > 0 && points.y > 0) points_ = points;
    if (pixels.x > 0 && pixels.y > 0) {
        pixels_ = pixels;
        engine_.Service<engine::InputService>().SetScreenSize(pixels);
    }
}

// With a window of 360 points on a drawable of 720 pixels, x = 100 becomes 100 * 720 / 360 = 200.
engine::Vec2 InputMapper::MouseToPixels(int x, int y) const {
    // High-DPI windows: mouse coordinates are points, the drawable is pixels.
    return {static_cast<float>(x) * pixels_.x / points_.x, static_cast<float>(y) * pixels_.y / points_.y};
}

// SDL gives finger positions as fractions of the window, 0 to 1, so the drawable's size alone
// scales them.
engine::Vec2 InputMapper::FingerToPixels(float x, float y) const {
    return {x * pixels_.x, y * pixels_.y};
}

// True means an ad took the press and the game must not see it, which also holds for a press on a
// full-screen ad outside its controls.
bool InputMapper::TapAds(int id, engine::Vec2 pixel) {
    if (!ads_) return false;
    AdTapResult hit = HitAds(*ads_, pixel);
    if (hit.tap == AdTap::None) return false;
    // Marked before the service is looked up, so that Up drops the matching release even when
    // there is no ad service to tell.
    swallowed_.insert(id);
    // Queued for the next frame, so it is recorded and lands at the same point of a frame.
    auto* service = engine_.FindService<engine::AdService>();
    if (!service) return true;
    switch (hit.tap) {
        case AdTap::Close:
            service->QueueTap({engine::AdTapKind::Close});
            break;
        case AdTap::Ad:
            service->QueueTap({engine::AdTapKind::Open});
            break;
        case AdTap::Banner:
            service->QueueTap({engine::AdTapKind::Banner, hit.bannerId});
            break;
        case AdTap::Swallowed:
        case AdTap::None:
            break;
    }
    return true;
}

// The ads are asked first. Only a press they leave alone gets an entry in held_, and without that
// entry Move and Up pass nothing on for the id.
void InputMapper::Down(int id, engine::Vec2 pixel) {
    if (TapAds(id, pixel)) return;
    auto& input = engine_.Service<engine::InputService>();
    held_[id] = {input.ScreenToWorld(pixel), false};
    input.PointerDown(id, pixel);
}

void InputMapper::Move(int id, engine::Vec2 pixel) {
    auto it = held_.find(id);
    // Drops a mouse moving with no button down and a press an ad swallowed, as neither has an
    // entry. An inWorld entry belongs to a key and stays at its control's point.
    if (it == held_.end() || it->second.inWorld) return;
    auto& input = engine_.Service<engine::InputService>();
    it->second.at = input.ScreenToWorld(pixel);
    input.PointerMove(id, pixel);
}

void InputMapper::Up(int id, engine::Vec2 pixel) {
    // The swallowed mark is used up here, so the next press with the same id starts fresh.
    if (swallowed_.erase(id)) return;
    auto it = held_.find(id);
    // No entry is left when ReleaseAll has already lifted this pointer; passing the release on
    // would lift it twice.
    if (it == held_.end()) return;
    held_.erase(it);
    engine_.Service<engine::InputService>().PointerUp(id, pixel);
}

namespace {

// The keys that click a control (or, when no shown control has them, go to the key-aim
// surfaces). Space and Left Shift hold their controls; Escape and Backspace are the back key.
engine::Key ClickKeyFor(SDL_Keycode code) {
    // Press and release both use this table, so a key lifts as the same engine key it went down
    // as. Keypad digits and Enter share the keys of the main block.
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Return;
        case SDLK_1:
        case SDLK_KP_1:
            return engine::Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2:
            return engine::Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3:
            return engine::Key::Digit3;
        case SDLK_4:
        case SDLK_KP_4:
            return engine::Key::Digit4;
        case SDLK_p:
            return engine::Key::P;
        case SDLK_r:
            return engine::Key::R;
        case SDLK_e:
            return engine::Key::E;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_b:
            return engine::Key::B;
        case SDLK_f:
            return engine::Key::F;
        case SDLK_s:
            return engine::Key::S;
        case SDLK_t:
            return engine::Key::T;
        case SDLK_v:
            return engine::Key::V;
        case SDLK_y:
            return engine::Key::Y;
        case SDLK_h:
            return engine::Key::H;
        case SDLK_m:
            return engine::Key::M;
        default:
            return engine::Key::None;
    }
}

}  // namespace

// Presses a control that stays down as long as its key does. The entry in held_ is made only if
// the engine reports a hold point for the id after the key press, and ReleaseControl sends the
// key's release only for such an entry.
bool InputMapper::PressControl(int id, engine::Key key) {
    if (held_.count(id)) return true;         // already held by this key
    if (ads_ && ads_->overlay) return false;  // a full-screen ad covers the controls
    // The engine's keyboard path, the one a replay's key line takes too.
    auto& input = engine_.Service<engine::InputService>();
    input.KeyboardDown(key);
    const engine::Vec2* at = input.KeyHoldPoint(id);
    if (!at) return false;
    // The true marks a hold made by a key: Move leaves it in place, and ReleaseAll leaves its
    // release to ReleaseKeyboard.
    held_[id] = {*at, true};
    return true;
}

void InputMapper::ReleaseControl(int id, engine::Key key) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    held_.erase(it);
    engine_.Service<engine::InputService>().KeyboardUp(key);
}

void InputMapper::KeyDown(engine::Key key) {
    if (ads_ && ads_->overlay) return;  // a full-screen ad takes every key
    engine_.Service<engine::InputService>().KeyboardDown(key);
}

void InputMapper::BackKey() {
    // Over a full-screen ad the back key closes it once it may be closed.
    if (ads_ && ads_->overlay) {
        if (auto* service = engine_.FindService<engine::AdService>())
            service->QueueTap({engine::AdTapKind::Close});
        // Returns even without an ad service, so the game behind the ad never gets this back key.
        return;
    }
    // A control bound to the back key (the shop's BACK) takes it; else it is the game's.
    engine_.Service<engine::InputService>().KeyboardDown(engine::Key::Back);
}

// Lifts all that is held when the window loses focus or is hidden, because the real releases may
// go elsewhere. Pointers are lifted at their last world point and keys by ReleaseKeyboard. With
// the maps emptied, a late move or release from a finger still down finds no entry and does
// nothing.
void InputMapper::ReleaseAll() {
    if (replaying_) return;  // nothing live is held, and the replay's own holds are its to lift
    auto& input = engine_.Service<engine::InputService>();
    for (const auto& [id, held] : held_)
        if (!held.inWorld) input.PointerUpWorld(id, held.at);
    held_.clear();
    input.ReleaseKeyboard();
    fingers_.clear();
    swallowed_.clear();
}

// Key-held controls are included at their hold point, so the picture treats them like pointers.
std::vector<engine::Vec2> InputMapper::HeldWorldPoints() const {
    std::vector<engine::Vec2> points;
    for (const auto& [id, held] : held_) points.push_back(held.at);
    return points;
}

HostAction InputMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return HostAction::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // During a replay live pointers and keys stop here, while quit, focus and resize
            // events still work, so the window can be closed, paused and resized.
            return replaying_ ? HostAction::None : HandlePointer(e);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return replaying_ ? HostAction::None : HandleKey(e);
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            ReleaseAll();
            return HostAction::FocusChanged;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            return HostAction::FocusChanged;
        case SDL_WINDOWEVENT:
            return HandleWindow(e);
        default:
            return HostAction::None;
    }
}

HostAction InputMapper::HandlePointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event under SDL_TOUCH_MOUSEID. The finger
            // events already cover it, so counting both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Down(kMousePointer, MouseToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Move(kMousePointer, MouseToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Up(kMousePointer, MouseToPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN: {
            int id = kFirstFinger;
            std::set<int> used;
            for (const auto& [finger, pointer] : fingers_) used.insert(pointer);
            while (used.count(id)) ++id;
            // A finger reported down again without a release keeps the id it had, so it does not
            // occupy two.
            if (auto old = fingers_.find(e.tfinger.fingerId); old != fingers_.end()) id = old->second;
            fingers_[e.tfinger.fingerId] = id;
            Down(id, FingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                Move(it->second, FingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                // The id is copied out first, because erasing the entry invalidates the iterator.
                int id = it->second;
                fingers_.erase(it);
                Up(id, FingerToPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        default:
            break;
    }
    return HostAction::None;
}

HostAction InputMapper::HandleKey(const SDL_Event& e) {
    if (e.type == SDL_KEYUP) {
        // Releases are not held back by an overlay as presses are, so a key pressed before an ad
        // appeared can still be lifted under it.
        if (e.key.keysym.sym == SDLK_SPACE) ReleaseControl(kHookKeyPointer, engine::Key::Space);
        if (e.key.keysym.sym == SDLK_LSHIFT) ReleaseControl(kPushKeyPointer, engine::Key::LeftShift);
        // A release of a key the key-aim surfaces did not hold does nothing.
        if (engine::Key key = ClickKeyFor(e.key.keysym.sym); key != engine::Key::None)
            engine_.Service<engine::InputService>().KeyboardUp(key);
        return HostAction::None;
    }
    // Auto-repeat of a key kept down is dropped, else one long press would click its control again
    // and again.
    if (e.key.repeat) return HostAction::None;
    switch (e.key.keysym.sym) {
        case SDLK_SPACE:
            PressControl(kHookKeyPointer, engine::Key::Space);
            break;
        case SDLK_LSHIFT:
            PressControl(kPushKeyPointer, engine::Key::LeftShift);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
            BackKey();
            break;
        default:
            KeyDown(ClickKeyFor(e.key.keysym.sym));
            break;
    }
    return HostAction::None;
}

// Focus and minimising are separate flags: gaining focus does not clear minimized_, and restoring
// the window does not set focused_.
HostAction InputMapper::HandleWindow(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            ReleaseAll();
            return HostAction::FocusChanged;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            return HostAction::FocusChanged;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            ReleaseAll();
            return HostAction::FocusChanged;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            return HostAction::FocusChanged;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for one resize. The window loop reads the current sizes each
        // time, so the second merely repeats the first.
        case SDL_WINDOWEVENT_RESIZED:
            return HostAction::Resized;
        // A move may have taken the window to a display with another refresh rate, so the window
        // loop sets its pacer anew.
        case SDL_WINDOWEVENT_MOVED:
#if SDL_VERSION_ATLEAST(2, 0, 18)
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
#endif
            return HostAction::DisplayChanged;
        default:
            return HostAction::None;
    }
}

}  // namespace desktop
