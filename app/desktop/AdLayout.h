#pragma once

// Where the test ads of the advertising SDK stand on the screen: shared by the drawing and by
// the input, so a tap lands on exactly what is drawn.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ads/TestAdProvider.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace desktop {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(engine::Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct AdLayout {
    std::optional<engine::AdOverlay> overlay;
    ScreenRect screen;     // the whole field, covered by a full-screen ad
    ScreenRect card;       // the ad's picture and texts
    ScreenRect close;      // the close control (only while the overlay's closeVisible)
    ScreenRect learnMore;  // follows the ad out of the game
    struct Banner {
        engine::BannerOverlay banner;
        ScreenRect rect;
    };
    std::vector<Banner> banners;
    float dp = 1;  // pixels per density-independent pixel (a phone is 360 dp wide)
};

AdLayout LayoutAds(const std::optional<engine::AdOverlay>& overlay,
                   const std::vector<engine::BannerOverlay>& banners, const engine::Viewport& viewport);

// What a press at a screen point does to the ads.
enum class AdTap { None, Swallowed, Close, Ad, Banner };
struct AdTapResult {
    AdTap tap = AdTap::None;
    std::uint64_t bannerId = 0;
};
AdTapResult HitAds(const AdLayout& layout, engine::Vec2 screenPoint);

}  // namespace desktop
