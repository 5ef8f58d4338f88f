// Panels and controls, painted at the size drawn: panels, buttons, highlights, plain shapes, bars, banners,
// chips.

#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

// The layers go down back to front: shadow, graded body, border band, inner highlight. Each later
// one is meant to lie on the earlier ones, so their order matters.
void PaintPanel(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    // The corner is 44 units at most and 0.3 of the shorter side on small panels. At one pixel per
    // unit a short side of 100 gives 30, while 200 would give 60 and is held at 44.
    float radius = std::min(44 * u, f.Min() * 0.3f);
    P2 o = f.Centre(), half = f.Half();
    DropShadow(c, {o.x, o.y + 10 * u}, half, radius, 18 * u, 0.45f * sp.tint.a);
    Rgba top = Lighter(sp.tint, 0.12f), bottom = Darker(sp.tint, 0.2f);
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - f.y0) / f.h)); });
    // A light border and a faint inner highlight along the top.
    Rgba border = Lighter(sp.tint, 0.5f).WithAlpha(0.85f * std::max(sp.tint.a, 0.6f));
    // The band is negative where the distance lies between -5.5u and -0.5u, so it is 5 units wide
    // and stays just inside the edge. The reach of 7u must stay larger than that depth.
    c.FillNearBox(
        o, half, radius, 7 * u,
        [&](P2 p) { return std::fabs(SdRoundBox(p, o, half, radius) + 3 * u) - 2.5f * u; },
        [&](P2, float) { return border; });
    P2 innerHalf{half.x - 10 * u, half.y - 10 * u};
    // The box given here and the one inside the distance function are the same shape written
    // twice; a change to the inset of 10u or the radius has to be made in both.
    c.FillNearBox(
        o, innerHalf, radius - 8 * u, 3 * u,
        [&](P2 p) {
            return std::fabs(SdRoundBox(p, o, {half.x - 10 * u, half.y - 10 * u}, radius - 8 * u)) - 1.2f * u;
        },
        [&](P2 p, float) {
            return Rgba{1, 1, 1, 0.10f * (1 - Clamp01((p.y - f.y0) / (f.h * 0.5f)))};
        });
}

void PaintButton(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    bool pressed = sp.variant == 1;
    // The lip is a tenth of the height, from 2 pixels up to 12 units: a height of 110 at one pixel
    // per unit gives 11.
    float lip = std::max(2.0f, std::min(12 * u, f.h * 0.1f));
    float radius = std::min(f.h * 0.32f, 40 * u);
    // Body and base are both one lip shorter than the frame, so together they fill it exactly.
    // With a height of 110 and a lip of 11 each is 99 tall, and 11 pixels of the base show below
    // the raised body.
    P2 half{f.w * 0.5f, (f.h - lip) * 0.5f};
    // Pressing moves the body down by one lip onto the base, which hides the lip without changing
    // the outer size.
    float bodyTop = f.y0 + (pressed ? lip : 0);
    P2 body{f.x0 + f.w * 0.5f, bodyTop + half.y};
    P2 base{f.x0 + f.w * 0.5f, f.y0 + lip + half.y};
    if (!pressed) DropShadow(c, {base.x, base.y + 6 * u}, half, radius, 10 * u, 0.35f * sp.tint.a);
    Rgba lipColour = Darker(sp.tint, 0.42f);
    c.FillSolid([&](P2 p) { return SdRoundBox(p, base, half, radius); }, lipColour);
    Rgba top = Lighter(sp.tint, 0.22f), bottom = Darker(sp.tint, 0.06f);
    c.Fill([&](P2 p) { return SdRoundBox(p, body, half, radius); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - bodyTop) / (2 * half.y))); });
    // Gloss on the upper half and a thin light edge.
    c.Fill(
        [&](P2 p) {
            // The larger of two distances is the intersection of the shapes, so the gloss can't
            // spill over the body's rounded corners.
            return std::max(SdRoundBox(p, {body.x, body.y - half.y * 0.45f}, {half.x - 8 * u, half.y * 0.42f},
                                       radius * 0.7f),
                            SdRoundBox(p, body, half, radius));
        },
        [&](P2 p, float) {
            float t = Clamp01((p.y - bodyTop) / half.y);
            return Rgba{1, 1, 1, 0.22f * (1 - t) * sp.tint.a};
        });
    c.FillNearBox(
        body, half, radius, 4 * u + 1,
        [&](P2 p) { return std::fabs(SdRoundBox(p, body, half, radius) + 1.5f * u) - 1.5f * u; },
        [&](P2 p, float) {
            float t = Clamp01((p.y - bodyTop) / (2 * half.y));
            return Rgba{1, 1, 1, 0.35f * (1 - t) * sp.tint.a};
        });
}

