// Paints the page's home-screen icons with the game's own art: a ball caught on the hook over
// the first background. Usage: hookfall_web_icons OUT_FOLDER (writes icon-192.png, icon-512.png).
// The icon fills its square to the edges, so it also serves as a maskable icon.

#include <SDL.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "app/desktop/Offscreen.h"
#include "app/desktop/Pixels.h"
#include "app/desktop/SpriteArt.h"

namespace {

using desktop::Bitmap;

// The sprite painted at w x h and placed at (x, y) on a transparent square of the icon's size.
Bitmap Layer(std::string_view id, int size, int x, int y, int w, int h, desktop::Rgba tint = {1, 1, 1, 1}) {
    Bitmap layer(size, size);
    const desktop::SpriteDef* def = desktop::FindSpriteDef(id);
    if (!def) return layer;
    desktop::SpriteParams params;
    params.width = w;
    params.height = h;
    params.tint = tint;
    params.unitPx = static_cast<float>(w) / static_cast<float>(def->refWidth);
    Bitmap sprite = desktop::PaintSprite(*def, params).ToBitmap();
    if (def->tinted) {  // the element's colour multiplies the picture, as the drawer does
        for (std::uint32_t& pixel : sprite.pixels) {
            const desktop::Rgba c = desktop::Unpack(pixel);
            pixel = desktop::Pack({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
    if (!def->overlay.empty()) {
        if (const desktop::SpriteDef* overlay = desktop::FindSpriteDef(def->overlay)) {
            params.tint = {1, 1, 1, 1};
            desktop::Composite(sprite, desktop::PaintSprite(*overlay, params).ToBitmap());
        }
    }
    for (int sy = 0; sy < sprite.height; ++sy)
        for (int sx = 0; sx < sprite.width; ++sx) {
            const int px = x + sx, py = y + sy;
            if (px >= 0 && py >= 0 && px < size && py < size)
                layer.pixels[static_cast<std::size_t>(py) * size + px] = sprite.At(sx, sy);
        }
    return layer;
}

Bitmap PaintIcon(int size) {
    Bitmap icon = Layer("bg0", size, 0, 0, size, size);
    const int ball = size * 44 / 100;
    desktop::Composite(
        icon, Layer("hook", size, size * 14 / 100, size * 8 / 100, size * 72 / 100, size * 72 / 100));
    desktop::Composite(
        icon, Layer("ball", size, (size - ball) / 2, size * 46 / 100, ball, ball, desktop::Hex(0xff5a4e)));
    return icon;
}

bool Save(const Bitmap& icon, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon.width; ++x)
            row[x] = icon.At(x, y) | 0xff000000u;  // opaque, as icons are shown
    }
    std::string error;
    const bool saved = desktop::SavePng(surface, path, error);
    if (!saved) std::cerr << "hookfall_web_icons: cannot write " << path << ": " << error << "\n";
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hookfall_web_icons OUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (int size : {192, 512})
        if (!Save(PaintIcon(size), folder + "/icon-" + std::to_string(size) + ".png")) return 1;
    return 0;
}
