#pragma once

// What each text of a screen stands on, measured on the drawn picture: the screen drawn once as
// the player sees it (where each text's ink went, in what colour) and once without any ink (the
// plates, chips, ribbons and the field alone); each text's ink against the mean of the pixels
// under it. The layout sweep's contrast rule reads these.

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/desktop/Offscreen.h"
#include "app/desktop/SceneDrawer.h"
#include "app/desktop/SpriteAtlas.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "tests/layout/LayoutRules.h"

namespace desktoptest {

inline std::vector<layouttest::InkOnPlate> MeasureInk(engine::Engine& engine) {
    std::vector<layouttest::InkOnPlate> samples;
    desktop::OffscreenTarget target(desktop::kDefaultWidth, desktop::kDefaultHeight);
    if (!target.Ok()) return samples;
    static const auto atlas = std::make_shared<const desktop::SpriteAtlas>(desktop::SpriteAtlas::Build());
    desktop::SceneDrawer drawer(target.Renderer(), atlas);
    drawer.Draw(engine);
    const std::vector<desktop::SceneDrawer::DrawnText> texts = drawer.DrawnTexts();
    desktop::DrawExtras inkless;
    inkless.inkless = true;
    drawer.Draw(engine, inkless);
    SDL_RenderFlush(target.Renderer());
    SDL_Surface* surface = target.Surface();
    for (const desktop::SceneDrawer::DrawnText& drawn : texts) {
        const int x0 = std::max(0, static_cast<int>(drawn.ink.x));
        const int y0 = std::max(0, static_cast<int>(drawn.ink.y));
        const int x1 = std::min(surface->w, static_cast<int>(drawn.ink.x + drawn.ink.w));
        const int y1 = std::min(surface->h, static_cast<int>(drawn.ink.y + drawn.ink.h));
        if (x1 <= x0 || y1 <= y0) continue;
        double sum[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Uint32 p = target.Pixel(x, y);
                sum[0] += (p >> 16) & 0xff;
                sum[1] += (p >> 8) & 0xff;
                sum[2] += p & 0xff;
            }
        const double count = static_cast<double>(x1 - x0) * (y1 - y0);
        layouttest::InkOnPlate sample;
        sample.object = &drawn.text->Owner();
        const float ink[3] = {drawn.colour.r, drawn.colour.g, drawn.colour.b};
        const float a = std::clamp(drawn.colour.a, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            sample.plate[c] = static_cast<float>(sum[c] / count / 255.0);
            // A translucent ink is seen mixed with its plate.
            sample.ink[c] = ink[c] * a + sample.plate[c] * (1 - a);
        }
        samples.push_back(sample);
    }
    return samples;
}

}  // namespace desktoptest
