// What falls on the hook and what slows the field: stones, fire balls and their flames, saw balls, the gun's
// crosshair, the ball slower.

#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

void PaintStone(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float R = f.Min() * 0.46f;
    // The noise is sampled on a circle, at the cosine and sine of the angle, so the outline closes
    // without a seam where atan2 jumps from pi to -pi. For n from 0 to 1 the radius runs from 0.8
    // R to R.
    auto radiusAt = [&](P2 p) {
        float a = std::atan2(p.y - centre.y, p.x - centre.x);
        float n = Noise(std::cos(a) * 1.8f + 5, std::sin(a) * 1.8f + 5, 11) * 0.6f +
                  Noise(std::cos(a) * 4.5f + 9, std::sin(a) * 4.5f + 9, 12) * 0.4f;
        return R * (0.8f + 0.2f * n);
    };
    auto sdf = [&](P2 p) { return Length(p - centre) - radiusAt(p); };
    c.Fill(sdf, [&](P2 p, float d) {
        // The flat disc is shaded as a ball: n.x and n.y are the normal's first two parts and nz
        // is worked out from them. The max keeps the square root from going negative at points
        // farther than R from the centre.
        P2 n{(p.x - centre.x) / R, (p.y - centre.y) / R};
        float nz = std::sqrt(std::max(0.0f, 1 - n.x * n.x - n.y * n.y));
        float diffuse = std::max(0.0f, n.x * kLx + n.y * kLy + nz * kLz);
        // Dividing by R keeps the grain the same size relative to the stone at every sprite size.
        float grain = Fbm(p.x / R * 3.0f, p.y / R * 3.0f, 21, 3);
        float l = (0.35f + 0.6f * diffuse) * (0.75f + 0.45f * grain);
        // Distances are negative inside, so this catches the outermost band, 0.05 R deep.
        if (d > -R * 0.05f) l *= 0.55f;  // darker edge
        // A few pits.
        float pits = Noise(p.x / R * 6.0f, p.y / R * 6.0f, 33);
        if (pits > 0.78f) l *= 0.7f;
        return Rgba{l, l * 0.97f, l * 0.93f, 1};
    });
}

