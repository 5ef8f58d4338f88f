// The hook with its damage stages and crack, and the steel of the field: side bar, push bar and rod, rope,
// net.

#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

namespace {

// The crane hook: an eye at the top, a shank, a bowl that cradles the caught ball and a barbed
// tip. damage 0 is intact, 1 to 3 are the damage stages, 4 is broken.
void PaintHookImpl(Canvas& c, const SpriteParams& sp, int damage) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    P2 bowlC{o.x, o.y + R * 0.2f};
    float bowlR = R * 0.6f, hw = R * 0.12f;
    float startA = -20.0f * kPi / 180.0f, endA = 196.0f * kPi / 180.0f;  // y down: 90 degrees is the bottom
    auto bowl = [&](P2 p) {
        P2 q = p - bowlC;
        float a = std::atan2(q.y, q.x);
        // atan2 reports the tip's 196 degrees as -164, which would miss the range test. Moving the
        // jump to -90 degrees, straight up, puts it in the hook's open side, where no steel
        // crosses it.
        if (a < -kPi / 2) a += 2 * kPi;  // angles from -90 to 270
        if (a >= startA && a <= endA) return std::fabs(Length(q) - bowlR) - hw;
        // Outside the sweep the nearest steel is one of the two ends, so the distance to the end
        // points gives the arc round caps.
        P2 e1{bowlC.x + std::cos(startA) * bowlR, bowlC.y + std::sin(startA) * bowlR};
        P2 e2{bowlC.x + std::cos(endA) * bowlR, bowlC.y + std::sin(endA) * bowlR};
        return std::min(Length(p - e1), Length(p - e2)) - hw;
    };
    P2 right{bowlC.x + std::cos(startA) * bowlR, bowlC.y + std::sin(startA) * bowlR};
    P2 tip{bowlC.x + std::cos(endA) * bowlR, bowlC.y + std::sin(endA) * bowlR};
    P2 eye{o.x + R * 0.18f, o.y - R * 0.72f};
    auto shape = [&](P2 p) {
        float d = bowl(p);
        // The shank starts at the very point where the arc begins, so the two overlap and no gap
        // shows at the joint.
        d = std::min(d, SdSegment(p, right, {eye.x + R * 0.06f, eye.y + R * 0.2f}, hw * 0.95f));
        d = std::min(d, SdRing(p, eye, R * 0.15f, R * 0.065f));
        // The barb: a short spike up and to the right of the tip.
        d = std::min(d, SdSegment(p, tip, {tip.x + R * 0.16f, tip.y - R * 0.22f}, hw * 0.55f));
        if (damage >= 4) {  // broken: the bowl split at the bottom
            P2 gap{bowlC.x - R * 0.05f, bowlC.y + bowlR};
            // Taking the max with a negated distance cuts that shape away. The slanted slot
            // reaches 0.2 R above and below the bowl's centre line, more than the half thickness
            // of 0.12 R, so it goes right through. The cut is part of shape, so the outline, the
            // shading and the scratches all follow it.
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
    // The steel dulls by a third with each stage. The min holds the broken hook, stage 4, at the
    // colour of stage 3 instead of mixing past the end.
    Rgba steel = damage == 0 ? Rgba{0.78f, 0.82f, 0.9f, 1}
                             : Mix(Rgba{0.78f, 0.82f, 0.9f, 1}, Rgba{0.55f, 0.5f, 0.48f, 1},
                                   static_cast<float>(std::min(damage, 3)) / 3.0f);
    c.Fill(shape, [&](P2 p, float d) {
        P2 g = Gradient(shape, p, d);
        float light = TubeLight(d, hw, g);
        float l = 0.32f + 0.62f * light;
        Rgba col{steel.r * l, steel.g * l, steel.b * l, 1};
        // The high power keeps the shine narrow: a light of 0.9 gives about 0.23, while 1 stays 1.
        float specular = std::pow(light, 14.0f);
        col = Mix(col, Rgba{1, 1, 1, 1}, specular * 0.8f);
        if (damage > 0) {
            float rust = Fbm(p.x / R * 3.5f, p.y / R * 3.5f, 61 + static_cast<std::uint32_t>(damage), 3);
            // The threshold drops as damage rises, so rust covers more: 0.75 at stage 1, 0.65 at
            // stage 2 and 0.55 at stages 3 and 4. The noise seed also changes with the stage, so
            // patches move rather than grow in place.
            float amount = 0.55f + 0.1f * static_cast<float>(3 - std::min(damage, 3));
            if (rust > amount) col = Mix(col, Rgba{0.45f, 0.22f, 0.1f, 1}, Clamp01((rust - amount) * 6));
        }
        return col;
    });
    if (damage > 0) {  // dents and scratches
        // The fixed start makes the scratches repeatable. Each one uses three numbers from the
        // same sequence, so a later stage keeps the earlier stage's scratches and adds three more.
        // An extra Hash01 call in the loop would move them all.
        std::uint32_t seed = 90;
        for (int i = 0; i < damage * 3; ++i) {
            float a = startA + (endA - startA) * Hash01(seed++);
            P2 at{bowlC.x + std::cos(a) * bowlR, bowlC.y + std::sin(a) * bowlR};
            P2 dir{Hash01(seed++) - 0.5f, Hash01(seed++) - 0.5f};
            P2 end = at + dir * (R * 0.3f);
            float pad = R * 0.02f;
            // The box limits the work to the pixels round one scratch, with a pad a little wider
            // than the line's own 0.012 R. The max with shape trims the scratch to the steel, so
            // none hangs over the edge or into the break.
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

}  // namespace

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

// Stage 4 shares its steel colour and rust threshold with stage 3; the split bowl and twelve
// scratches instead of nine set it apart.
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
    // The segments are gathered first because they are painted in two passes.
    std::vector<Seg> segs;
    std::uint32_t seed = 7;
    // Branching cracks from the point of impact.
    for (int arm = 0; arm < 7; ++arm) {
        // The arms start about 51 degrees apart and are nudged by up to 17 degrees either way, so
        // neighbours can't swap places at the start. The seed is fixed, and each draw shifts the
        // ones after it, so changing one call reshapes the rest of the crack.
        float a = static_cast<float>(arm) * 2 * kPi / 7 + (Hash01(seed++) - 0.5f) * 0.6f;
        P2 at = o;
        float w = R * 0.035f;
        for (int step = 0; step < 5; ++step) {
            float len = R * (0.14f + 0.08f * Hash01(seed++));
            // The turn is added to the arm's own angle, so bends build up from step to step and
            // the arm wanders instead of shaking about a straight line.
            a += (Hash01(seed++) - 0.5f) * 0.9f;
            P2 next{at.x + std::cos(a) * len, at.y + std::sin(a) * len};
            segs.push_back({at, next, w});
            // A step may throw off one side twig, about 46 degrees to either side, shorter and
            // thinner than its parent. The twig ends there; the arm goes on from next with its own
            // angle.
            if (Hash01(seed++) > 0.55f) {
                float b = a + (Hash01(seed++) > 0.5f ? 0.8f : -0.8f);
                segs.push_back(
                    {next, {next.x + std::cos(b) * len * 0.7f, next.y + std::sin(b) * len * 0.7f}, w * 0.6f});
            }
            at = next;
            // The taper leaves the fifth step about 0.37 of the first one's width.
            w *= 0.78f;
        }
    }
    // A light edge beside each crack, then the crack itself.
    P2 edge{R * 0.012f, R * 0.012f};
    // All the light edges are laid before any dark line; in a single loop the light edge of a
    // later segment could cover a crack already drawn.
    for (const Seg& s : segs)
        FillSegment(c, s.a + edge, s.b + edge, s.w + R * 0.008f, [](P2, float) {
            return Rgba{1, 1, 1, 0.3f};
        });
    for (const Seg& s : segs)
        FillSegment(c, s.a, s.b, s.w, [](P2, float) { return Rgba{0.06f, 0.04f, 0.05f, 0.75f}; });
}

namespace {

// A polished steel bar with rounded ends, shaded as a cylinder across its short side.
void SteelBar(Canvas& c, const Frame& f, Rgba tint, float unitPx, bool bolts) {
    // The longer side sets the direction, and a square frame counts as horizontal. The shading and
    // the bolts both depend on this choice.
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
               float diffuse = std::max(0.0f, (vertical ? s * kLx : s * kLy) + nz * kLz);
               // The power term adds a thin highlight over the soft light: a diffuse of 0.9 gives
               // 0.3 + 0.54 + 0.075, about 0.92.
               float l = 0.3f + 0.6f * diffuse + 0.5f * std::pow(diffuse, 18.0f);
               return Rgba{tint.r * l + 0.08f, tint.g * l + 0.08f, tint.b * l + 0.1f, tint.a};
           });
    if (!bolts) return;
    float r = thickness * 0.2f;
    for (int end = -1; end <= 1; end += 2) {
        // The bolts sit 0.6 of the thickness in from each end, just past the centre of the rounded
        // cap, so a bolt of radius 0.2 stays well within the bar.
        P2 at = vertical ? P2{o.x, o.y + static_cast<float>(end) * (half.y - thickness * 0.6f)}
                         : P2{o.x + static_cast<float>(end) * (half.x - thickness * 0.6f), o.y};
        c.FillSolid([&](P2 p) { return SdCircle(p, at, r); }, Darker(tint, 0.45f));
        c.Glow({at.x - r * 0.3f, at.y - r * 0.3f}, r * 0.6f, Rgba{1, 1, 1, 0.6f});
    }
    (void)unitPx;
}

}  // namespace

void PaintSideBar(Canvas& c, const SpriteParams& sp) {
    SteelBar(c, BoxOf(sp), sp.tint, sp.unitPx, true);
}

void PaintPushRod(Canvas& c, const SpriteParams& sp) {
    SteelBar(c, BoxOf(sp), Lighter(sp.tint, 0.1f), sp.unitPx, false);
}

void PaintPushBody(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float u = sp.unitPx;
    // The corner grows with the body up to 18 units: at unitPx 1 a short side of 40 gives 12, and
    // one of 100 stops at 18.
    float radius = std::min(f.Min() * 0.3f, 18 * u);
    P2 o = f.Centre(), half = f.Half();
    Rgba tint = sp.tint;
    c.Fill([&](P2 p) { return SdRoundBox(p, o, half, radius); },
           [&](P2 p, float) {
               float s = (p.x - o.x) / half.x;
               // The light peaks left of the middle, at s = -0.3, with 0.8, and falls to about
               // 0.35 at the right edge.
               float l = 0.45f + 0.35f * (1 - std::fabs(s + 0.3f));
               return Rgba{tint.r * l, tint.g * l, tint.b * l * 1.05f, tint.a};
           });
    // Folding the distance about -2u gives a band from the edge to 4u inside it, so the outline
    // never widens the body.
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
            // Points with equal x + y share a colour, which makes the stripes diagonal. At unitPx
            // 1 a sum of 10 is yellow, 20 is dark and 30 is yellow again.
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
               // The height is split into seven equal bands and the top quarter of each is
               // darkened as a ridge.
               bool ridge = std::fmod((p.y - f.y0) / (f.h / 7), 1.0f) < 0.25f;
               Rgba rubber = Mix(Hex(0xff7a3d), Hex(0xe8462b), Clamp01((p.y - f.y0) / f.h));
               Rgba col = Multiply(rubber, sp.tint);
               // The light scales the colour but not the opacity, which is taken straight from the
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
               // The strands repeat every 0.77 of the thickness along the rope. The across term
               // shifts the wave by about 0.7 of a turn from one side to the other, and that slant
               // makes the cable look twisted.
               float strand = 0.5f + 0.5f * std::sin((along / thick) * 2.6f * kPi + across * 2.2f);
               float nz = std::sqrt(std::max(0.0f, 1 - across * across));
               float l = (0.35f + 0.5f * nz) * (0.7f + 0.4f * strand);
               return Rgba{sp.tint.r * l + 0.05f, sp.tint.g * l + 0.05f, sp.tint.b * l + 0.06f, sp.tint.a};
           });
}

