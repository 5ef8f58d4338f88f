/*
 * Paints sprites in code: a painter describes its shapes as distance functions that are negative
 * inside, and hands them with a colour function to a Canvas, layer by layer from back to front. A
 * constant table ties sprite ids to painters, kinds and sizes. FindSpriteDef brings an id into the
 * table's spelling and looks it up; PaintSprite then allocates the canvas, margins included, and
 * runs the painter of the entry. Painters lay themselves out in the box given by SpriteParams,
 * except the backgrounds, which cover the whole canvas and ignore the parameters. Irregular
 * details are driven by fixed seeds, and no mutable state is kept between calls.
 */
#include "app/desktop/SpriteArt.h"

#include <array>
#include <cctype>
#include <numbers>

#include "app/desktop/Palette.h"

namespace desktop {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The box a sprite is laid out in, in canvas pixels with y growing downwards. Painters size their
// shapes as fractions of it, so a picture scales with its box.
struct Frame {
    float x0, y0, w, h;
    P2 Centre() const { return {x0 + w * 0.5f, y0 + h * 0.5f}; }
    P2 Half() const { return {w * 0.5f, h * 0.5f}; }
    // The short side. Round shapes take their radius from it so that they still fit when the box
    // is not square.
    float Min() const { return std::min(w, h); }
};

// The box comes from the parameters and not from the canvas, because PaintSprite makes the canvas
// larger than the sprite by the margin on each side.
Frame BoxOf(const SpriteParams& p) {
    return {p.X0(), p.Y0(), p.W(), p.H()};
}

// Light comes from the upper left, as on every sprite of the game.
constexpr float kLx = -0.45f, kLy = -0.62f, kLz = 0.64f;

// Shading of a rounded tube or rim from its distance field: 0 at the edge, 1 deep inside.
float TubeLight(float d, float halfWidth, P2 gradient) {
    // Depth below the edge as a share of the half width. The floor of 0.5 avoids a division by
    // zero on very thin shapes. With d = -6 and halfWidth = 12, inner is 0.5, s is 0.5 and nz
    // comes out at about 0.87.
    float inner = Clamp01(-d / std::max(halfWidth, 0.5f));
    float s = 1 - inner;
    float nz = std::sqrt(std::max(0.0f, 1 - s * s));
    // The gradient points outwards, so the normal leans away from the middle near the edge. On the
    // centre line s is 0 and only nz is left, facing the viewer.
    float nx = gradient.x * s, ny = gradient.y * s;
    float diffuse = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
    return diffuse;
}

// The outward direction of a distance field at p (where it is d), from forward differences.
template <class Sdf>
P2 Gradient(Sdf sdf, P2 p, float d) {
    // The caller passes d in, so two further evaluations of the field are enough. That matters for
    // costly shapes such as the hook, where this runs for each shaded pixel.
    float gx = sdf({p.x + 0.75f, p.y}) - d;
    float gy = sdf({p.x, p.y + 0.75f}) - d;
    float len = std::sqrt(gx * gx + gy * gy);
    // Where the field is flat there is no direction to normalise. A zero vector avoids the
    // division, and TubeLight then works from nz alone.
    return len > 1e-6f ? P2{gx / len, gy / len} : P2{0, 0};
}

// Paints a capsule, visiting only the pixels near it.
template <class Shade>
void FillSegment(Canvas& c, P2 a, P2 b, float radius, Shade shade) {
    // One pixel more than the radius leaves room for the outline inside the visited rectangle.
    float pad = radius + 1;
    // Taking the minimum and maximum of both ends lets callers pass a and b in either order.
    c.Fill(
        std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
        std::max(a.y, b.y) + pad, [&](P2 p) { return SdSegment(p, a, b, radius); }, shade);
}

// A soft shadow under a rounded box.
// A soft shadow around a rounded box: a halo along its outline, fading out both ways (what
// lies deep under the box is covered by it).
void DropShadow(Canvas& c, P2 centre, P2 half, float radius, float blur, float alpha) {
    // The absolute value turns the box into a band reaching blur pixels to each side of its
    // outline, so the large interior need not be painted.
    c.FillNearBox(
        centre, half, radius, blur + 1,
        [&](P2 p) { return std::fabs(SdRoundBox(p, centre, half, radius)) - blur; },
        [&](P2 p, float) {
            float d = SdRoundBox(p, centre, half, radius);
            // The first factor fades outwards, the second fades inwards. With blur = 10 the shadow
            // is nothing at d = -10, strongest at d = -3 and nothing again at d = 10.
            float t = (1 - Smooth(-blur * 0.3f, blur, d)) * Smooth(-blur, -blur * 0.3f, d);
            return Rgba{0.02f, 0.02f, 0.08f, alpha * t};
        });
}

// ---- Balls and field bodies ---------------------------------------------------------------

void PaintBallShade(Canvas& c, const SpriteParams& sp) {
    // Paints the ball in pure grey, without a hue of its own. Highlights and outline are left to
    // PaintBallGloss, whose id the table names beside this painter.
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    // PaintBallGloss and PaintSpecialGloss repeat this factor. The three must stay equal, or the
    // gloss would no longer line up with the ball. A box of 128 gives a radius of about 60.
    float r = f.Min() * 0.47f;
    c.Fill([&](P2 p) { return SdCircle(p, centre, r); },
           [&](P2 p, float) {
               float nx = (p.x - centre.x) / r, ny = (p.y - centre.y) / r;
               // Treats the disc as a sphere seen from the front: the offset from the centre is
               // the sideways part of the normal and nz the rest, so nx = 0.6 with ny = 0 gives nz
               // = 0.8. Pixels just past the rim would make the root negative without the max.
               float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
               float diffuse = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
               // A weak second light from the lower right. It is squared below, which confines it
               // to the side facing it.
               float bounce = std::max(0.0f, nx * 0.45f + ny * 0.6f + nz * 0.2f);
               // The base of 0.34 keeps the shadow side from going black. Facing the main light,
               // diffuse is close to 1 and bounce is 0, so l reaches about 0.96.
               float l = 0.34f + 0.62f * diffuse + 0.14f * bounce * bounce;
               return Rgba{l, l, l, 1};
           });
}

// Paints only translucent layers, meant to lie over the ball: outline, broad highlight, bright
// point and rim light, in that order.
void PaintBallGloss(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.47f;
    // A thin dark outline keeps every colour apart from every background.
    c.Fill([&](P2 p) { return SdRing(p, centre, r - r * 0.025f, r * 0.03f); },
           [&](P2, float) {
               return Rgba{0.05f, 0.04f, 0.12f, 0.45f};
           });
    // The highlight is offset to the upper left, in line with kLx and kLy.
    P2 spot{centre.x - r * 0.34f, centre.y - r * 0.40f};
    c.Fill([&](P2 p) { return SdCircle(p, centre, r * 0.97f); },
           [&](P2 p, float) {
               // Dividing x and y by different radii turns the round falloff into an ellipse:
               // Length(q) is 1 on an ellipse 0.36 r wide and 0.26 r high, where the highlight has
               // faded out.
               P2 q{(p.x - spot.x) / (r * 0.36f), (p.y - spot.y) / (r * 0.26f)};
               float t = 1 - Smooth(0.2f, 1.0f, Length(q));
               return Rgba{1, 1, 1, 0.55f * t};
           });
    c.Glow({centre.x - r * 0.38f, centre.y - r * 0.44f}, r * 0.13f, Rgba{1, 1, 1, 0.95f});
    // Rim light on the lower right, as from the bright field below.
    c.Fill([&](P2 p) { return SdRing(p, centre, r * 0.86f, r * 0.08f); },
           [&](P2 p, float) {
               P2 n{(p.x - centre.x) / r, (p.y - centre.y) / r};
               // The dot product with a direction to the lower right is zero or less on the lit
               // side, where the clamp removes the rim. Squaring it in the alpha narrows the light
               // to the part facing that way.
               float t = Clamp01(n.x * 0.55f + n.y * 0.75f);
               return Rgba{1, 1, 1, 0.22f * t * t};
           });
}

// Lays down the whole ball gloss first and then the star, so the star covers the highlights.
void PaintSpecialGloss(Canvas& c, const SpriteParams& sp) {
    PaintBallGloss(c, sp);
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.47f;
    c.Fill(
        [&](P2 p) {
            // Subtracting a constant from a distance grows the shape by that amount and rounds its
            // points.
            return SdStar(p, {centre.x, centre.y + r * 0.04f}, r * 0.62f, r * 0.27f, 5) - r * 0.04f;
        },
        [&](P2, float d) {
            // One fill gives both border and face: the outermost 0.05 r of the grown star is brown
            // and everything deeper is pale.
            return d > -r * 0.05f ? Rgba{0.55f, 0.3f, 0.02f, 0.7f} : Rgba{1, 0.98f, 0.85f, 0.95f};
        });
}

void PaintStone(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float R = f.Min() * 0.46f;
    // The outline radius for the direction of p. Noise is sampled along a circle, by the cosine
    // and sine of the angle, and not by the angle itself; otherwise the outline would jump where
    // atan2 wraps from pi to -pi. The coarse layer shapes the lump, the finer one roughens it. A
    // noise sum of 0.5 gives 0.9 R.
    auto radiusAt = [&](P2 p) {
        float a = std::atan2(p.y - centre.y, p.x - centre.x);
        float n = Noise(std::cos(a) * 1.8f + 5, std::sin(a) * 1.8f + 5, 11) * 0.6f +
                  Noise(std::cos(a) * 4.5f + 9, std::sin(a) * 4.5f + 9, 12) * 0.4f;
        return R * (0.8f + 0.2f * n);
    };
    // Measured along the ray from the centre. That is close to a true distance because the bumps
    // are shallow compared with R.
    auto sdf = [&](P2 p) { return Length(p - centre) - radiusAt(p); };
    c.Fill(sdf, [&](P2 p, float d) {
        P2 n{(p.x - centre.x) / R, (p.y - centre.y) / R};
        float nz = std::sqrt(std::max(0.0f, 1 - n.x * n.x - n.y * n.y));
        float diffuse = std::max(0.0f, n.x * kLx + n.y * kLy + nz * kLz);
        // Dividing by R ties the grain to the size of the stone, so a larger picture shows the
        // same coarseness and not more specks.
        float grain = Fbm(p.x / R * 3.0f, p.y / R * 3.0f, 21, 3);
        float l = (0.35f + 0.6f * diffuse) * (0.75f + 0.45f * grain);
        if (d > -R * 0.05f) l *= 0.55f;  // darker edge
        // A few pits.
        float pits = Noise(p.x / R * 6.0f, p.y / R * 6.0f, 33);
        // Only the peaks of this noise pass the threshold, which leaves scattered dark patches.
        if (pits > 0.78f) l *= 0.7f;
        return Rgba{l, l * 0.97f, l * 0.93f, 1};
    });
}

// The glow goes down first and reaches half the box, while the body stops at 0.36 of it. The
// difference is the halo that remains visible around the ball.
void PaintFireBall(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.36f;
    c.Glow(centre, f.Min() * 0.5f, Rgba{1.0f, 0.45f, 0.05f, 0.55f});
    c.Fill([&](P2 p) { return SdCircle(p, centre, r); },
           [&](P2 p, float) {
               float t = Length(p - centre) / r;
               float n = Fbm(p.x / r * 2.5f, p.y / r * 2.5f, 41, 3);
               // Heat falls from the centre to the rim and noise shifts it. With n = 0.5 it is
               // 1.15, clamped to 1, in the centre and 0.35 at the rim, which is 70% of the way
               // from cool to mid.
               float heat = Clamp01(1.15f - t * 0.8f + (n - 0.5f) * 0.7f);
               Rgba cool{0.55f, 0.08f, 0.02f, 1}, mid{1.0f, 0.42f, 0.04f, 1}, hot{1.0f, 0.93f, 0.55f, 1};
               // The two halves meet at mid when heat is 0.5, so there is no visible step between
               // them.
               Rgba col = heat < 0.5f ? Mix(cool, mid, heat * 2) : Mix(mid, hot, (heat - 0.5f) * 2);
               return col;
           });
    c.Glow({centre.x - r * 0.3f, centre.y - r * 0.35f}, r * 0.35f, Rgba{1, 1, 0.85f, 0.7f});
}

// Shared by both flame pictures. The seed changes only the sideways wobble; proportions and
// colours stay the same, so the two can stand in for each other.
void PaintFlameImpl(Canvas& c, const SpriteParams& sp, std::uint32_t seed) {
    Frame f = BoxOf(sp);
    // A plume rising from the bottom centre to a flickering tip at the top.
    float baseY = f.y0 + f.h * 0.78f, topY = f.y0 + f.h * 0.04f;
    float cx = f.x0 + f.w * 0.5f;
    float maxHalf = f.w * 0.4f;
    // Half the width of the plume at height y. The factor starts at about 0.68 at the base (0.55 +
    // 0.45 sin 0.3) and reaches 0 at the tip through the square root.
    auto halfWidth = [&](float y) {
        float t = Clamp01((baseY - y) / (baseY - topY));  // 0 at the base, 1 at the tip
        float body = std::sqrt(std::max(0.0f, 1 - t)) * (0.55f + 0.45f * std::sin(t * kPi * 0.9f + 0.3f));
        return maxHalf * body;
    };
    c.Fill(
        [&](P2 p) {
            // A sideways shift that depends on height only, so whole rows move together. The last
            // factor is 0 at the base and 1 at the tip, which keeps the foot of the flame in
            // place.
            float wobble = (Noise(p.y / f.h * 5.0f, 0.5f, seed) - 0.5f) * f.w * 0.18f *
                           Clamp01((baseY - p.y) / (baseY - topY));
            float dx = std::fabs(p.x - cx - wobble);
            // Below the base line this is a circle around the middle of the base, which gives the
            // flame a round underside.
            float dBase = Length({p.x - cx, std::max(0.0f, p.y - baseY)}) - maxHalf * 0.55f;
            float dBody = p.y > baseY ? dBase : dx - halfWidth(p.y);
            if (p.y < topY) dBody = std::max(dBody, topY - p.y);
            return std::min(dBody, dBase);
        },
        [&](P2 p, float d) {
            float t = Clamp01((baseY - p.y) / (baseY - topY));
            // Depth inside the flame as a share of half its greatest half width. It drives the
            // colour from the edge to the core.
            float inner = Clamp01(-d / (maxHalf * 0.5f));
            // The outer colour has no opacity, so the flame fades in from its edge and shows no
            // hard outline.
            Rgba outer{0.95f, 0.25f, 0.05f, 0.0f}, mid{1.0f, 0.55f, 0.08f, 0.85f},
                core{1.0f, 0.95f, 0.6f, 1.0f};
            Rgba col = inner < 0.5f ? Mix(outer, mid, inner * 2) : Mix(mid, core, (inner - 0.5f) * 2);
            // Thins the flame with height: at the tip 45% of the opacity is left.
            col.a *= 1 - t * 0.55f;
            return col;
        });
}
void PaintFlame(Canvas& c, const SpriteParams& sp) {
    PaintFlameImpl(c, sp, 51);
}
void PaintFlameAlt(Canvas& c, const SpriteParams& sp) {
    PaintFlameImpl(c, sp, 77);
}

// Builds the blade from the outside in: toothed disc, engraved ring, hub, three holes and the
// axle. Later layers cover earlier ones, so the order matters.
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
        // atan2 gives -pi to pi and fmod keeps the sign of its argument, so four full turns are
        // added to make it positive. Whole turns are whole numbers of teeth and do not move the
        // pattern.
        float local = std::fmod(a + 8 * kPi, seg) / seg;  // 0..1 along one tooth
        // The radius climbs from 0.8 R to R along a tooth and then drops straight back, which
        // makes one side sloped and the other steep.
        float edge = R * (0.8f + 0.2f * local);
        return Length(q) - edge;
    };
    c.Fill(teeth, [&](P2 p, float d) {
        P2 q = p - centre;
        float a = std::atan2(q.y, q.x);
        // The doubled angle gives two bright and two dark sectors facing each other, like light on
        // brushed metal.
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
               // Shades the hub from about 0.74 at its top to about 0.36 at its bottom.
               float l = 0.35f + 0.4f * Clamp01(0.5f - (p.y - centre.y) / (R * 0.5f));
               return Rgba{l, l, l * 1.05f, 1};
           });
    for (int i = 0; i < 3; ++i) {
        // The quarter turn back puts the first hole at the top, since y points down. At 0.38 R
        // with a radius of 0.07 R, the holes lie between the hub at 0.24 R and the ring at 0.55 R.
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
    // The whole drawing as one distance: the minimum joins two rings, four ticks and a dot. The
    // ticks run from 0.5 R to 0.97 R, so they cross the outer ring and stop short of the inner
    // one.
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
    // The same shape grown slightly and painted dark before the white, so a rim remains that sets
    // the white off against pale backgrounds.
    c.Fill([&](P2 p) { return strokes(p) - R * 0.035f; },
           [&](P2, float) {
               return Rgba{0.02f, 0.05f, 0.02f, 0.55f};
           });
    c.FillSolid(strokes, Rgba{1, 1, 1, 1});
}

