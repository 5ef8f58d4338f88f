// Icons beside labels and on controls (coin, energy, heart, wrench, star, water) and the particles' small
// pictures.

#include <array>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

namespace {

// Corners given in the frame's own units (0 to 1 across and down), placed in the frame.
template <std::size_t N>
std::array<P2, N> InFrame(const Frame& f, const std::array<P2, N>& corners) {
    std::array<P2, N> placed{};
    for (std::size_t i = 0; i < N; ++i) placed[i] = P2{f.x0 + corners[i].x * f.w, f.y0 + corners[i].y * f.h};
    return placed;
}

// Signed distance to a closed outline: negative inside (even-odd rule), zero on an edge.
template <std::size_t N>
float SdPolygon(P2 p, const std::array<P2, N>& poly) {
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0; i < N; ++i) {
        P2 a = poly[i], b = poly[(i + 1) % N];
        best = std::min(best, SdSegment(p, a, b, 0));
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
            inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace

void PaintCoin(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.46f;
    c.FillSolid([&](P2 p) { return SdCircle(p, {o.x, o.y + R * 0.06f}, R); }, Hex(0xB86E00));
    c.Fill([&](P2 p) { return SdCircle(p, o, R); },
           [&](P2 p, float) {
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
    const auto poly = InFrame(f, std::array<P2, 6>{P2{0.62f, 0.04f}, P2{0.18f, 0.56f}, P2{0.46f, 0.56f},
                                                   P2{0.36f, 0.96f}, P2{0.84f, 0.40f}, P2{0.55f, 0.40f}});
    auto sdf = [&](P2 p) { return SdPolygon(p, poly); };
    c.Fill([&](P2 p) { return sdf(p) - f.Min() * 0.05f; }, [&](P2, float) { return Hex(0x6B3A00, 0.9f); });
    c.Fill(sdf, [&](P2 p, float) { return Mix(Hex(0xFFF3A0), Hex(0xFFB400), Clamp01((p.y - f.y0) / f.h)); });
}

namespace {

// A loudspeaker facing right, in white: a box and a flared cone.
void PaintSpeaker(Canvas& c, const Frame& f) {
    const auto poly = InFrame(f, std::array<P2, 6>{P2{0.10f, 0.36f}, P2{0.30f, 0.36f}, P2{0.54f, 0.14f},
                                                   P2{0.54f, 0.86f}, P2{0.30f, 0.64f}, P2{0.10f, 0.64f}});
    c.FillSolid([&](P2 p) { return SdPolygon(p, poly) - f.Min() * 0.02f; }, Rgba{1, 1, 1, 1});
}

}  // namespace

void PaintSoundOn(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    PaintSpeaker(c, f);
    // Two sound waves: arcs of rings to the right of the cone.
    P2 o{f.x0 + f.w * 0.50f, f.y0 + f.h * 0.5f};
    for (float r : {0.20f, 0.34f}) {
        float radius = f.Min() * r;
        c.FillSolid(
            [&](P2 p) {
                float ring = SdRing(p, o, radius, f.Min() * 0.035f);
                float side = (o.x + radius * 0.35f) - p.x;  // only the part right of the cone
                return std::max(ring, side);
            },
            Rgba{1, 1, 1, 1});
    }
}

void PaintSoundOff(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    PaintSpeaker(c, f);
    float w = f.Min() * 0.04f;
    P2 a{f.x0 + f.w * 0.64f, f.y0 + f.h * 0.36f}, b{f.x0 + f.w * 0.92f, f.y0 + f.h * 0.64f};
    P2 d{f.x0 + f.w * 0.64f, f.y0 + f.h * 0.64f}, e{f.x0 + f.w * 0.92f, f.y0 + f.h * 0.36f};
    c.FillSolid([&](P2 p) { return std::min(SdSegment(p, a, b, w), SdSegment(p, d, e, w)); },
                Rgba{1, 0.45f, 0.4f, 1});
}

void PaintHeart(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float s = f.Min() * 0.42f;
    auto sdf = [&](P2 p) {
        P2 q{std::fabs(p.x - o.x) / s, (p.y - o.y) / s + 0.25f};
        float lobes = Length({q.x - 0.45f, q.y}) - 0.5f;
        float point = (q.x + q.y * 0.85f - 0.95f) * 0.75f;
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
    P2 dir{0.7071f, -0.7071f};  // towards the head, up and to the right
    P2 head = o + dir * (R * 0.45f), tail = o - dir * (R * 0.62f);
    auto shape = [&](P2 p) {
        float handle = SdSegment(p, tail, head, R * 0.13f);
        float ring = SdCircle(p, head, R * 0.36f);
        // The jaw: a notch cut into the ring along the handle's direction.
        P2 jaw = head + dir * (R * 0.22f);
        float notch = SdSegment(p, jaw, jaw + dir * R, R * 0.14f);
        return std::max(std::min(handle, ring), -notch);
    };
    c.Fill([&](P2 p) { return shape(p) - R * 0.07f; }, [&](P2, float) { return Hex(0x1b2030, 0.85f); });
    c.Fill(shape, [&](P2 p, float) {
        float t = Clamp01((p.y - f.y0) / f.h);
        return Mix(Hex(0xf2f5fb), Hex(0xa9b3c7), t);
    });
}

// A padlock: a shackle over a body with a keyhole, for a price the coins do not cover.
void PaintLock(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.5f;
    P2 body{o.x, o.y + R * 0.28f};
    P2 half{R * 0.62f, R * 0.48f};
    P2 shackle{o.x, o.y - R * 0.22f};
    auto shape = [&](P2 p) {
        float box = SdRoundBox(p, body, half, R * 0.12f);
        // Only the ring's upper half shows above the body.
        float ring = p.y < body.y ? SdRing(p, shackle, R * 0.38f, R * 0.1f) : 1e9f;
        return std::min(box, ring);
    };
    c.Fill([&](P2 p) { return shape(p) - R * 0.07f; }, [&](P2, float) { return Hex(0x1b2030, 0.85f); });
    c.Fill(shape,
           [&](P2 p, float) { return Mix(Hex(0xf2f5fb), Hex(0xa9b3c7), Clamp01((p.y - f.y0) / f.h)); });
    c.FillSolid([&](P2 p) { return SdCircle(p, {body.x, body.y - R * 0.06f}, R * 0.12f); }, Hex(0x1b2030));
    c.FillSolid(
        [&](P2 p) {
            return SdSegment(p, body, {body.x, body.y + R * 0.26f}, R * 0.06f);
        },
        Hex(0x1b2030));
}

// The padlock as a badge on a locked picture: the lock on a dark disc with a gold rim, so it
// reads on a light or a dark picture alike.
void PaintLockBadge(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.47f;
    c.Fill(
        [&](P2 p) {
            return SdCircle(p, {o.x, o.y + R * 0.06f}, R);
        },
        [&](P2, float) { return Hex(0x05060d, 0.45f); });
    c.Fill(
        [&](P2 p) { return SdCircle(p, o, R); },
        [&](P2 p, float) { return Mix(Hex(0xffe07a), Hex(0xc98a12), Clamp01((p.y - o.y + R) / (2 * R))); });
    float inner = R * 0.84f;
    c.Fill([&](P2 p) { return SdCircle(p, o, inner); },
           [&](P2 p, float) {
               return Mix(Hex(0x2a3150), Hex(0x11152a), Clamp01((p.y - o.y + inner) / (2 * inner)));
           });
    // The lock itself, painted into the disc's middle.
    float L = inner * 0.78f;
    P2 body{o.x, o.y + L * 0.28f};
    P2 half{L * 0.62f, L * 0.48f};
    P2 shackle{o.x, o.y - L * 0.22f};
    auto shape = [&](P2 p) {
        float box = SdRoundBox(p, body, half, L * 0.12f);
        float ring = p.y < body.y ? SdRing(p, shackle, L * 0.38f, L * 0.1f) : 1e9f;
        return std::min(box, ring);
    };
    c.Fill(shape, [&](P2 p, float) {
        return Mix(Hex(0xfff3c4), Hex(0xf0b429), Clamp01((p.y - o.y + L) / (2 * L)));
    });
    c.FillSolid([&](P2 p) { return SdCircle(p, {body.x, body.y - L * 0.06f}, L * 0.12f); }, Hex(0x3a2604));
    c.FillSolid(
        [&](P2 p) {
            return SdSegment(p, body, {body.x, body.y + L * 0.26f}, L * 0.06f);
        },
        Hex(0x3a2604));
}

void PaintStar(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    P2 o = f.Centre();
    float R = f.Min() * 0.48f;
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
    c.FillSolid([&](P2 p) { return SdStar(p, o, R, R * 0.18f, 4); }, Rgba{1, 1, 1, 1});
}

void PaintStreak(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    float cy = f.y0 + f.h * 0.5f;
    c.Fill(
        [&](P2 p) {
            return SdSegment(p, {f.x0 + f.h * 0.5f, cy}, {f.x0 + f.w - f.h * 0.5f, cy}, f.h * 0.42f);
        },
        [&](P2 p, float) {
            float t = Clamp01((p.x - f.x0) / f.w);  // the head is on the right
            return Rgba{1, 1, 1, t * t};
        });
}

namespace {

// A drop pointing up: a circle and the two lines from its tip that touch it.
float SdDrop(P2 p, P2 centre, float r) {
    P2 tip{centre.x, centre.y - 2.1f * r};
    P2 t1{centre.x - r * 0.88f, centre.y - r * 0.48f}, t2{centre.x + r * 0.88f, centre.y - r * 0.48f};
    float edges = std::min(SdSegment(p, tip, t1, 0), SdSegment(p, tip, t2, 0));
    auto side = [](P2 a, P2 b, P2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    bool inTriangle = side(tip, t1, p) <= 0 && side(t1, t2, p) <= 0 && side(t2, tip, p) <= 0;
    float triangle = inTriangle ? -edges : edges;
    return std::min(SdCircle(p, centre, r), triangle);
}

// Where a drop sits in its frame: standing on the bottom, as wide as the frame allows.
struct DropPlace {
    P2 centre;
    float r;
};

DropPlace PlaceDrop(const Frame& f) {
    float r = std::min(f.w * 0.42f, f.h * 0.3f);
    return {{f.x0 + f.w * 0.5f, f.y0 + f.h - r - f.h * 0.04f}, r};
}

void PaintDropImpl(Canvas& c, const Frame& f, Rgba top, Rgba bottom) {
    const DropPlace drop = PlaceDrop(f);
    const P2 o = drop.centre;
    const float r = drop.r;
    c.Fill([&](P2 p) { return SdDrop(p, o, r); },
           [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - f.y0) / f.h)); });
    c.Glow({o.x - r * 0.35f, o.y - r * 0.3f}, r * 0.4f, Rgba{1, 1, 1, 0.85f});
}

}  // namespace

void PaintDroplet(Canvas& c, const SpriteParams& sp) {
    PaintDropImpl(c, BoxOf(sp), Rgba{0.85f, 0.95f, 1, 0.75f}, Rgba{1, 1, 1, 0.95f});
}

void PaintWater(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    const DropPlace drop = PlaceDrop(f);
    const P2 o = drop.centre;
    const float r = drop.r;
    c.Fill([&](P2 p) { return SdDrop(p, o, r) - r * 0.12f; }, [&](P2, float) { return Hex(0x0b2a55, 0.8f); });
    PaintDropImpl(c, f, Hex(0x8fd8ff), Hex(0x1f7ae0));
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

}  // namespace desktop::art