void PaintHighlight(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // This is the same corner rule as the button's, so a highlight of equal height has equal
    // corners.
    float radius = std::min(f.h * 0.32f, 40 * sp.unitPx);
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) {
               float t = Clamp01((p.y - f.y0) / f.h);
               return sp.tint.WithAlpha(sp.tint.a * (1.0f - 0.5f * t));
           });
}

void PaintRounded(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    float radius = std::min(f.Min() * 0.3f, 36 * u);
    Rgba top = Lighter(sp.tint, 0.12f), bottom = Darker(sp.tint, 0.12f);
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - f.y0) / f.h)); });
    c.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, f.Centre(), f.Half(), radius) + 1.5f * u) - 1.5f * u; },
           [&](P2, float) { return Lighter(sp.tint, 0.4f).WithAlpha(0.5f * sp.tint.a); });
}

void PaintCircle(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    // The shorter side sets the diameter, but the shading runs over the frame's full height, so a
    // tall frame shows only the middle of the gradient.
    float r = f.Min() * 0.5f;
    c.Fill([&](P2 p) { return SdCircle(p, o, r); },
           [&](P2 p, float) {
               return Mix(Lighter(sp.tint, 0.15f), Darker(sp.tint, 0.15f), Clamp01((p.y - f.y0) / f.h));
           });
}

void PaintPill(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float radius = f.Min() * 0.5f;
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) {
               float t = Clamp01((p.y - f.y0) / f.h);
               Rgba col = Mix(Lighter(sp.tint, 0.3f), Darker(sp.tint, 0.15f), t);
               // The white takes the colour's own alpha, so the gloss lightens without changing
               // opacity. It falls from 0.18 at the top to 0.09 at t = 0.225 and to nothing at
               // 0.45.
               if (t < 0.45f) col = Mix(col, Rgba{1, 1, 1, col.a}, 0.18f * (1 - t / 0.45f));
               return col;
           });
}

void PaintBanner(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float notch = f.h * 0.35f;
    auto sdf = [&](P2 p) {
        float box = SdRoundBox(p, o, {f.w * 0.5f - notch * 0.2f, f.h * 0.5f}, f.h * 0.12f);
        // Swallowtail notches on both ends.
        float dx = f.w * 0.5f - std::fabs(p.x - o.x);
        // At mid-height this is positive wherever the point is nearer than one notch to the end,
        // and at the top and bottom the depth shrinks to zero, which cuts a V. A height of 70 cuts
        // 24.5 pixels deep.
        float cut = notch * (1 - std::fabs(p.y - o.y) / (f.h * 0.5f)) - dx;
        return std::max(box, cut);
    };
    DropShadow(c, {o.x, o.y + f.h * 0.1f}, {f.w * 0.48f, f.h * 0.46f}, f.h * 0.12f, f.h * 0.15f, 0.35f);
    c.Fill(sdf, [&](P2 p, float) {
        return Mix(Lighter(sp.tint, 0.15f), Darker(sp.tint, 0.2f), Clamp01((p.y - f.y0) / f.h));
    });
    // Reusing the banner's own distance makes the stripe follow the notches as well as the
    // straight edges.
    c.Fill([&](P2 p) { return std::fabs(sdf(p) + f.h * 0.08f) - f.h * 0.025f; },
           [&](P2, float) {
               return Rgba{1, 1, 1, 0.35f};
           });
}

void PaintChip(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float radius = f.Min() * 0.5f;
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) { return Mix(sp.tint, Darker(sp.tint, 0.3f), Clamp01((p.y - f.y0) / f.h)); });
    // These widths are in pixels, not units: the ring lies 0.3 to 2.7 pixels inside the edge at
    // any scale.
    c.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, f.Centre(), f.Half(), radius) + 1.5f) - 1.2f; },
           [&](P2, float) {
               return Rgba{1, 1, 1, 0.18f};
           });
}

// A plain rectangle: an image without a sprite.
void PaintSolid(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // A constant negative distance counts every point as inside, so the bounds passed here alone
    // decide what is filled.
    c.Fill(
        f.x0, f.y0, f.x0 + f.w, f.y0 + f.h, [](P2) { return -1.0f; }, [&](P2, float) { return sp.tint; });
}

}  // namespace desktop::art