void PaintFireBall(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.36f;
    // The halo goes down first and reaches 0.5 of the box's short side against the ball's 0.36, so
    // what stays in view is the ring of light round the ball.
    c.Glow(centre, f.Min() * 0.5f, Rgba{1.0f, 0.45f, 0.05f, 0.55f});
    c.Fill([&](P2 p) { return SdCircle(p, centre, r); },
           [&](P2 p, float) {
               float t = Length(p - centre) / r;
               float n = Fbm(p.x / r * 2.5f, p.y / r * 2.5f, 41, 3);
               // Heat falls from the centre outwards and the noise breaks up the rings. With n at
               // 0.5 the centre gives 1.15, clamped to 1, and the rim gives 0.35, which lies
               // between cool and mid.
               float heat = Clamp01(1.15f - t * 0.8f + (n - 0.5f) * 0.7f);
               Rgba cool{0.55f, 0.08f, 0.02f, 1}, mid{1.0f, 0.42f, 0.04f, 1}, hot{1.0f, 0.93f, 0.55f, 1};
               // Two ramps meet at heat 0.5, where both give mid, so there is no visible step
               // between them.
               Rgba col = heat < 0.5f ? Mix(cool, mid, heat * 2) : Mix(mid, hot, (heat - 0.5f) * 2);
               return col;
           });
    c.Glow({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 0.35f, Rgba{1, 1, 0.85f, 0.7f});
}

namespace {

// The seed feeds nothing but the sideways wobble, so two seeds give flames of the same size and
// colours that bend differently.
void PaintFlameImpl(Canvas& c, const SpriteParams& sp, std::uint32_t seed) {
    Frame f = BoxOf(sp);
    // A plume rising from the bottom centre to a flickering tip at the top.
    float baseY = f.y0 + f.h * 0.78f, topY = f.y0 + f.h * 0.04f;
    float cx = f.x0 + f.w * 0.5f;
    float maxHalf = f.w * 0.4f;
    // At the base this gives about 0.68 of maxHalf, it swells to about 0.8 a quarter of the way up
    // and closes to 0 at t = 1.
    auto halfWidth = [&](float y) {
        float t = Clamp01((baseY - y) / (baseY - topY));  // 0 at the base, 1 at the tip
        float body = std::sqrt(std::max(0.0f, 1 - t)) * (0.55f + 0.45f * std::sin(t * kPi * 0.9f + 0.3f));
        return maxHalf * body;
    };
    c.Fill(
        [&](P2 p) {
            // The noise depends on p.y alone, so a whole row of pixels shifts together. The last
            // factor is 0 at the base and grows upwards, which keeps the foot still while the top
            // sways.
            float wobble = (Noise(p.y / f.h * 5.0f, 0.5f, seed) - 0.5f) * f.w * 0.18f *
                           Clamp01((baseY - p.y) / (baseY - topY));
            float dx = std::fabs(p.x - cx - wobble);
            float dBase = Length({p.x - cx, std::max(0.0f, p.y - baseY)}) - maxHalf * 0.55f;
            // Below baseY the round foot alone sets the shape, because halfWidth describes the
            // part above it.
            float dBody = p.y > baseY ? dBase : dx - halfWidth(p.y);
            if (p.y < topY) dBody = std::max(dBody, topY - p.y);
            return std::min(dBody, dBase);
        },
        [&](P2 p, float d) {
            float t = Clamp01((baseY - p.y) / (baseY - topY));
            // Turns depth into colour: 0 at the edge, where outer has no alpha and the flame fades
            // out, and 1 from half of maxHalf inwards. A depth of a quarter of maxHalf gives 0.5,
            // which is exactly mid.
            float inner = Clamp01(-d / (maxHalf * 0.5f));
            Rgba outer{0.95f, 0.25f, 0.05f, 0.0f}, mid{1.0f, 0.55f, 0.08f, 0.85f},
                core{1.0f, 0.95f, 0.6f, 1.0f};
            Rgba col = inner < 0.5f ? Mix(outer, mid, inner * 2) : Mix(mid, core, (inner - 0.5f) * 2);
            col.a *= 1 - t * 0.55f;
            return col;
        });
}

}  // namespace

void PaintFlame(Canvas& c, const SpriteParams& sp) {
    PaintFlameImpl(c, sp, 51);
}

void PaintFlameAlt(Canvas& c, const SpriteParams& sp) {
    PaintFlameImpl(c, sp, 77);
}

void PaintSaw(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float R = f.Min() * 0.48f;
    constexpr int kTeeth = 14;
    // Hooked teeth: a star whose tips lean the way the blade turns.
    auto teeth = [&](P2 p) {
        P2 q = p - centre;
        float a = std::atan2(q.y, q.x);
        float seg = 2 * kPi / kTeeth;
        // The added 8 pi makes the angle positive, since fmod would otherwise return negative
        // values for half the circle. It equals 56 whole teeth, so it doesn't shift the pattern.
        // If kTeeth changes, 4 * kTeeth is still a whole number.
        float local = std::fmod(a + 8 * kPi, seg) / seg;  // 0..1 along one tooth
        // Each tooth climbs evenly from 0.8 R to R and then drops back at once where local wraps
        // to 0; that sudden drop makes the hook.
        float edge = R * (0.8f + 0.2f * local);
        return Length(q) - edge;
    };
    c.Fill(teeth, [&](P2 p, float d) {
        P2 q = p - centre;
        float a = std::atan2(q.y, q.x);
        // Doubling the angle gives two bright and two dark sectors facing each other, like light
        // on brushed metal.
        float brushed = 0.5f + 0.5f * std::sin(a * 2 + 0.8f);
        float l = 0.55f + 0.35f * brushed;
        if (d > -R * 0.05f) l = 0.92f;  // bright ground edge
        return Rgba{l, l, l * 1.03f, 1};
    });
    c.Fill([&](P2 p) { return SdRing(p, centre, R * 0.55f, R * 0.025f); },
           [&](P2, float) {
               return Rgba{0.25f, 0.27f, 0.32f, 0.7f};
           });
    c.Fill([&](P2 p) { return SdCircle(p, centre, R * 0.24f); },
           [&](P2 p, float) {
               // Lit from above: the hub's top edge, 0.24 R over the centre, gets about 0.74 and
               // its bottom edge about 0.36.
               float l = 0.35f + 0.4f * Clamp01(0.5f - (p.y - centre.y) / (R * 0.5f));
               return Rgba{l, l, l * 1.05f, 1};
           });
    // The first hole is straight up, as y runs down, and the others follow at 120 degrees. At 0.38
    // R they sit between the hub's edge at 0.24 R and the ring at 0.55 R.
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 2 * kPi / 3 - kPi / 2;
        P2 hole{centre.x + std::cos(a) * R * 0.38f, centre.y + std::sin(a) * R * 0.38f};
        c.Fill([&](P2 p) { return SdCircle(p, hole, R * 0.07f); },
               [&](P2, float) {
                   return Rgba{0.12f, 0.12f, 0.16f, 0.95f};
               });
    }
    c.Fill([&](P2 p) { return SdCircle(p, centre, R * 0.06f); },
           [&](P2, float) {
               return Rgba{0.1f, 0.1f, 0.12f, 1};
           });
}

