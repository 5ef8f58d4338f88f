#include "app/icon/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/content/SpriteArt.h"

namespace icon {

namespace {

using desktop::Bitmap;
using desktop::Canvas;
using desktop::P2;
using desktop::Rgba;

constexpr int kMinSize = 8;
constexpr int kMaxSize = 1024;
constexpr Rgba kBallTint = desktop::Hex(0xff6b4a);
constexpr Rgba kHookTint = desktop::Hex(0xe8edf5);
constexpr Rgba kRim = desktop::Hex(0x0b0d22, 0.85f);

// A picture painted at w x h, its element colour applied as the atlas would, with its
// untinted overlay (a ball's gloss) on top.
std::optional<Bitmap> Picture(std::string_view id, int w, int h, Rgba tint, std::string& error) {
    const desktop::SpriteDef* def = desktop::FindSpriteDef(id);
    if (!def) {
        error = "the icon needs the sprite '" + std::string(id) + "', which no painter knows";
        return std::nullopt;
    }
    desktop::SpriteParams params;
    params.width = w;
    params.height = h;
    params.tint = tint;
    Bitmap picture = desktop::PaintSprite(*def, params).ToBitmap();
    if (def->tinted)
        for (std::uint32_t& px : picture.pixels)
            px = desktop::Pack(desktop::Multiply(desktop::Unpack(px), tint));
    if (!def->overlay.empty()) {
        std::optional<Bitmap> top = Picture(def->overlay, w, h, Rgba{1, 1, 1, 1}, error);
        if (!top) return std::nullopt;
        desktop::Composite(picture, *top);
    }
    return picture;
}

// Paints bitmap over the canvas with its top-left corner at (x, y), clipped to the canvas.
void Stamp(Canvas& canvas, const Bitmap& bitmap, int x, int y) {
    for (int by = 0; by < bitmap.height; ++by)
        for (int bx = 0; bx < bitmap.width; ++bx) {
            int cx = x + bx, cy = y + by;
            if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height()) continue;
            canvas.Blend(cx, cy, desktop::Unpack(bitmap.At(bx, by)), 1.0f);
        }
}

int Scaled(int size, float fraction) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * fraction)));
}

}  // namespace

namespace {

std::optional<Bitmap> Paint(int size, bool maskable, std::string& error) {
    if (size < kMinSize || size > kMaxSize) {
        error = "icon size " + std::to_string(size) + " is outside " + std::to_string(kMinSize) + ".." +
                std::to_string(kMaxSize);
        return std::nullopt;
    }
    // The background keeps its portrait proportions; the icon shows its middle.
    int bgHeight = size * 16 / 9;
    std::optional<Bitmap> background = Picture("bg0", size, bgHeight, Rgba{1, 1, 1, 1}, error);
    int ballSize = Scaled(size, 0.38f);
    std::optional<Bitmap> ball =
        background ? Picture("ball", ballSize, ballSize, kBallTint, error) : std::nullopt;
    int hookSize = Scaled(size, 0.7f);
    std::optional<Bitmap> hook = ball ? Picture("hook", hookSize, hookSize, kHookTint, error) : std::nullopt;
    if (!hook) return std::nullopt;

    Canvas canvas(size, size);
    float s = static_cast<float>(size);
    P2 centre{s / 2, s / 2};
    P2 half{s * 0.46f, s * 0.46f};
    float radius = s * 0.2f;
    int top = (bgHeight - size) / 2;
    if (maskable) {
        // The launcher cuts its own shape: the background fills the square to its edges, and
        // the ball and hook sit in the middle 80 %, the part every shape keeps.
        canvas.Fill(
            [&](P2 p) {
                return desktop::SdRoundBox(p, centre, {s, s}, 0);
            },
            [&](P2 p, float) {
                return desktop::Unpack(background->At(std::clamp(static_cast<int>(p.x), 0, size - 1),
                                                      static_cast<int>(p.y) + top));
            });
        const int safe = Scaled(size, 0.8f);
        std::optional<Bitmap> innerBall =
            Picture("ball", Scaled(safe, 0.38f), Scaled(safe, 0.38f), kBallTint, error);
        std::optional<Bitmap> innerHook =
            innerBall ? Picture("hook", Scaled(safe, 0.7f), Scaled(safe, 0.7f), kHookTint, error)
                      : std::nullopt;
        if (!innerHook) return std::nullopt;
        const int offset = (size - safe) / 2;
        Stamp(canvas, *innerHook, offset + Scaled(safe, 0.14f), offset + Scaled(safe, 0.16f));
        Stamp(canvas, *innerBall, offset + Scaled(safe, 0.31f), offset + Scaled(safe, 0.38f));
        return canvas.ToBitmap();
    }
    canvas.Fill(
        [&](P2 p) { return desktop::SdRoundBox(p, centre, half, radius); },
        [&](P2 p, float) {
            return desktop::Unpack(background->At(static_cast<int>(p.x), static_cast<int>(p.y) + top));
        });
    // A thin dark rim keeps the square apart from light panels and menus.
    float rimWidth = std::max(0.75f, s * 0.012f);
    canvas.Fill(
        [&](P2 p) { return std::fabs(desktop::SdRoundBox(p, centre, half, radius) + rimWidth) - rimWidth; },
        [](P2, float) { return kRim; });
    // The ball sits in the hook's bowl, as a caught ball does in play.
    Stamp(canvas, *hook, Scaled(size, 0.14f), Scaled(size, 0.16f));
    Stamp(canvas, *ball, Scaled(size, 0.31f), Scaled(size, 0.38f));
    return canvas.ToBitmap();
}

}  // namespace

std::optional<Bitmap> PaintIcon(int size, std::string& error) {
    return Paint(size, false, error);
}

std::optional<Bitmap> PaintMaskableIcon(int size, std::string& error) {
    return Paint(size, true, error);
}

}  // namespace icon
