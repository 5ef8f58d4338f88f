// The balls and the field's own bodies: the shaded ball and its glosses, the walls.

#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

// Paints a ball as separate layers, a grey shaded sphere and the highlights that go over it, and a
// striped wall. The sphere is grey so that multiplying it by a colour keeps its light and dark.
// The ball layers each compute the same centre and radius, 0.47 of the box's shorter side, and
// must agree or they no longer line up.
void PaintBallShade(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.47f;
    c.Fill([&](P2 p) { return SdCircle(p, centre, r); },
           [&](P2 p, float) {
               float nx = (p.x - centre.x) / r, ny = (p.y - centre.y) / r;
               // Pixels on the soft edge lie slightly beyond r, where the root's argument would
               // turn negative.
               float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
               float diffuse = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
               float bounce = std::max(0.0f, nx * 0.45f + ny * 0.6f + nz * 0.2f);
               // The middle of the ball gives 0.34 + 0.62 * 0.64 + 0.14 * 0.04, about 0.74.
               float l = 0.34f + 0.62f * diffuse + 0.14f * bounce * bounce;
               return Rgba{l, l, l, 1};
           });
}

void PaintBallGloss(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.47f;
    // A thin dark outline keeps every colour apart from every background.
    c.Fill([&](P2 p) { return SdRing(p, centre, r - r * 0.025f, r * 0.03f); },
           [&](P2, float) {
               return Rgba{0.05f, 0.04f, 0.12f, 0.45f};
           });
    P2 spot{centre.x - r * 0.34f, centre.y - r * 0.40f};
    c.Fill([&](P2 p) { return SdCircle(p, centre, r * 0.97f); },
           [&](P2 p, float) {
               // Length(q) is 1 on an ellipse wider than tall, where the highlight has faded out.
               P2 q{(p.x - spot.x) / (r * 0.36f), (p.y - spot.y) / (r * 0.26f)};
               float t = 1 - Smooth(0.2f, 1.0f, Length(q));
               return Rgba{1, 1, 1, 0.55f * t};
           });
    c.Glow({centre.x - r * 0.38f, centre.y - r * 0.44f}, r * 0.13f, Rgba{1, 1, 1, 0.95f});
    // Rim light on the lower right, as from the bright field below.
    c.Fill([&](P2 p) { return SdRing(p, centre, r * 0.86f, r * 0.08f); },
           [&](P2 p, float) {
               P2 n{(p.x - centre.x) / r, (p.y - centre.y) / r};
               // Negative towards the upper left, so clamping leaves that side dark.
               float t = Clamp01(n.x * 0.55f + n.y * 0.75f);
               return Rgba{1, 1, 1, 0.22f * t * t};
           });
}

void PaintSpecialGloss(Canvas& c, const SpriteParams& sp) {
    // Gloss first, so the star lies over the highlights.
    PaintBallGloss(c, sp);
    Frame f = BoxOf(sp);
    P2 centre = f.Centre();
    float r = f.Min() * 0.47f;
    c.Fill(
        [&](P2 p) {
            // Subtracting from the distance swells the star and rounds its tips.
            return SdStar(p, {centre.x, centre.y + r * 0.04f}, r * 0.62f, r * 0.27f, 5) - r * 0.04f;
        },
        [&](P2, float d) {
            // The outermost band becomes a brown outline, the rest cream.
            return d > -r * 0.05f ? Rgba{0.55f, 0.3f, 0.02f, 0.7f} : Rgba{1, 0.98f, 0.85f, 0.95f};
        });
}

// A bottom wall that costs a ball: a glowing danger strip.
void PaintWall(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre(), half = f.Half();
    float radius = std::min(f.Min() * 0.3f, 10 * sp.unitPx);
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               // Stripes are 0.8 of the short side plus 1 pixel wide along x; the 1 keeps the
               // divisor above zero.
               bool stripe = std::fmod(std::fabs(p.x - p.y) / (f.Min() * 0.8f + 1), 2.0f) < 1.0f;
               Rgba col = stripe ? Hex(0xff4d5e) : Hex(0x2a1230);
               // Only the tint's alpha counts here; its colour is ignored.
               return Multiply(col, Rgba{1, 1, 1, sp.tint.a});
           });
}

}  // namespace desktop::art