// The crane hook: an eye at the top, a shank, a bowl that cradles the caught ball and a barbed
// tip. damage 0 is intact, 1 to 3 are the damage stages, 4 is broken.
void PaintHookImpl(Canvas& c, const SpriteParams& sp, int damage) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    P2 bowlC{o.x, o.y + R * 0.2f};
    float bowlR = R * 0.6f, hw = R * 0.12f;
    // The arc covers 216 degrees, from just above the horizontal on the right, through the bottom,
    // to just above it on the left.
    float startA = -20.0f * kPi / 180.0f, endA = 196.0f * kPi / 180.0f;  // y down: 90 degrees is the bottom
    // Distance to the curved part: inside the arc's range of angles it is a tube around a circle
    // of radius bowlR; outside it the nearer end counts, which gives both ends round caps.
    auto bowl = [&](P2 p) {
        P2 q = p - bowlC;
        float a = std::atan2(q.y, q.x);
        // The arc ends at 196 degrees, which atan2 reports as -164, so without this shift the left
        // end would be missed. The seam is moved to -90 degrees, straight up, where the bowl is
        // open and no part of the arc is split.
        if (a < -kPi / 2) a += 2 * kPi;  // angles from -90 to 270
        if (a >= startA && a <= endA) return std::fabs(Length(q) - bowlR) - hw;
        P2 e1{bowlC.x + std::cos(startA) * bowlR, bowlC.y + std::sin(startA) * bowlR};
        P2 e2{bowlC.x + std::cos(endA) * bowlR, bowlC.y + std::sin(endA) * bowlR};
        return std::min(Length(p - e1), Length(p - e2)) - hw;
    };
    // The same two points as the caps in bowl. Shank and barb start from them, so both must follow
    // any change to the angles or the radius.
    P2 right{bowlC.x + std::cos(startA) * bowlR, bowlC.y + std::sin(startA) * bowlR};
    P2 tip{bowlC.x + std::cos(endA) * bowlR, bowlC.y + std::sin(endA) * bowlR};
    P2 eye{o.x + R * 0.18f, o.y - R * 0.72f};
    // Joins bowl, shank, eye and barb. Outline, steel and scratches all use this one function, so
    // a change here reaches all three.
    auto shape = [&](P2 p) {
        float d = bowl(p);
        d = std::min(d, SdSegment(p, right, {eye.x + R * 0.06f, eye.y + R * 0.2f}, hw * 0.95f));
        d = std::min(d, SdRing(p, eye, R * 0.15f, R * 0.065f));
        // The barb: a short spike up and to the right of the tip.
        d = std::min(d, SdSegment(p, tip, {tip.x + R * 0.16f, tip.y - R * 0.22f}, hw * 0.55f));
        if (damage >= 4) {  // broken: the bowl split at the bottom
            P2 gap{bowlC.x - R * 0.05f, bowlC.y + bowlR};
            // Taking the maximum with a negated shape subtracts that shape. The slanted capsule
            // runs from 0.2 R above the middle line of the bowl to 0.2 R below it, more than the
            // tube's half width of 0.12 R, so it cuts right through.
            d = std::max(d, -(SdSegment(p, {gap.x - R * 0.1f, gap.y - R * 0.2f},
                                        {gap.x + R * 0.08f, gap.y + R * 0.2f}, R * 0.06f)));
        }
        return d;
    };
    // Outline, then the steel.
    c.Fill([&](P2 p) { return shape(p) - R * 0.035f; },
           [&](P2, float) {
               return Rgba{0.05f, 0.06f, 0.1f, 0.8f};
           });
    // Steel dulls by a third per stage: damage 1 mixes in a third of the worn colour. Stages 3 and
    // 4 share the same steel, as the value is capped at 3.
    Rgba steel = damage == 0 ? Rgba{0.78f, 0.82f, 0.9f, 1}
                             : Mix(Rgba{0.78f, 0.82f, 0.9f, 1}, Rgba{0.55f, 0.5f, 0.48f, 1},
                                   static_cast<float>(std::min(damage, 3)) / 3.0f);
    c.Fill(shape, [&](P2 p, float d) {
        // The joined shape has no simple formula for its direction, so it is measured from the
        // field around the pixel.
        P2 g = Gradient(shape, p, d);
        float light = TubeLight(d, hw, g);
        float l = 0.32f + 0.62f * light;
        Rgba col{steel.r * l, steel.g * l, steel.b * l, 1};
        // The high power leaves only the brightest part as a highlight: light 0.9 gives about
        // 0.23, light 0.7 less than 0.01.
        float specular = std::pow(light, 14.0f);
        col = Mix(col, Rgba{1, 1, 1, 1}, specular * 0.8f);
        if (damage > 0) {
            // The seed includes the stage, so each stage has its own pattern of rust.
            float rust = Fbm(p.x / R * 3.5f, p.y / R * 3.5f, 61 + static_cast<std::uint32_t>(damage), 3);
            // The noise level above which rust shows: 0.75 at stage 1, 0.65 at stage 2 and 0.55
            // from stage 3 on. A lower level lets rust cover more of the steel.
            float amount = 0.55f + 0.1f * static_cast<float>(3 - std::min(damage, 3));
            if (rust > amount) col = Mix(col, Rgba{0.45f, 0.22f, 0.1f, 1}, Clamp01((rust - amount) * 6));
        }
        return col;
    });
    if (damage > 0) {  // dents and scratches
        // The sequence starts from the same seed at each stage and a scratch takes three values
        // from it. Stage 2 therefore repeats the three scratches of stage 1 and adds three more,
        // so damage appears to build up.
        std::uint32_t seed = 90;
        for (int i = 0; i < damage * 3; ++i) {
            float a = startA + (endA - startA) * Hash01(seed++);
            P2 at{bowlC.x + std::cos(a) * bowlR, bowlC.y + std::sin(a) * bowlR};
            // Braces evaluate their values from left to right, so the order of the two seed steps
            // is fixed; as plain function arguments it would not be.
            P2 dir{Hash01(seed++) - 0.5f, Hash01(seed++) - 0.5f};
            P2 end = at + dir * (R * 0.3f);
            float pad = R * 0.02f;
            // The maximum with shape keeps only the part of the scratch that lies on the steel, so
            // none shows in the opening of the hook or across the gap of the broken one.
            c.Fill(
                std::min(at.x, end.x) - pad, std::min(at.y, end.y) - pad, std::max(at.x, end.x) + pad,
                std::max(at.y, end.y) + pad,
                [&](P2 p) { return std::max(SdSegment(p, at, end, R * 0.012f), shape(p)); },
                [&](P2, float) {
                    return Rgba{0.12f, 0.1f, 0.1f, 0.8f};
                });
        }
    }
}
// This and the next four bind a damage stage, because the painters in the table take only a canvas
// and the parameters.
void PaintHook(Canvas& c, const SpriteParams& sp) {
    PaintHookImpl(c, sp, 0);
}
void PaintHookDamage1(Canvas& c, const SpriteParams& sp) {
    PaintHookImpl(c, sp, 1);
}
void PaintHookDamage2(Canvas& c, const SpriteParams& sp) {
    PaintHookImpl(c, sp, 2);
}
void PaintHookDamage3(Canvas& c, const SpriteParams& sp) {
    PaintHookImpl(c, sp, 3);
}
void PaintHookBroken(Canvas& c, const SpriteParams& sp) {
    PaintHookImpl(c, sp, 4);
}

