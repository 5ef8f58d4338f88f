#include "app/desktop/Offscreen.h"

#include <SDL_image.h>

#include <iostream>

#include "app/desktop/SceneDrawer.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/host/PrintableLine.h"

namespace desktop {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Uint32 OffscreenTarget::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return value | 0xff000000u;  // the target has no meaningful alpha
}

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "nothing was drawn";
        return false;
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

SDL_Surface* ReadPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

int SaveScreenshot(engine::Engine& engine, const std::string& path) {
    OffscreenTarget target(kDefaultWidth, kDefaultHeight);
    if (!target.Ok()) {
        std::cerr << host::PrintableLine(std::string("hookfall: cannot draw the screenshot: ") +
                                         SDL_GetError())
                  << "\n";
        return 2;
    }
    auto atlas = std::make_shared<const SpriteAtlas>(SpriteAtlas::Build());
    {
        SceneDrawer drawer(target.Renderer(), atlas);
        drawer.Draw(engine);
        SDL_RenderFlush(target.Renderer());
    }
    // The surface's alpha is not part of the picture.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(target.Surface(), SDL_PIXELFORMAT_RGB888, 0);
    std::string error;
    bool saved = SavePng(opaque ? opaque : target.Surface(), path, error);
    if (opaque) SDL_FreeSurface(opaque);
    if (!saved) {
        std::cerr << host::PrintableLine("hookfall: cannot write the screenshot " + path + ": " + error)
                  << "\n";
        return 2;
    }
    return 0;
}

}  // namespace desktop
