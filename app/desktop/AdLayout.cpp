/*
 * Places the test ads for one viewport and tells which of them a press hits. LayoutAds turns the
 * overlay and the banners into pixel rectangles, and HitAds tests a point against those same
 * rectangles, so the layout must come from the current viewport. An overlay takes every press, and
 * banners count only without one.
 */
#include "app/desktop/AdLayout.h"

#include <algorithm>

namespace desktop {

AdLayout LayoutAds(const std::optional<engine::AdOverlay>& overlay,
                   const std::vector<engine::BannerOverlay>& banners, const engine::Viewport& viewport) {
    AdLayout layout;
    layout.overlay = overlay;
    layout.screen = {viewport.x, viewport.y, viewport.width, viewport.height};
    float dp = viewport.width / 360.0f;
    layout.dp = dp;
    if (overlay) {
        // The lower of two height limits wins: on 720 x 1280, w is 619.2, so 742.4 (58% of the
        // height) beats 928.8.
        float w = viewport.width * 0.86f, h = std::min(viewport.height * 0.58f, w * 1.5f);
        layout.card = {viewport.x + (viewport.width - w) * 0.5f, viewport.y + (viewport.height - h) * 0.46f,
                       w, h};
        float c = 44 * dp;  // a finger-sized close control in the top right corner
        layout.close = {viewport.x + viewport.width - c - 14 * dp, viewport.y + 14 * dp, c, c};
        float bw = w * 0.7f, bh = 52 * dp;
        layout.learnMore = {layout.card.x + (w - bw) * 0.5f, layout.card.y + h - bh - 22 * dp, bw, bh};
    }
    for (const engine::BannerOverlay& banner : banners) {
        const engine::BannerBox b =
            engine::PlaceBanner(banner, viewport.x, viewport.y, viewport.width, viewport.height);
        layout.banners.push_back({banner, {b.x, b.y, b.width, b.height}});
    }
    return layout;
}

AdTapResult HitAds(const AdLayout& layout, engine::Vec2 p) {
    if (layout.overlay) {
        if (layout.overlay->closeVisible && layout.close.Contains(p)) return {AdTap::Close, 0};
        if (layout.learnMore.Contains(p)) return {AdTap::Ad, 0};
        return {AdTap::Swallowed, 0};  // a full-screen ad covers the game
    }
    // Searched from the back, so where banners overlap the later one wins.
    for (auto it = layout.banners.rbegin(); it != layout.banners.rend(); ++it)
        if (it->rect.Contains(p)) return {AdTap::Banner, it->banner.id};
    return {};
}

}  // namespace desktop
