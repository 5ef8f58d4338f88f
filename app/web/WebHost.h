#pragma once

// The page's host around a running engine: SDL events in (fingers, mouse, keys, the page's
// visibility), pictures out through the desktop's drawer on SDL's WebGL
// renderer, sound on the mixer. The same input mapper and drawer as the desktop window, so
// the page plays and looks as the window does.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/desktop/InputMapper.h"
#include "app/desktop/SceneDrawer.h"

namespace engine {
class Engine;
}
namespace desktop {
class MixerAudioBackend;
class SpriteAtlas;
}  // namespace desktop

namespace web {

class WebHost {
public:
    WebHost(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer,
            std::shared_ptr<const desktop::SpriteAtlas> atlas, desktop::MixerAudioBackend* mixer);

    // Handles every event waiting; false once the game asked to quit.
    bool HandleEvents();
    // Paused while the page is hidden or the phone is locked, or while the page holds the game
    // under a notice (a phone held sideways): no game time, no sound.
    bool Paused() const { return input_.Paused() || held_; }
    void SetHeld(bool held) { held_ = held; }
    void Draw();
    desktop::InputMapper& Input() { return input_; }
    // The ads as last drawn, in canvas pixels.
    const desktop::AdLayout& Ads() const { return drawer_.Ads(); }
    // Reads the canvas's size and the page's safe-area insets again.
    void UpdateSize();

private:
    engine::Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    desktop::InputMapper input_;
    desktop::SceneDrawer drawer_;
    desktop::MixerAudioBackend* mixer_;
    bool held_ = false;
};

}  // namespace web