void PaintCrosshair(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    // Joining all the strokes with min makes one shape, so places where lines cross the outer ring
    // are blended once and the translucent rim doesn't darken there.
    auto strokes = [&](P2 p) {
        float d = SdRing(p, o, R * 0.78f, R * 0.055f);
        d = std::min(d, SdRing(p, o, R * 0.34f, R * 0.04f));
        d = std::min(d, SdSegment(p, {o.x, o.y - R * 0.97f}, {o.x, o.y - R * 0.5f}, R * 0.045f));
        d = std::min(d, SdSegment(p, {o.x, o.y + R * 0.5f}, {o.x, o.y + R * 0.97f}, R * 0.045f));
        d = std::min(d, SdSegment(p, {o.x - R * 0.97f, o.y}, {o.x - R * 0.5f, o.y}, R * 0.045f));
        d = std::min(d, SdSegment(p, {o.x + R * 0.5f, o.y}, {o.x + R * 0.97f, o.y}, R * 0.045f));
        d = std::min(d, SdCircle(p, o, R * 0.07f));
        return d;
    };
    c.Fill([&](P2 p) { return SdCircle(p, o, R * 0.74f); }, [&](P2, float) { return Rgba{1, 1, 1, 0.12f}; });
    c.Fill([&](P2 p) { return strokes(p) - R * 0.035f; },
           [&](P2, float) {
               return Rgba{0.02f, 0.05f, 0.02f, 0.55f};
           });
    c.FillSolid(strokes, Rgba{1, 1, 1, 1});
}

// The keys' aim point: four corner brackets round a dot, a viewfinder rather than the gun's
// ringed crosshair, so the two never read as one thing.
void PaintAimFrame(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    const float a = R * 0.82f, l = R * 0.36f, w = R * 0.07f;
    auto strokes = [&](P2 p) {
        float d = SdCircle(p, o, R * 0.1f);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                P2 corner{o.x + sx * a, o.y + sy * a};
                // Each arm runs from its corner back towards the middle: with sx = 1 it goes from
                // 0.82 R to 0.46 R, which leaves the sides of the frame open.
                d = std::min(d, SdSegment(p, corner, {corner.x - sx * l, corner.y}, w));
                d = std::min(d, SdSegment(p, corner, {corner.x, corner.y - sy * l}, w));
            }
        return d;
    };
    // A faint square inside the brackets, where the gun would pop up.
    c.Fill([&](P2 p) { return std::max(std::fabs(p.x - o.x), std::fabs(p.y - o.y)) - a; },
           [&](P2, float) {
               return Rgba{1, 1, 1, 0.14f};
           });
    c.Fill([&](P2 p) { return strokes(p) - R * 0.04f; },
           [&](P2, float) {
               return Rgba{0.05f, 0.03f, 0.0f, 0.6f};
           });
    c.FillSolid(strokes, Rgba{1, 1, 1, 1});
}

void PaintBallSlower(Canvas& c, const SpriteParams& sp) {
    PaintPill(c, sp);
    Frame f = BoxOf(sp);
    // Three chevrons pointing down: the balls fall slower here.
    for (int i = 0; i < 3; ++i) {
        float cx = f.x0 + f.w * (0.3f + 0.2f * static_cast<float>(i));
        // The chevron's size comes from the height alone, so a wider pill spreads the three apart
        // without stretching them. With a height of 100 the arms start at 36 and meet at 54.
        float cy = f.y0 + f.h * 0.45f, s = f.h * 0.18f;
        c.Fill(
            [&](P2 p) {
                return std::min(SdSegment(p, {cx - s, cy - s * 0.5f}, {cx, cy + s * 0.5f}, f.h * 0.06f),
                                SdSegment(p, {cx + s, cy - s * 0.5f}, {cx, cy + s * 0.5f}, f.h * 0.06f));
            },
            [&](P2, float) {
                return Rgba{1, 1, 1, 0.8f};
            });
    }
}

}  // namespace desktop::art
