#pragma once

// Drawing without a window: a software renderer on an SDL surface, for screenshots of
// headless runs, tests and benchmarks. Needs no video driver.

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

class SceneDrawer;
class SpriteAtlas;

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    // The pixel at (x, y) as 0xAARRGGBB.
    Uint32 Pixel(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes the surface as PNG; false with a reason when it cannot.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);
// The renderer's current picture (read before present), as an ARGB8888 surface; null on failure.
SDL_Surface* ReadPixels(SDL_Renderer* renderer);

inline constexpr int kDefaultWidth = 720;
inline constexpr int kDefaultHeight = 1280;

// The headless host's end hook: draws the engine's last frame at 720 x 1280 and saves it.
// Returns 0, or 2 with a message on standard error when the file cannot be written.
int SaveScreenshot(engine::Engine& engine, const std::string& path);

}  // namespace desktop
