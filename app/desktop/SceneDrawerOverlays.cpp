/*
 * Draws what covers the whole window: a title card animated from realTime_, a fill for the strips
 * outside the viewport, and the veil shown while paused. Sizes are multiples of unitPx_ and
 * positions start from the viewport, so the layout follows both. DrawPauseVeil fills the viewport
 * itself, passes the same colour to FillBands for the strips, then puts its card and captions on
 * top.
 */
#include "app/desktop/SceneDrawerParts.h"

// What lies over everything: the title card and the pause veil.

namespace desktop {

using namespace drawing;

void SceneDrawer::DrawTitleCard() {
    // A scene with nothing to draw (the splash before it has art): the game's title.
    float cx = viewport_.x + viewport_.width * 0.5f, cy = viewport_.y + viewport_.height * 0.42f;
    float u = unitPx_;
    // Hook and red ball share this offset, so they swing as one, 12 units either way, once in
    // about 3.1 seconds.
    float bob = static_cast<float>(std::sin(realTime_ * 2.0)) * 12 * u;
    DrawSprite("glow", {{cx, cy - 120 * u}, 700 * u, 700 * u}, Rgba{0.45f, 0.6f, 1, 0.35f});
    DrawSprite("hook", {{cx + 40 * u, cy - 230 * u + bob}, 300 * u, 300 * u}, Rgba{1, 1, 1, 1});
    DrawSprite("ball", {{cx + 40 * u, cy - 190 * u + bob}, 150 * u, 150 * u}, Hex(0xff5e5e));
    DrawSprite("ball", {{cx - 250 * u, cy - 420 * u}, 90 * u, 90 * u}, Hex(0x4fc3f7));
    DrawSprite("ball", {{cx + 290 * u, cy - 470 * u}, 70 * u, 70 * u}, Hex(0x7ee081));
    DrawSprite("ball", {{cx - 330 * u, cy - 120 * u}, 60 * u, 60 * u}, Hex(0xffc93c));
    Quad title{{cx, cy + 130 * u}, 1000 * u, 200 * u};
    DrawTextIn("HOOKFALL", title, 170 * u, palette::kGold, TextAlign::Center);
    Quad tagline{{cx, cy + 260 * u}, 1000 * u, 80 * u};
    DrawTextIn("CATCH THEM ALL", tagline, 50 * u, Rgba{0.85f, 0.9f, 1, 0.85f}, TextAlign::Center, false);
    // Steps through 0 to 3 lit dots, three steps a second: at 0.7 s, 2.1 truncates to 2 and the
    // first two are bright.
    int dots = static_cast<int>(realTime_ * 3.0) % 4;
    for (int i = 0; i < 3; ++i)
        DrawSprite("circle", {{cx + static_cast<float>(i - 1) * 50 * u, cy + 420 * u}, 22 * u, 22 * u},
                   Rgba{1, 1, 1, i < dots ? 0.9f : 0.25f});
}

void SceneDrawer::FillBands(Rgba colour) {
    if (collecting_ || colour.a <= 0.003f) return;
    const float right = viewport_.x + viewport_.width, bottom = viewport_.y + viewport_.height;
    // Top and bottom take the full output width, the sides only the viewport's height, so no
    // corner is filled twice and a translucent colour stays even.
    const SDL_FRect bands[] = {{0, 0, output_.x, viewport_.y},
                               {0, bottom, output_.x, output_.y - bottom},
                               {0, viewport_.y, viewport_.x, viewport_.height},
                               {right, viewport_.y, output_.x - right, viewport_.height}};
    SDL_Rect clip;
    // A clip in force could cut off the bands. It is lifted for the fill and put back after, or
    // left disabled if it was.
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(colour.r), Channel(colour.g), Channel(colour.b),
                           Channel(colour.a));
    // Also skips empty or negative bands, as when the viewport fills the output.
    for (const SDL_FRect& band : bands)
        if (band.w > 0.5f && band.h > 0.5f) SDL_RenderFillRectF(renderer_, &band);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

void SceneDrawer::DrawPauseVeil(const DrawExtras& extras) {
    float u = unitPx_;
    if (!extras.paused) return;
    SDL_SetRenderDrawColor(renderer_, Channel(palette::kPauseVeil.r), Channel(palette::kPauseVeil.g),
                           Channel(palette::kPauseVeil.b), Channel(palette::kPauseVeil.a));
    SDL_FRect all{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    if (!collecting_) SDL_RenderFillRectF(renderer_, &all);
    FillBands(palette::kPauseVeil);
    Quad card{{all.x + all.w * 0.5f, all.y + all.h * 0.5f}, 620 * u, 260 * u};
    DrawSprite("panel", card, Rgba{0.05f, 0.07f, 0.15f, 0.98f});
    DrawTextIn("PAUSED", {{card.centre.x, card.centre.y - 30 * u}, card.width, 100 * u}, 76 * u,
               Rgba{1, 1, 1, 1}, TextAlign::Center);
    DrawTextIn("BACK IN THE WINDOW TO GO ON", {{card.centre.x, card.centre.y + 60 * u}, card.width, 60 * u},
               34 * u, Rgba{0.8f, 0.85f, 1, 0.9f}, TextAlign::Center, false);
}

}  // namespace desktop
