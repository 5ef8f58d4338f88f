#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys a scene can bind to its controls and key-aim surfaces. A hold key holds its control
// while the key is down (Space, LeftShift); any other key clicks the topmost shown control
// that has it (Return: a panel's main button; the play scene's tools, the tool pause, the
// repair and the shower; the front end's choices). Back is the back key (Escape, Backspace,
// Android's back button): it clicks a control bound to it, else it is the engine's back key.
// M mutes and unmutes: the speaker control when one is shown, else the session's sound key.
// A key that no shown control takes goes to the key-aim surfaces (engine::KeyAim).
// New keys go at the end: recordings name keys by KeyName, never by number.
enum class Key {
    None,
    Space,
    LeftShift,
    Return,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    P,
    R,
    E,
    Left,
    Right,
    Up,
    Down,
    B,
    F,
    S,
    T,
    V,
    Y,
    Back,
    H,
    M,
};

// Lower-case names for recordings ("left", "f", "return"); None is "none".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