void PaintNet(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    // The lower limits keep the mesh open and the cords visible when the net is drawn very small.
    float cell = std::max(6.0f, f.h * 0.7f);
    float line = std::max(1.0f, f.h * 0.06f);
    P2 o = f.Centre(), half = f.Half();
    Rgba cord = sp.tint;
    c.Fill(
        [&](P2 p) {
            float u = (p.x - f.x0) / cell, v = (p.y - f.y0) / cell;
            // The cords are two sets of diagonals, along u + v and u - v. The added 100 keeps
            // fmod's input positive, as u - v is below zero near the left edge. The result is
            // measured along an axis, so a cord's true half width is line divided by the square
            // root of 2.
            float a = std::fabs(std::fmod(u + v + 100.0f, 1.0f) - 0.5f) * cell;
            float b = std::fabs(std::fmod(u - v + 100.0f, 1.0f) - 0.5f) * cell;
            float mesh = std::min(std::fabs(a) - line, std::fabs(b) - line);
            // Trims the endless mesh to the net's box.
            return std::max(mesh, SdRoundBox(p, o, half, 2));
        },
        [&](P2, float) { return cord.WithAlpha(cord.a * 0.9f); });
    float ropeHalf = std::max(1.5f, f.h * 0.1f);
    // The top and bottom ropes are set in by their own half thickness so they lie flush with the
    // frame: at a height of 40 ropeHalf is 4 and they run at 4 and 36.
    for (float y : {f.y0 + ropeHalf, f.y0 + f.h - ropeHalf})
        c.Fill(
            [&](P2 p) {
                return SdSegment(p, {f.x0 + ropeHalf, y}, {f.x0 + f.w - ropeHalf, y}, ropeHalf);
            },
            [&](P2 p, float) {
                float strand = 0.5f + 0.5f * std::sin(p.x / (ropeHalf * 2) * kPi);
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

}  // namespace desktop::art