void PaintCrack(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    struct Seg {
        P2 a, b;
        float w;
    };
    // The segments are gathered before anything is painted, because they are drawn in two passes.
    // Painting edge and crack together would lay the light edge of a later segment over an earlier
    // dark one.
    std::vector<Seg> segs;
    // Each random value moves the seed on, and a side branch takes one more. Adding or removing a
    // draw anywhere changes the rest of the picture after it.
    std::uint32_t seed = 7;
    // Branching cracks from the point of impact.
    for (int arm = 0; arm < 7; ++arm) {
        // Seven arms, 360/7 or about 51 degrees apart, each turned by up to 0.3 radians either way
        // so that the star does not look regular.
        float a = static_cast<float>(arm) * 2 * kPi / 7 + (Hash01(seed++) - 0.5f) * 0.6f;
        P2 at = o;
        float w = R * 0.035f;
        for (int step = 0; step < 5; ++step) {
            float len = R * (0.14f + 0.08f * Hash01(seed++));
            // The bend adds to the direction of the previous step, so an arm wanders and does not
            // zigzag around a straight line.
            a += (Hash01(seed++) - 0.5f) * 0.9f;
            P2 next{at.x + std::cos(a) * len, at.y + std::sin(a) * len};
            segs.push_back({at, next, w});
            // Decides whether a side branch leaves at this joint. It turns 0.8 radians to one
            // side, is 0.7 times as long as the step and thinner than it, and does not branch
            // again.
            if (Hash01(seed++) > 0.55f) {
                float b = a + (Hash01(seed++) > 0.5f ? 0.8f : -0.8f);
                segs.push_back(
                    {next, {next.x + std::cos(b) * len * 0.7f, next.y + std::sin(b) * len * 0.7f}, w * 0.6f});
            }
            at = next;
            // The arm thins towards its end: the fifth and last step has 0.78 to the fourth power,
            // about 37%, of the starting width.
            w *= 0.78f;
        }
    }
    // A light edge beside each crack, then the crack itself.
    P2 edge{R * 0.012f, R * 0.012f};
    for (const Seg& s : segs)
        FillSegment(c, s.a + edge, s.b + edge, s.w + R * 0.008f, [](P2, float) {
            return Rgba{1, 1, 1, 0.3f};
        });
    for (const Seg& s : segs)
        FillSegment(c, s.a, s.b, s.w, [](P2, float) { return Rgba{0.06f, 0.04f, 0.05f, 0.75f}; });
}

// ---- Icons and small pictures -------------------------------------------------------------

void PaintCoin(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.46f;
    // A darker disc slightly lower shows as the edge of the coin below its face. The factor 0.46
    // leaves room for that shift inside the box.
    c.FillSolid([&](P2 p) { return SdCircle(p, {o.x, o.y + R * 0.06f}, R); }, Hex(0xB86E00));
    c.Fill([&](P2 p) { return SdCircle(p, o, R); },
           [&](P2 p, float) {
               // Runs from 0 at the top of the disc to 1 at its bottom, not over the whole box.
               float t = Clamp01((p.y - (o.y - R)) / (2 * R));
               return Mix(Hex(0xFFE680), Hex(0xF5A300), t);
           });
    c.Fill([&](P2 p) { return SdRing(p, o, R * 0.76f, R * 0.05f); },
           [&](P2, float) { return Hex(0xC77F00, 0.9f); });
    c.Fill(
        [&](P2 p) {
            return SdStar(p, {o.x, o.y + R * 0.03f}, R * 0.5f, R * 0.22f, 5);
        },
        [&](P2 p, float) {
            float t = Clamp01((p.y - (o.y - R * 0.5f)) / R);
            return Mix(Hex(0xFFF6C8), Hex(0xE39400), t);
        });
    c.Glow({o.x - R * 0.4f, o.y - R * 0.45f}, R * 0.3f, Rgba{1, 1, 1, 0.8f});
}

void PaintBolt(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // Corner positions are given as fractions of the box, so the bolt stretches with it.
    auto at = [&](float u, float v) { return P2{f.x0 + u * f.w, f.y0 + v * f.h}; };
    const std::array<P2, 6> poly = {at(0.62f, 0.04f), at(0.18f, 0.56f), at(0.46f, 0.56f),
                                    at(0.36f, 0.96f), at(0.84f, 0.40f), at(0.55f, 0.40f)};
    // Distance to a polygon: the nearest edge gives the size, and the sign comes from counting how
    // many edges a ray from p to the right crosses. An odd number means inside, which also holds
    // for a concave outline such as this.
    auto sdf = [&](P2 p) {
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            P2 a = poly[i], b = poly[(i + 1) % poly.size()];
            best = std::min(best, SdSegment(p, a, b, 0));
            // The first condition holds only when the edge passes the height of p. Level edges are
            // thereby skipped, and b.y - a.y cannot be zero in the division after it.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
        }
        return inside ? -best : best;
    };
    c.Fill([&](P2 p) { return sdf(p) - f.Min() * 0.05f; }, [&](P2, float) { return Hex(0x6B3A00, 0.9f); });
    c.Fill(sdf, [&](P2 p, float) { return Mix(Hex(0xFFF3A0), Hex(0xFFB400), Clamp01((p.y - f.y0) / f.h)); });
}

