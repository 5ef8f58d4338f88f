/*
 * Paints the ads in screen pixels from the rectangles held in ads_, the same layout that Ads()
 * hands to input, so a control is drawn where it can be hit. Fixed sizes are multiplied by
 * ads_.dp, while the parts of the full-screen card are shares of the card's own size. Pieces go
 * down back to front, each plate before the text that stands on it.
 */
#include "app/desktop/SceneDrawerParts.h"

// The ads: banners and the full-screen ad.

namespace desktop {

using namespace drawing;

void SceneDrawer::DrawBanners() {
    float dp = ads_.dp;
    for (const AdLayout::Banner& b : ads_.banners) {
        Quad q{{b.rect.x + b.rect.w * 0.5f, b.rect.y + b.rect.h * 0.5f}, b.rect.w, b.rect.h};
        DrawSprite("rounded", q, palette::kAdCard);
        Quad badge{{b.rect.x + 22 * dp, q.centre.y}, 30 * dp, 20 * dp};
        DrawSprite("chip", badge, palette::kGold);
        DrawTextIn("Ad", badge, 12 * dp, palette::kAdInk, TextAlign::Center, true, false);
        // The shift and the narrower width keep the label clear of the badge: on a banner 320 dp
        // wide the badge spans 7 to 37 dp and the label 46 to 306 dp. Change the two numbers
        // together.
        Quad label{{q.centre.x + 16 * dp, q.centre.y}, b.rect.w - 60 * dp, b.rect.h};
        DrawTextIn(b.banner.label.empty() ? "Test Ad" : b.banner.label, label, 16 * dp, palette::kAdInk,
                   TextAlign::Center, true, false);
    }
}

// ads_.overlay must be set before this is called, since it is dereferenced at once.
void SceneDrawer::DrawAdScreen() {
    const engine::AdOverlay& o = *ads_.overlay;
    float dp = ads_.dp;
    const ScreenRect& all = ads_.screen;
    DrawSprite("backdrop", {{all.x + all.w * 0.5f, all.y + all.h * 0.5f}, all.w, all.h},
               Rgba{0.55f, 0.55f, 0.6f, 1});
    Quad badge{{all.x + 36 * dp, all.y + 36 * dp}, 44 * dp, 24 * dp};
    DrawSprite("chip", badge, palette::kGold);
    DrawTextIn("AD", badge, 13 * dp, palette::kAdInk, TextAlign::Center, true, false);
    const ScreenRect& card = ads_.card;
    Quad cardQuad{{card.x + card.w * 0.5f, card.y + card.h * 0.5f}, card.w, card.h};
    DrawSprite("panel", cardQuad, palette::kAdCard);
    // The ad's "picture": a band in the accent colour with its label.
    Quad hero{{cardQuad.centre.x, card.y + card.h * 0.3f}, card.w * 0.84f, card.h * 0.36f};
    DrawSprite("rounded", hero, palette::kAdAccent);
    DrawTextIn(o.label.empty() ? "Test Ad" : o.label, hero, 34 * dp, Rgba{1, 1, 1, 1}, TextAlign::Center);
    bool rewarded = o.kind == engine::AdKind::RewardedVideo;
    Quad kind{{cardQuad.centre.x, card.y + card.h * 0.56f}, card.w * 0.9f, 30 * dp};
    DrawTextIn(rewarded                           ? "Rewarded video"
               : o.kind == engine::AdKind::Banner ? "Banner"
                                                  : "Interstitial",
               kind, 20 * dp, palette::kAdInk, TextAlign::Center, true, false);
    if (rewarded) {
        Quad info{{cardQuad.centre.x, card.y + card.h * 0.66f}, card.w * 0.9f, 26 * dp};
        char line[64];
        // Rounding up keeps the count from showing 0 while time is left: 0.2 s still reads as 1 s,
        // and the earned line comes at exactly zero or below.
        if (o.secondsUntilReward > 0)
            std::snprintf(line, sizeof line, "Reward in %d s",
                          static_cast<int>(std::ceil(o.secondsUntilReward)));
        else
            std::snprintf(line, sizeof line, "Reward earned!");
        DrawTextIn(line, info, 17 * dp, Darker(palette::kAdAccent, 0.2f), TextAlign::Center, true, false);
    }
    const ScreenRect& more = ads_.learnMore;
    DrawSprite("button", {{more.x + more.w * 0.5f, more.y + more.h * 0.5f}, more.w, more.h},
               palette::kAdAccent);
    DrawTextIn("LEARN MORE", {{more.x + more.w * 0.5f, more.y + more.h * 0.45f}, more.w, more.h}, 18 * dp,
               Rgba{1, 1, 1, 1}, TextAlign::Center);
    const ScreenRect& close = ads_.close;
    Quad closeQuad{{close.x + close.w * 0.5f, close.y + close.h * 0.5f}, close.w, close.h};
    // The corner holds the close control or the countdown, not both; an ad that is not rewarded
    // shows nothing there until closeVisible is set.
    if (o.closeVisible) {
        DrawSprite("circle", closeQuad, Rgba{1, 1, 1, 0.95f});
        DrawTextIn("\xE2\x9C\x95", closeQuad, close.h * 0.5f, palette::kAdInk, TextAlign::Center, true,
                   false);
    } else if (rewarded && o.secondsUntilReward > 0) {
        // The countdown ring where the close control will appear.
        DrawSprite("circle", closeQuad, Rgba{1, 1, 1, 0.18f});
        // The ring's fill is the share of the last five seconds: it stays full at 8 s, is half at
        // 2.5 s and empties at 0.
        DrawSpritePart("circle", closeQuad, Rgba{1, 1, 1, 0.85f},
                       static_cast<float>(std::clamp(o.secondsUntilReward / 5.0, 0.0, 1.0)),
                       static_cast<int>(engine::FillMethod::Radial));
        char n[16];
        std::snprintf(n, sizeof n, "%d", static_cast<int>(std::ceil(o.secondsUntilReward)));
        // This disc hides the middle of the filled circle, leaving a rim 14% of the width on each
        // side.
        Quad inner = closeQuad;
        inner.width *= 0.72f;
        inner.height *= 0.72f;
        DrawSprite("circle", inner, Hex(0x1b1f3b));
        DrawTextIn(n, inner, close.h * 0.36f, Rgba{1, 1, 1, 1}, TextAlign::Center, true, false);
    }
}

}  // namespace desktop
