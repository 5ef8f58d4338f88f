/*
 * Renders one picture of the engine without a window and turns it into a PNG. SaveScreenshot
 * builds an OffscreenTarget, lets a SceneDrawer paint into its software renderer, then hands the
 * surface to SavePng. SavePng encodes through a custom SDL stream whose callbacks append to a
 * std::string, and the finished bytes go to the output file in one write. Each step reports
 * failure to its caller, which ends in exit code 2.
 */
#include "app/desktop/Offscreen.h"

#include <SDL_image.h>

#include <iostream>
#include <string>

#include "app/desktop/SceneDrawer.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/host/PrintableLine.h"
#include "engine/platform/OutputFile.h"

namespace desktop {

// If either creation fails renderer_ stays null, so Ok() covers both steps and SDL_GetError()
// still holds the reason.
OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface's pixels, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Uint32 OffscreenTarget::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // Rows are pitch bytes apart, which can be more than width * 4, so the row is found by pitch
    // and only the column by pixel size.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return value | 0xff000000u;  // the target has no meaningful alpha
}

namespace {

// An SDL stream that collects what is written into a string.
size_t CollectBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::string*>(stream->hidden.unknown.data1);
    bytes->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not bytes; a smaller number would read as a failed
    // write.
    return count;
}

Sint64 CollectedSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 NoSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Only "where am I" (the end) is known; the encoder writes straight through.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return CollectedSize(stream);
    return SDL_SetError("the picture is written in one pass");
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int CloseCollector(SDL_RWops* stream) {
    // Frees only the stream itself. The string behind data1 is a local of SavePng and outlives the
    // stream.
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "nothing was drawn";
        return false;
    }
    // Encoded in memory first, then written as every output file is: a symlink followed, a
    // regular file replaced whole, a FIFO without a reader refused instead of waited on.
    std::string bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->read = ReadNothing;
    stream->write = CollectBytes;
    stream->size = CollectedSize;
    stream->seek = NoSeek;
    stream->close = CloseCollector;
    // The last argument has the encoder close the stream, which runs CloseCollector, so the stream
    // must not be freed again here.
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    return engine::platform::WriteOutputFile(path, bytes, &error);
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
        // The drawer's scope ends before the target's, so its textures are destroyed while their
        // renderer still exists.
        SceneDrawer drawer(target.Renderer(), atlas);
        drawer.Draw(engine);
        // SDL may hold back drawing commands in a batch; flushing puts them into the surface
        // before its pixels are read directly.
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