void PaintHeart(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float s = f.Min() * 0.42f;
    auto sdf = [&](P2 p) {
        // The absolute value mirrors the right half, so one lobe describes both. The coordinates
        // are divided by s, and 0.25 moves the heart's own origin above the centre.
        P2 q{std::fabs(p.x - o.x) / s, (p.y - o.y) / s + 0.25f};
        float lobes = Length({q.x - 0.45f, q.y}) - 0.5f;
        // A slanted line forming the side of the lower part. It meets the axis at q.y = 0.95 /
        // 0.85, about 1.12, which is the tip. The slope makes the raw value too large; 0.75 brings
        // it close to a real distance.
        float point = (q.x + q.y * 0.85f - 0.95f) * 0.75f;
        // The wedge is cut off just above the middle of the lobes, so it does not fill the dip
        // between them. Multiplying by s turns the result back into pixels, which the outline's
        // offset relies on.
        return std::min(lobes, std::max(point, -q.y - 0.2f)) * s;
    };
    c.Fill([&](P2 p) { return sdf(p) - s * 0.08f; }, [&](P2, float) { return Hex(0x5A0A1E, 0.85f); });
    c.Fill(sdf, [&](P2 p, float) {
        return Mix(Hex(0xFF7A8F), Hex(0xD81B45), Clamp01((p.y - o.y + s) / (2 * s)));
    });
    c.Glow({o.x - s * 0.35f, o.y - s * 0.3f}, s * 0.25f, Rgba{1, 1, 1, 0.7f});
}

// A spanner: a handle and an open ring head, at an angle.
void PaintWrench(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    // A unit vector at 45 degrees, so the factors used with it below are lengths in pixels.
    P2 dir{0.7071f, -0.7071f};  // towards the head, up and to the right
    P2 head = o + dir * (R * 0.45f), tail = o - dir * (R * 0.62f);
    auto shape = [&](P2 p) {
        float handle = SdSegment(p, tail, head, R * 0.13f);
        float ring = SdCircle(p, head, R * 0.36f);
        // The jaw: a notch cut into the ring along the handle's direction.
        P2 jaw = head + dir * (R * 0.22f);
        // The notch starts inside the ring head and runs a full R outwards, well past the rim, so
        // the jaw is open at its end.
        float notch = SdSegment(p, jaw, jaw + dir * R, R * 0.14f);
        // Handle and ring are joined first and then cut, so the notch also removes the end of the
        // handle where it reaches the jaw.
        return std::max(std::min(handle, ring), -notch);
    };
    c.Fill([&](P2 p) { return shape(p) - R * 0.07f; }, [&](P2, float) { return Hex(0x1b2030, 0.85f); });
    c.Fill(shape, [&](P2 p, float) {
        float t = Clamp01((p.y - f.y0) / f.h);
        return Mix(Hex(0xf2f5fb), Hex(0xa9b3c7), t);
    });
}

void PaintStar(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.48f;
    // The outline is the same star grown by 0.06 R and painted first; the fill after it leaves
    // just the rim visible.
    c.Fill([&](P2 p) { return SdStar(p, o, R, R * 0.45f, 5) - R * 0.06f; },
           [&](P2, float) { return Hex(0x7A4A00, 0.85f); });
    c.Fill(
        [&](P2 p) { return SdStar(p, o, R, R * 0.45f, 5); },
        [&](P2 p, float) { return Mix(Hex(0xFFF2A6), Hex(0xFFB300), Clamp01((p.y - o.y + R) / (2 * R))); });
}

void PaintDot(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    c.Glow(f.Centre(), f.Min() * 0.5f, Rgba{1, 1, 1, 1});
    c.FillSolid([&](P2 p) { return SdCircle(p, f.Centre(), f.Min() * 0.22f); }, Rgba{1, 1, 1, 1});
}

void PaintGlow(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    c.Glow(f.Centre(), f.Min() * 0.5f, Rgba{1, 1, 1, 0.9f});
}

void PaintSpark(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    c.Glow(o, R * 0.6f, Rgba{1, 1, 1, 0.6f});
    // The small inner radius of 0.18 R gives four thin rays, drawn over the soft glow.
    c.FillSolid([&](P2 p) { return SdStar(p, o, R, R * 0.18f, 4); }, Rgba{1, 1, 1, 1});
}

void PaintStreak(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float cy = f.y0 + f.h * 0.5f;
    c.Fill(
        [&](P2 p) {
            // Both ends are drawn in by half the height so that the round caps stay inside the
            // box. At 64 by 12 the line runs from x = 6 to x = 58, relative to the box.
            return SdSegment(p, {f.x0 + f.h * 0.5f, cy}, {f.x0 + f.w - f.h * 0.5f, cy}, f.h * 0.42f);
        },
        [&](P2 p, float) {
            float t = Clamp01((p.x - f.x0) / f.w);  // the head is on the right
            // Squaring makes the tail fade faster than a straight ramp: halfway along, the opacity
            // is 0.25.
            return Rgba{1, 1, 1, t * t};
        });
}

// A drop pointing up: a circle and the two lines from its tip that touch it.
float SdDrop(P2 p, P2 centre, float r) {
    P2 tip{centre.x, centre.y - 2.1f * r};
    // The points where lines from the tip touch the circle. For a tip 2.1 r above the centre they
    // lie 1 / 2.1, about 0.48 r, above it and about 0.88 r to each side. A different tip height
    // needs new values here.
    P2 t1{centre.x - r * 0.88f, centre.y - r * 0.48f}, t2{centre.x + r * 0.88f, centre.y - r * 0.48f};
    // The third side, from t1 to t2, is left out on purpose: it lies inside the circle and is not
    // part of the outline.
    float edges = std::min(SdSegment(p, tip, t1, 0), SdSegment(p, tip, t2, 0));
    auto side = [](P2 a, P2 b, P2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    // Each test asks on which side of an edge the point lies. The corners must go in the order
    // tip, left, right; the opposite order would flip the signs.
    bool inTriangle = side(tip, t1, p) <= 0 && side(t1, t2, p) <= 0 && side(t2, tip, p) <= 0;
    float triangle = inTriangle ? -edges : edges;
    return std::min(SdCircle(p, centre, r), triangle);
}

void PaintDropImpl(Canvas& c, const SpriteParams& sp, Rgba top, Rgba bottom) {
    Frame f = BoxOf(sp);
    // The drop is 3.1 r high, 2.1 r to the tip and r below the centre. With r = 0.3 of the height
    // that is 0.93, which fits above the gap of 0.04 left at the bottom.
    float r = std::min(f.w * 0.42f, f.h * 0.3f);
    P2 o{f.x0 + f.w * 0.5f, f.y0 + f.h - r - f.h * 0.04f};
    c.Fill([&](P2 p) { return SdDrop(p, o, r); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - f.y0) / f.h)); });
    c.Glow({o.x - r * 0.35f, o.y - r * 0.3f}, r * 0.4f, Rgba{1, 1, 1, 0.85f});
}

void PaintDroplet(Canvas& c, const SpriteParams& sp) {
    PaintDropImpl(c, sp, Rgba{0.85f, 0.95f, 1, 0.75f}, Rgba{1, 1, 1, 0.95f});
}

void PaintWater(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // These two lines repeat the geometry in PaintDropImpl. Both have to change together, or the
    // dark outline would no longer surround the drop painted over it.
    float r = std::min(f.w * 0.42f, f.h * 0.3f);
    P2 o{f.x0 + f.w * 0.5f, f.y0 + f.h - r - f.h * 0.04f};
    c.Fill([&](P2 p) { return SdDrop(p, o, r) - r * 0.12f; }, [&](P2, float) { return Hex(0x0b2a55, 0.8f); });
    PaintDropImpl(c, sp, Hex(0x8fd8ff), Hex(0x1f7ae0));
}

void PaintConfetti(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    c.Fill(
        [&](P2 p) {
            return SdRoundBox(p, f.Centre(), {f.w * 0.45f, f.h * 0.28f}, f.h * 0.1f);
        },
        [&](P2 p, float) {
            return Rgba{1, 1, 1, 1}.WithAlpha(0.85f + 0.15f * Clamp01((p.y - f.y0) / f.h));
        });
}

// ---- Backgrounds ----------------------------------------------------------------------------

Rgba Gradient3(Rgba top, Rgba mid, Rgba bottom, float t) {
    // Two blends that meet at mid when t is 0.5; t = 0.25 lies halfway from top to mid. The factor
    // t is not clamped here, so callers pass a share of the canvas height.
    return t < 0.5f ? Mix(top, mid, t * 2) : Mix(mid, bottom, (t - 0.5f) * 2);
}

// A silhouette filled below the line y = height(x) (pixels).
// The line is sampled once per column.
template <class Height>
std::vector<float> Columns(const Canvas& c, Height height) {
    // Sampling once here saves evaluating the height function for each pixel, and for both
    // distance and colour. Samples are taken at pixel centres.
    std::vector<float> line(static_cast<std::size_t>(c.Width()));
    for (int x = 0; x < c.Width(); ++x)
        line[static_cast<std::size_t>(x)] = height(static_cast<float>(x) + 0.5f);
    return line;
}
inline float ColumnAt(const std::vector<float>& line, float x) {
    // Negative x is raised to 0 before the conversion, since converting a negative float to an
    // unsigned type is undefined. The upper limit repeats the last column. The line must have at
    // least one entry, because size() - 1 would wrap around on an empty one.
    return line[std::min(line.size() - 1, static_cast<std::size_t>(std::max(0.0f, x)))];
}

template <class Height>
void Silhouette(Canvas& c, Height height, Rgba top, Rgba bottom) {
    float H = static_cast<float>(c.Height());
    std::vector<float> line = Columns(c, height);
    float highest = H;
    // The highest point is the smallest y. Nothing is painted above it, so the fill can skip those
    // rows.
    for (float y : line) highest = std::min(highest, y);
    // The vertical gap to the line serves as the distance: negative below it, positive above. The
    // colour runs from top to bottom over the first 0.3 H under the line, so it follows the hills.
    c.Fill(
        0, highest - 1, static_cast<float>(c.Width()), H, [&](P2 p) { return ColumnAt(line, p.x) - p.y; },
        [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - ColumnAt(line, p.x)) / (H * 0.3f))); });
}

void Vignette(Canvas& c) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) {
        // The weights make the sides darken more than top and bottom: the distance is 0.8 in the
        // middle of a side, 0.6 at the top and 1.0 in a corner, near the 1.05 of full strength.
        float dx = (p.x / W - 0.5f) * 1.6f, dy = (p.y / H - 0.5f) * 1.2f;
        float v = Smooth(0.35f, 1.05f, std::sqrt(dx * dx + dy * dy));
        return Rgba{0.02f, 0.01f, 0.06f, 0.55f * v};
    });
}

void Stars(Canvas& c, std::uint32_t seed, int count, float maxY, float size) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    for (int i = 0; i < count; ++i) {
        // A star uses three consecutive seeds, for x, y and size. Raising count therefore keeps
        // the existing stars where they are and only adds new ones. maxY is the share of the
        // height they may fill.
        P2 at{Hash01(seed + i * 3) * W, Hash01(seed + i * 3 + 1) * H * maxY};
        float s = size * (0.5f + Hash01(seed + i * 3 + 2));
        // A wide faint glow under a small bright one makes a point with a halo.
        c.Glow(at, s * 2.2f, Rgba{1, 1, 1, 0.55f});
        c.Glow(at, s * 0.8f, Rgba{1, 1, 1, 0.9f});
    }
}

// Layers go from far to near: water, light rays, drifting glows, two sea beds and the vignette,
// which has to come last to darken them all.
void PaintBgLagoon(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) { return Gradient3(Hex(0x151f52), Hex(0x23598a), Hex(0x2f8f92), p.y / H); });
    for (int i = 0; i < 4; ++i) {  // light rays from the top
        float x = W * (0.15f + 0.25f * static_cast<float>(i));
        // The ray starts above the canvas so that its round end is not seen. Its opacity falls to
        // nothing both towards the bottom and towards its sides, where d approaches 0.
        FillSegment(c, {x, -H * 0.1f}, {x - W * 0.35f, H * 0.9f}, W * 0.05f, [&](P2 p, float d) {
            return Rgba{0.7f, 0.95f, 1, 0.06f * (1 - p.y / H) * Clamp01(-d / (W * 0.05f))};
        });
    }
    for (int i = 0; i < 14; ++i) {
        // Separate seed ranges for x, y and size, a hundred apart, keep the three from being
        // related. The loop must stay shorter than that.
        P2 at{Hash01(300 + i) * W, Hash01(400 + i) * H * 0.8f};
        c.Glow(at, W * (0.03f + 0.05f * Hash01(500 + i)), Rgba{0.75f, 1, 0.95f, 0.12f});
    }
    Silhouette(
        c, [&](float x) { return H * 0.86f + std::sin(x / W * 5.0f) * H * 0.025f; }, Hex(0x1b5e6b),
        Hex(0x0d3340));
    Silhouette(
        c, [&](float x) { return H * 0.93f + std::sin(x / W * 8.0f + 1) * H * 0.015f; }, Hex(0x0e3a45),
        Hex(0x06202a));
    Vignette(c);
}

void PaintBgSunset(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) { return Gradient3(Hex(0x2b1055), Hex(0xb83b6b), Hex(0xf39c5a), p.y / H); });
    // The hills painted later cover the lower rim of the sun. At 270 by 480 the sun reaches down
    // to about y = 370, while the first hill line below its centre is at about 359.
    P2 sun{W * 0.62f, H * 0.68f};
    c.Glow(sun, W * 0.55f, Rgba{1, 0.75f, 0.4f, 0.35f});
    c.Fill([&](P2 p) { return SdCircle(p, sun, W * 0.16f); },
           [&](P2 p, float) {
               return Mix(Hex(0xfff2b3), Hex(0xffb15c), Clamp01((p.y - sun.y + W * 0.16f) / (W * 0.32f)));
           });
    for (int i = 0; i < 5; ++i) {  // streaks of cloud
        // The middle of a streak can fall anywhere across the width, so one near a side runs off
        // the canvas.
        float y = H * (0.18f + 0.09f * static_cast<float>(i)), x = W * Hash01(700 + i);
        FillSegment(c, {x - W * 0.3f, y}, {x + W * 0.3f, y}, H * 0.008f, [](P2, float) {
            return Rgba{1, 0.8f, 0.85f, 0.18f};
        });
    }
    Silhouette(
        c, [&](float x) { return H * 0.74f + std::sin(x / W * 4.0f + 0.5f) * H * 0.05f; }, Hex(0x6d2a6b),
        Hex(0x4a1c55));
    Silhouette(
        c, [&](float x) { return H * 0.82f + std::sin(x / W * 6.5f + 2) * H * 0.035f; }, Hex(0x431852),
        Hex(0x2a0f3d));
    Silhouette(
        c, [&](float x) { return H * 0.91f + std::sin(x / W * 9.0f + 4) * H * 0.02f; }, Hex(0x24093a),
        Hex(0x140424));
    Vignette(c);
}

void PaintBgDeepSea(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) {
        Rgba base = Gradient3(Hex(0x0a6f8a), Hex(0x084b6e), Hex(0x031a3a), p.y / H);
        // Only the stronger parts of the noise become light patches, and the second factor fades
        // them out before 0.55 of the height, as if light did not reach deeper.
        float caustic = Noise(p.x / W * 7, p.y / H * 3, 81);
        float band = Smooth(0.55f, 0.75f, caustic) * (1 - Smooth(0.0f, 0.55f, p.y / H));
        return Mix(base, Hex(0x7fe3f0), band * 0.35f);
    });
    for (int i = 0; i < 22; ++i) {
        P2 at{Hash01(900 + i) * W, Hash01(950 + i) * H * 0.9f};
        float r = W * (0.008f + 0.02f * Hash01(990 + i));
        // The ring reaches 1.18 r, so a square of 1.3 r contains it and the rest of the canvas is
        // not visited for each bubble.
        c.Fill(
            at.x - r * 1.3f, at.y - r * 1.3f, at.x + r * 1.3f, at.y + r * 1.3f,
            [&](P2 p) { return SdRing(p, at, r, r * 0.18f); },
            [&](P2, float) {
                return Rgba{0.8f, 1, 1, 0.35f};
            });
        c.Glow({at.x - r * 0.35f, at.y - r * 0.35f}, r * 0.4f, Rgba{1, 1, 1, 0.4f});
    }
    for (int i = 0; i < 9; ++i) {  // weed swaying up from the sea bed
        float x0 = W * (0.05f + 0.11f * static_cast<float>(i)), h = H * (0.12f + 0.12f * Hash01(1100 + i));
        c.Fill(
            x0 - W * 0.06f, H - h - 1, x0 + W * 0.06f, H,
            [&](P2 p) {
                // 0 at the sea bed and 1 at the tip. It drives both the sway and the width, which
                // shrinks from 0.0144 W to 0.0024 W.
                float t = Clamp01((H - p.y) / h);
                float cx = x0 + std::sin(t * 5 + static_cast<float>(i)) * W * 0.02f;
                // The large positive value means far outside and cuts the weed off above its tip,
                // where t is clamped and the stem would otherwise go on.
                return (p.y < H - h) ? 1e3f : std::fabs(p.x - cx) - W * 0.012f * (1.2f - t);
            },
            [&](P2, float) { return Hex(0x0b3b2c, 0.9f); });
    }
    Silhouette(
        c, [&](float x) { return H * 0.95f + std::sin(x / W * 7.0f) * H * 0.012f; }, Hex(0x13363d),
        Hex(0x0a1d22));
    Vignette(c);
}

void PaintBgForest(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) { return Gradient3(Hex(0x0c1a33), Hex(0x1b4a52), Hex(0x2f6e4f), p.y / H); });
    Stars(c, 1300, 30, 0.4f, W * 0.004f);
    P2 moon{W * 0.25f, H * 0.16f};
    c.Glow(moon, W * 0.3f, Rgba{0.85f, 0.95f, 1, 0.25f});
    c.FillSolid([&](P2 p) { return SdCircle(p, moon, W * 0.08f); }, Hex(0xf3f7e6));
    // One row of trees. The plane is divided into columns of the given spacing with one tree in
    // each, so a pixel tests a single tree however many there are.
    auto pines = [&](float baseY, float height, float spacing, std::uint32_t seed, Rgba colour) {
        c.Fill(
            [&](P2 p) {
                float cell = std::floor(p.x / spacing);
                float cx = (cell + 0.5f) * spacing;
                // Height varies from tree to tree between 0.7 and 1.2 of the given value. Adding
                // 50 keeps the number positive before it becomes unsigned.
                float h = height * (0.7f + 0.5f * Hash01(seed + static_cast<std::uint32_t>(cell + 50)));
                float top = baseY - h;
                if (p.y < top) return top - p.y;
                float t = Clamp01((p.y - top) / h);
                float tier = std::fmod(t * 3.0f, 1.0f);  // three tiers of branches
                // The width grows towards the ground and within each tier, then snaps back at the
                // next tier. At t = 0.5 the tier value is 0.5 and the half width 0.27 of the
                // spacing. It cannot exceed half the spacing, so neighbouring trees do not cut
                // into each other.
                float half = spacing * 0.5f * (0.35f + 0.65f * t) * (0.6f + 0.4f * tier);
                return std::fabs(p.x - cx) - half;
            },
            [&](P2, float) { return colour; });
        // Below baseY the trees would continue as separate strips; this fills the ground between
        // them.
        c.FillSolid([&](P2 p) { return baseY - p.y; }, colour);
    };
    // The far row is smaller and paler and comes first, so the near row overlaps it.
    pines(H * 0.86f, H * 0.26f, W * 0.16f, 1400, Hex(0x1c3d3a));
    pines(H * 0.95f, H * 0.3f, W * 0.22f, 1500, Hex(0x0f2424));
    for (int i = 0; i < 16; ++i)
        c.Glow({Hash01(1600 + i) * W, H * (0.45f + 0.45f * Hash01(1700 + i))}, W * 0.02f,
               Rgba{0.9f, 1, 0.5f, 0.6f});
    Vignette(c);
}

void PaintBgNebula(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) {
        Rgba base = Gradient3(Hex(0x0d0425), Hex(0x221045), Hex(0x2e1450), p.y / H);
        float n = Fbm(p.x / W * 2.5f, p.y / H * 4.0f, 1800, 3);
        // The two colour clouds use different seeds and scales, so they overlap irregularly. Each
        // threshold leaves clear sky between them.
        float pink = Smooth(0.5f, 0.8f, n),
              cyan = Smooth(0.55f, 0.85f, Fbm(p.x / W * 3.0f + 7, p.y / H * 3.0f, 1900, 2));
        base = Mix(base, Hex(0xc0408f), pink * 0.45f);
        return Mix(base, Hex(0x3fc1d6), cyan * 0.3f);
    });
    Stars(c, 2000, 70, 1.0f, W * 0.0035f);
    P2 planet{W * 0.74f, H * 0.2f};
    float pr = W * 0.13f;
    c.Fill(
        planet.x - pr - 1, planet.y - pr - 1, planet.x + pr + 1, planet.y + pr + 1,
        [&](P2 p) { return SdCircle(p, planet, pr); },
        [&](P2 p, float) {
            float bands = 0.5f + 0.5f * std::sin((p.y - planet.y) / pr * 9.0f);
            Rgba col = Mix(Hex(0xf2a65a), Hex(0xc0566b), bands * 0.6f);
            // Brightest at a point to the upper left of the centre and darkest on the far side,
            // where about 0.46 remains.
            float shade =
                Clamp01(0.35f + 0.65f * (1 - Length(p - P2{planet.x - pr * 0.4f, planet.y - pr * 0.4f}) /
                                                 (pr * 1.9f)));
            return Rgba{col.r * shade, col.g * shade, col.b * shade, 1};
        });
    const float ringCos = std::cos(-0.35f), ringSin = std::sin(-0.35f);
    c.Fill(
        planet.x - pr * 2.1f, planet.y - pr * 1.2f, planet.x + pr * 2.1f, planet.y + pr * 1.2f,
        [&](P2 p) {
            P2 d = p - planet;
            // Turns the pixel into the ring's own frame, tilted by 0.35 radians or about 20
            // degrees, in which the ellipse lies level.
            P2 q{d.x * ringCos - d.y * ringSin, d.x * ringSin + d.y * ringCos};
            // This is 1 on an ellipse 1.9 pr wide and 0.45 pr high to each side, below 1 inside it
            // and above 1 outside.
            float e = Length({q.x / (pr * 1.9f), q.y / (pr * 0.45f)});
            // Scaled by the short half axis only, so the ring is thin in front and about four
            // times as wide at its far ends, as a flat ring seen at an angle would be.
            float ring = std::fabs(e - 1) * pr * 0.45f - pr * 0.05f;
            // The planet is already painted, so the far half of the ring has to be left out where
            // the disc hides it.
            bool behind = q.y < 0 && Length(p - planet) < pr;
            return behind ? 1e3f : ring;
        },
        [&](P2, float) { return Hex(0xf8d8a8, 0.85f); });
    Vignette(c);
}

void PaintBgGlacier(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) { return Gradient3(Hex(0x16285c), Hex(0x2c5aa0), Hex(0x7ea6e0), p.y / H); });
    for (int i = 0; i < 3; ++i) {  // aurora ribbons
        // Each ribbon lies 0.08 H below the one before and has its wave shifted, so that they do
        // not run parallel.
        float y0 = H * (0.12f + 0.08f * static_cast<float>(i));
        c.Fill(
            [&](P2 p) {
                return std::fabs(p.y - (y0 + std::sin(p.x / W * 6 + static_cast<float>(i) * 2) * H * 0.03f)) -
                       H * 0.02f;
            },
            [&](P2, float d) {
                return Rgba{0.45f, 1, 0.75f, 0.16f * Clamp01(-d / (H * 0.02f))};
            });
    }
    // Paints one mountain range as a triangle wave: freq sets how many peaks fit across the width
    // and phase shifts them sideways.
    auto peaks = [&](float baseY, float amp, float freq, float phase, Rgba rock, bool caps) {
        auto height = [&](float x) {
            float u = x / W * freq + phase;
            // At u = 0.5 the value is 0 and the mountain at its highest; at u = 0 it is 1 and the
            // line sits on baseY. Adding 100 keeps the argument of fmod positive without moving
            // the peaks.
            float tri = std::fabs(std::fmod(u + 100.0f, 1.0f) - 0.5f) * 2;  // 0 at peaks
            return baseY - amp * (1 - tri) * (0.7f + 0.3f * Noise(u * 2, 0, 2100));
        };
        std::vector<float> line = Columns(c, height);
        c.Fill([&](P2 p) { return ColumnAt(line, p.x) - p.y; },
               [&](P2 p, float) {
                   // Snow on the upper slopes, its edge ragged; a lit face on the left.
                   float snowLine = baseY - amp * (0.55f + 0.12f * Noise(p.x / W * 14, 3, 2150));
                   float light = ColumnAt(line, p.x - 1) > ColumnAt(line, p.x + 1) ? 0.0f : 0.12f;
                   Rgba ground = Lighter(rock, light);
                   if (caps && p.y < snowLine)
                       return Mix(Hex(0xf4f8ff), Hex(0xc9d8f0), light > 0 ? 0.0f : 0.6f);
                   return ground;
               });
    };
    // The distant range is higher and paler, and the nearer one painted after it hides its foot.
    peaks(H * 0.8f, H * 0.25f, 2.2f, 0.2f, Hex(0x5a6f9e), true);
    peaks(H * 0.92f, H * 0.18f, 3.1f, 0.6f, Hex(0x3b4c78), true);
    Silhouette(
        c, [&](float x) { return H * 0.95f + std::sin(x / W * 5) * H * 0.01f; }, Hex(0xdfe9f7),
        Hex(0xb8c9e6));
    for (int i = 0; i < 40; ++i)
        c.Glow({Hash01(2200 + i) * W, Hash01(2300 + i) * H}, W * 0.008f, Rgba{1, 1, 1, 0.7f});
    Vignette(c);
}

// The host's own backdrop for scenes that bring no background.
void PaintBackdrop(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) {
        Rgba base = Gradient3(Hex(0x1a1f4d), Hex(0x27306e), Hex(0x33408a), p.y / H);
        // The sum of x and y makes the stripes diagonal. Dividing by the width fixes their number,
        // 18 / 2 pi or about three across, at any size.
        float stripes = 0.5f + 0.5f * std::sin((p.x + p.y) / W * 18.0f);
        return Mix(base, Hex(0x4654a8), stripes * 0.08f);
    });
    for (int i = 0; i < 10; ++i)
        c.Glow({Hash01(2400 + i) * W, Hash01(2500 + i) * H}, W * (0.08f + 0.1f * Hash01(2600 + i)),
               Rgba{0.6f, 0.7f, 1, 0.08f});
    Vignette(c);
}

// ---- Frames -----------------------------------------------------------------------------------

void PaintPanel(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    // Corners are 44 units round, but at most 30% of the short side, so small panels stay
    // recognisable as boxes: at one pixel per unit, a panel 100 high gets 30.
    float radius = std::min(44 * u, f.Min() * 0.3f);
    P2 o = f.Centre(), half = f.Half();
    // The shadow is 10 units lower than the panel and fades over 18, so it reaches 28 units below
    // the box, and the margin has to leave room for it. Its strength follows the opacity of the
    // tint.
    DropShadow(c, {o.x, o.y + 10 * u}, half, radius, 18 * u, 0.45f * sp.tint.a);
    Rgba top = Lighter(sp.tint, 0.12f), bottom = Darker(sp.tint, 0.2f);
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - f.y0) / f.h)); });
    // A light border and a faint inner highlight along the top.
    Rgba border = Lighter(sp.tint, 0.5f).WithAlpha(0.85f * std::max(sp.tint.a, 0.6f));
    // Adding 3 units moves the line inwards, and the band covers 0.5 to 5.5 units inside the edge.
    // The border therefore does not make the panel larger.
    c.FillNearBox(
        o, half, radius, 7 * u,
        [&](P2 p) { return std::fabs(SdRoundBox(p, o, half, radius) + 3 * u) - 2.5f * u; },
        [&](P2, float) { return border; });
    P2 innerHalf{half.x - 10 * u, half.y - 10 * u};
    c.FillNearBox(
        o, innerHalf, radius - 8 * u, 3 * u,
        [&](P2 p) {
            return std::fabs(SdRoundBox(p, o, {half.x - 10 * u, half.y - 10 * u}, radius - 8 * u)) - 1.2f * u;
        },
        [&](P2 p, float) {
            // The highlight fades to nothing halfway down, so only the upper part of the inner
            // line shows.
            return Rgba{1, 1, 1, 0.10f * (1 - Clamp01((p.y - f.y0) / (f.h * 0.5f)))};
        });
}

void PaintButton(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    bool pressed = sp.variant == 1;
    // The height of the visible lower edge: 12 units, at most a tenth of the button, but at least
    // 2 pixels so it does not vanish. A button 110 high at one pixel per unit gets 11.
    float lip = std::max(2.0f, std::min(12 * u, f.h * 0.1f));
    float radius = std::min(f.h * 0.32f, 40 * u);
    // The body is shorter than the box by the lip, which leaves the space it moves through when
    // pressed.
    P2 half{f.w * 0.5f, (f.h - lip) * 0.5f};
    // When pressed, the body moves down by the lip and covers the base exactly; otherwise the base
    // shows below it as an edge. The outer size stays the same in both states.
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
            // The maximum keeps only what both boxes share, so the gloss cannot spill over the
            // rounded corners of the body.
            return std::max(SdRoundBox(p, {body.x, body.y - half.y * 0.45f}, {half.x - 8 * u, half.y * 0.42f},
                                       radius * 0.7f),
                            SdRoundBox(p, body, half, radius));
        },
        [&](P2 p, float) {
            float t = Clamp01((p.y - bodyTop) / half.y);
            return Rgba{1, 1, 1, 0.22f * (1 - t) * sp.tint.a};
        });
    // A line covering the outermost 3 units inside the body's edge. It fades out towards the
    // bottom, as the light comes from above.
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
    // The same radius as in PaintButton, so a highlight laid over a button of equal size has
    // matching corners. Keep the two in step.
    float radius = std::min(f.h * 0.32f, 40 * sp.unitPx);
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) {
               float t = Clamp01((p.y - f.y0) / f.h);
               // The tint keeps its full opacity at the top and half of it at the bottom.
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
    float r = f.Min() * 0.5f;
    c.Fill([&](P2 p) { return SdCircle(p, o, r); },
           [&](P2 p, float) {
               return Mix(Lighter(sp.tint, 0.15f), Darker(sp.tint, 0.15f), Clamp01((p.y - f.y0) / f.h));
           });
}

void PaintPill(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // Half the short side as the radius turns the short ends into half circles.
    float radius = f.Min() * 0.5f;
    c.Fill([&](P2 p) { return SdRoundBox(p, f.Centre(), f.Half(), radius); },
           [&](P2 p, float) {
               float t = Clamp01((p.y - f.y0) / f.h);
               Rgba col = Mix(Lighter(sp.tint, 0.3f), Darker(sp.tint, 0.15f), t);
               // A sheen over the upper 45%, from 18% white at the top down to none, so it ends
               // without a step. Using col.a for the white keeps the opacity unchanged.
               if (t < 0.45f) col = Mix(col, Rgba{1, 1, 1, col.a}, 0.18f * (1 - t / 0.45f));
               return col;
           });
}

// A polished steel bar with rounded ends, shaded as a cylinder across its short side.
void SteelBar(Canvas& c, const Frame& f, Rgba tint, float unitPx, bool bolts) {
    // The longer side decides the direction; a square counts as horizontal.
    bool vertical = f.h > f.w;
    float thickness = vertical ? f.w : f.h;
    float radius = thickness * 0.5f;
    P2 o = f.Centre(), half = f.Half();
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius) - 1.0f; },
           [&](P2, float) {
               return Rgba{0.04f, 0.05f, 0.1f, 0.7f};
           });
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               float s = vertical ? (p.x - o.x) / half.x : (p.y - o.y) / half.y;  // -1..1 across
               float nz = std::sqrt(std::max(0.0f, 1 - s * s));
               // Only the light component across the bar matters, since a cylinder's surface does
               // not tilt along its length.
               float diffuse = std::max(0.0f, (vertical ? s * kLx : s * kLy) + nz * kLz);
               // The power adds a narrow shine. On a horizontal bar diffuse peaks at about 0.89,
               // where the last term still gives about 0.06; away from the peak it soon
               // disappears.
               float l = 0.3f + 0.6f * diffuse + 0.5f * std::pow(diffuse, 18.0f);
               return Rgba{tint.r * l + 0.08f, tint.g * l + 0.08f, tint.b * l + 0.1f, tint.a};
           });
    if (!bolts) return;
    float r = thickness * 0.2f;
    for (int end = -1; end <= 1; end += 2) {
        // The bolts sit 0.6 of the thickness in from each end. With a radius of 0.2 they stay
        // clear of the tip of the rounded end.
        P2 at = vertical ? P2{o.x, o.y + static_cast<float>(end) * (half.y - thickness * 0.6f)}
                         : P2{o.x + static_cast<float>(end) * (half.x - thickness * 0.6f), o.y};
        c.FillSolid([&](P2 p) { return SdCircle(p, at, r); }, Darker(tint, 0.45f));
        c.Glow({at.x - r * 0.3f, at.y - r * 0.3f}, r * 0.6f, Rgba{1, 1, 1, 0.6f});
    }
    (void)unitPx;
}

void PaintSideBar(Canvas& c, const SpriteParams& sp) {
    SteelBar(c, BoxOf(sp), sp.tint, sp.unitPx, true);
}
// The rod uses the same bar as the side wall, slightly lighter and without bolts.
void PaintPushRod(Canvas& c, const SpriteParams& sp) {
    SteelBar(c, BoxOf(sp), Lighter(sp.tint, 0.1f), sp.unitPx, false);
}

void PaintPushBody(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    float radius = std::min(f.Min() * 0.3f, 18 * u);
    P2 o = f.Centre(), half = f.Half();
    Rgba tint = sp.tint;
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               float s = (p.x - o.x) / half.x;
               // Brightest a little left of the middle, at s = -0.3, with 0.8. It falls off to
               // both sides and reaches about 0.35 at the right edge.
               float l = 0.45f + 0.35f * (1 - std::fabs(s + 0.3f));
               return Rgba{tint.r * l, tint.g * l, tint.b * l * 1.05f, tint.a};
           });
    c.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, o, half, radius) + 2 * u) - 2 * u; },
           [&](P2, float) {
               return Rgba{0.05f, 0.06f, 0.12f, 0.7f};
           });
    // Warning stripes across the middle and vents.
    c.Fill(
        [&](P2 p) {
            return SdRoundBox(p, o, {half.x * 0.7f, half.y * 0.18f}, 4 * u);
        },
        [&](P2 p, float) {
            // Diagonal bands, since x + y is constant along a diagonal: each colour is 14 units
            // wide when measured along x. The position is that on the canvas, so the bands are not
            // centred on the body.
            bool yellow = std::fmod(std::fabs(p.x + p.y) / (14 * u), 2.0f) < 1.0f;
            return yellow ? Hex(0xffc83d) : Hex(0x262a33);
        });
    for (int i = -1; i <= 1; i += 2) {
        float y = o.y + static_cast<float>(i) * half.y * 0.6f;
        c.FillSolid(
            [&](P2 p) {
                return SdSegment(p, {o.x - half.x * 0.45f, y}, {o.x + half.x * 0.45f, y}, 3 * u);
            },
            Rgba{0.05f, 0.05f, 0.1f, 0.6f});
    }
}

void PaintPushHead(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float radius = f.Min() * 0.45f;
    P2 o = f.Centre(), half = f.Half();
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               float s = (p.x - o.x) / half.x;
               float l = 0.55f + 0.4f * (1 - std::fabs(s + 0.35f));
               // Seven grooves down the height, each filling the first quarter of its seventh.
               bool ridge = std::fmod((p.y - f.y0) / (f.h / 7), 1.0f) < 0.25f;
               Rgba rubber = Mix(Hex(0xff7a3d), Hex(0xe8462b), Clamp01((p.y - f.y0) / f.h));
               Rgba col = Multiply(rubber, sp.tint);
               // The shading applies to the colours only, and the opacity comes straight from the
               // tint.
               col = Rgba{col.r * l, col.g * l, col.b * l, sp.tint.a};
               return ridge ? Darker(col, 0.25f) : col;
           });
}

// The hook's rope: a twisted steel cable along the long side.
void PaintRope(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    bool vertical = f.h > f.w;
    float thick = vertical ? f.w : f.h;
    P2 o = f.Centre(), half = f.Half();
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, thick * 0.5f) - 0.8f; },
           [&](P2, float) {
               return Rgba{0.05f, 0.05f, 0.08f, 0.65f};
           });
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, thick * 0.5f); },
           [&](P2 p, float) {
               float along = vertical ? p.y : p.x,
                     across = vertical ? (p.x - o.x) / half.x : (p.y - o.y) / half.y;
               // Dividing by the thickness ties the twist to the rope's gauge: one strand takes 2
               // / 2.6, about 0.77, of the thickness. The part that depends on across slants the
               // strands, and without it they would be straight rings.
               float strand = 0.5f + 0.5f * std::sin((along / thick) * 2.6f * kPi + across * 2.2f);
               float nz = std::sqrt(std::max(0.0f, 1 - across * across));
               float l = (0.35f + 0.5f * nz) * (0.7f + 0.4f * strand);
               return Rgba{sp.tint.r * l + 0.05f, sp.tint.g * l + 0.05f, sp.tint.b * l + 0.06f, sp.tint.a};
           });
}

void PaintNet(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // The lower limit of 6 pixels keeps the mesh from closing up when the net is drawn very flat.
    float cell = std::max(6.0f, f.h * 0.7f);
    float line = std::max(1.0f, f.h * 0.06f);
    P2 o = f.Centre(), half = f.Half();
    Rgba cord = sp.tint;
    c.Fill(
        [&](P2 p) {
            float u = (p.x - f.x0) / cell, v = (p.y - f.y0) / cell;
            // u + v is constant along one diagonal and u - v along the other, so a and b measure
            // the distance to the nearest cord of each direction. Adding 100 keeps fmod's argument
            // positive where u - v is below zero.
            float a = std::fabs(std::fmod(u + v + 100.0f, 1.0f) - 0.5f) * cell;
            float b = std::fabs(std::fmod(u - v + 100.0f, 1.0f) - 0.5f) * cell;
            float mesh = std::min(std::fabs(a) - line, std::fabs(b) - line);
            // Clips the endless mesh to the box.
            return std::max(mesh, SdRoundBox(p, o, half, 2));
        },
        [&](P2, float) { return cord.WithAlpha(cord.a * 0.9f); });
    // The ropes are moved inwards by their own half thickness, so that their outer edges lie on
    // the box.
    float ropeHalf = std::max(1.5f, f.h * 0.1f);
    for (float y : {f.y0 + ropeHalf, f.y0 + f.h - ropeHalf})
        c.Fill(
            [&](P2 p) {
                return SdSegment(p, {f.x0 + ropeHalf, y}, {f.x0 + f.w - ropeHalf, y}, ropeHalf);
            },
            [&](P2 p, float) {
                float strand = 0.5f + 0.5f * std::sin(p.x / (ropeHalf * 2) * kPi);
                // Green and blue drop further than red between the strands, which makes the dark
                // parts warmer. The ropes are a little more opaque than the mesh, limited to 1.
                return Rgba{cord.r * (0.6f + 0.4f * strand), cord.g * (0.55f + 0.4f * strand),
                            cord.b * (0.45f + 0.4f * strand), std::min(1.0f, cord.a + 0.2f)};
            });
    for (float x : {f.x0 + ropeHalf * 2, f.x0 + f.w - ropeHalf * 2})  // floats at the ends
        c.Fill(
            [&](P2 p) {
                return SdCircle(p, {x, o.y}, f.h * 0.42f);
            },
            [&](P2 p, float) { return Mix(Hex(0xffd166), Hex(0xef6c00), Clamp01((p.y - f.y0) / f.h)); });
}

void PaintBallSlower(Canvas& c, const SpriteParams& sp) {
    PaintPill(c, sp);
    Frame f = BoxOf(sp);
    // Three chevrons pointing down: the balls fall slower here.
    for (int i = 0; i < 3; ++i) {
        // The middles lie at 30%, 50% and 70% of the width, so the group is centred on the pill.
        float cx = f.x0 + f.w * (0.3f + 0.2f * static_cast<float>(i));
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

// A bottom wall that costs a ball: a glowing danger strip.
void PaintWall(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre(), half = f.Half();
    float radius = std::min(f.Min() * 0.3f, 10 * sp.unitPx);
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               // The stripe width follows the wall's thickness. The added 1 keeps the divisor
               // above zero.
               bool stripe = std::fmod(std::fabs(p.x - p.y) / (f.Min() * 0.8f + 1), 2.0f) < 1.0f;
               Rgba col = stripe ? Hex(0xff4d5e) : Hex(0x2a1230);
               // Only the opacity of the tint is used; the danger colours stay the same whatever
               // its hue.
               return Multiply(col, Rgba{1, 1, 1, sp.tint.a});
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
        // Positive where the notch removes the banner: deepest at mid height and nothing at the
        // top and bottom edges. The box is already 0.2 of the notch shorter at each end, so for a
        // height of 70 the notch is 24.5 and about 19.6 of it shows.
        float cut = notch * (1 - std::fabs(p.y - o.y) / (f.h * 0.5f)) - dx;
        return std::max(box, cut);
    };
    DropShadow(c, {o.x, o.y + f.h * 0.1f}, {f.w * 0.48f, f.h * 0.46f}, f.h * 0.12f, f.h * 0.15f, 0.35f);
    c.Fill(sdf, [&](P2 p, float) {
        return Mix(Lighter(sp.tint, 0.15f), Darker(sp.tint, 0.2f), Clamp01((p.y - f.y0) / f.h));
    });
    // Uses the full outline with its notches, so the line runs parallel to the swallowtail ends at
    // 0.08 of the height inside.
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
    // These widths are in pixels and not in units: the line lies 0.3 to 2.7 pixels inside the edge
    // at any scale.
    c.Fill([&](P2 p) { return std::fabs(SdRoundBox(p, f.Centre(), f.Half(), radius) + 1.5f) - 1.2f; },
           [&](P2, float) {
               return Rgba{1, 1, 1, 0.18f};
           });
}

// A plain rectangle: an image without a sprite.
void PaintSolid(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // A constant distance of -1 counts each visited pixel as well inside, so the rectangle alone
    // sets the shape and there is no rounding or outline.
    c.Fill(
        f.x0, f.y0, f.x0 + f.w, f.y0 + f.h, [](P2) { return -1.0f; }, [&](P2, float) { return sp.tint; });
}

// The list that lookups run through. Ids must be written as NormaliseSpriteId returns them, in
// lower case without spaces or the marks _, - and ., or they would not be found. They must also be
// unique, because the search stops at the first match. Several ids may share a painter, as pill
// and healthbar do.
constexpr SpriteDef kDefs[] = {
    // Pictures: balls, field bodies and effects.
    {"ball", SpriteKind::Picture, 128, 128, PaintBallShade, true, "ballgloss"},
    {"ballgloss", SpriteKind::Picture, 128, 128, PaintBallGloss, false},
    {"ballspecial", SpriteKind::Picture, 128, 128, PaintBallShade, true, "ballspecialgloss"},
    {"ballspecialgloss", SpriteKind::Picture, 128, 128, PaintSpecialGloss, false},
    {"stone", SpriteKind::Picture, 128, 128, PaintStone, true},
    {"fireball", SpriteKind::Picture, 128, 128, PaintFireBall, false},
    {"flame", SpriteKind::Picture, 96, 160, PaintFlame, false},
    {"flamealt", SpriteKind::Picture, 96, 160, PaintFlameAlt, false},
    {"sawball", SpriteKind::Picture, 128, 128, PaintSaw, true},
    {"crosshair", SpriteKind::Picture, 128, 128, PaintCrosshair, true},
    {"hook", SpriteKind::Picture, 192, 192, PaintHook, true},
    {"hookdamage1", SpriteKind::Picture, 192, 192, PaintHookDamage1, true},
    {"hookdamage2", SpriteKind::Picture, 192, 192, PaintHookDamage2, true},
    {"hookdamage3", SpriteKind::Picture, 192, 192, PaintHookDamage3, true},
    {"hookbroken", SpriteKind::Picture, 192, 192, PaintHookBroken, true},
    {"crack", SpriteKind::Picture, 256, 256, PaintCrack, true},
    {"coin", SpriteKind::Picture, 96, 96, PaintCoin, false},
    {"energy", SpriteKind::Picture, 96, 96, PaintBolt, false},
    {"heart", SpriteKind::Picture, 96, 96, PaintHeart, false},
    {"star", SpriteKind::Picture, 96, 96, PaintStar, false},
    {"wrench", SpriteKind::Picture, 96, 96, PaintWrench, false},
    {"particle", SpriteKind::Picture, 32, 32, PaintDot, true},
    {"glow", SpriteKind::Picture, 128, 128, PaintGlow, true},
    {"spark", SpriteKind::Picture, 48, 48, PaintSpark, true},
    {"streak", SpriteKind::Picture, 64, 12, PaintStreak, true},
    {"droplet", SpriteKind::Picture, 24, 36, PaintDroplet, true},
    {"water", SpriteKind::Picture, 96, 96, PaintWater, false},
    {"confetti", SpriteKind::Picture, 24, 24, PaintConfetti, true},
    // Backgrounds: the level's pictures and the host's own backdrop.
    {"bg0", SpriteKind::Picture, 270, 480, PaintBgLagoon, true},
    {"bg1", SpriteKind::Picture, 270, 480, PaintBgSunset, true},
    {"bg2", SpriteKind::Picture, 270, 480, PaintBgDeepSea, true},
    {"bg3", SpriteKind::Picture, 270, 480, PaintBgForest, true},
    {"bg4", SpriteKind::Picture, 270, 480, PaintBgNebula, true},
    {"bg5", SpriteKind::Picture, 270, 480, PaintBgGlacier, true},
    {"backdrop", SpriteKind::Picture, 270, 480, PaintBackdrop, true},
    // Frames: painted at the size drawn.
    {"panel", SpriteKind::Frame, 240, 200, PaintPanel, true, {}, 30},
    {"button", SpriteKind::Frame, 200, 110, PaintButton, true, {}, 14},
    {"highlight", SpriteKind::Frame, 200, 110, PaintHighlight, true},
    {"rounded", SpriteKind::Frame, 120, 120, PaintRounded, true},
    {"circle", SpriteKind::Frame, 96, 96, PaintCircle, true},
    {"pill", SpriteKind::Frame, 160, 40, PaintPill, true},
    {"healthbar", SpriteKind::Frame, 200, 32, PaintPill, true},
    {"track", SpriteKind::Frame, 200, 32, PaintChip, true},
    {"chip", SpriteKind::Frame, 160, 60, PaintChip, true},
    {"sidebar", SpriteKind::Frame, 24, 220, PaintSideBar, true},
    {"pushbar", SpriteKind::Frame, 48, 110, PaintPushBody, true},
    {"pushrod", SpriteKind::Frame, 130, 14, PaintPushRod, true},
    {"pushhead", SpriteKind::Frame, 24, 70, PaintPushHead, true},
    {"hookarm", SpriteKind::Frame, 260, 12, PaintRope, true},
    {"rope", SpriteKind::Frame, 12, 260, PaintRope, true},
    {"net", SpriteKind::Frame, 400, 24, PaintNet, true},
    {"ballslower", SpriteKind::Frame, 170, 60, PaintBallSlower, true},
    {"wall", SpriteKind::Frame, 200, 24, PaintWall, true},
    {"banner", SpriteKind::Frame, 400, 70, PaintBanner, true, {}, 8},
    {"solid", SpriteKind::Frame, 16, 16, PaintSolid, true},
};

}  // namespace

// A view of the constant table, not a copy. It stays valid for the whole run of the program.
std::span<const SpriteDef> SpriteDefs() {
    return kDefs;
}

// Lets different spellings name the same sprite: "Ball_Gloss" and "ball-gloss" both become
// "ballgloss". Other characters, digits included, are kept, and an empty id stays empty.
std::string NormaliseSpriteId(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    for (char ch : id) {
        if (ch == ' ' || ch == '_' || ch == '-' || ch == '.') continue;
        // tolower is undefined for negative values, which a plain char can hold, so the character
        // goes through unsigned char first.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// Searches the table from the start and returns a pointer into it, which the caller must not free.
// An unknown id gives a null pointer, so the result has to be checked before it is passed to
// PaintSprite.
const SpriteDef* FindSpriteDef(std::string_view id) {
    std::string key = NormaliseSpriteId(id);
    for (const SpriteDef& def : kDefs)
        if (def.id == key) return &def;
    return nullptr;
}

// Takes the size from params and does not read the one in def, so the caller chooses the
// resolution. The margin is added on both sides: 200 wide with a margin of 14 makes a canvas of
// 228. The resulting width must be at least 1, because the backgrounds read their height lines by
// column.
Canvas PaintSprite(const SpriteDef& def, const SpriteParams& params) {
    Canvas canvas(params.width + 2 * params.margin, params.height + 2 * params.margin);
    def.paint(canvas, params);
    return canvas;
}

}  // namespace desktop
