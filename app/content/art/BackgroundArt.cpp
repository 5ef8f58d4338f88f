// The level backgrounds and the host's backdrop.

#include <cstdint>
#include <numbers>
#include <vector>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

namespace {

// Paints whole-canvas pictures back to front: an opaque vertical gradient, then lights and shapes,
// then the nearer ground, and last a vignette that darkens all beneath it. Positions and sizes are
// fractions of the canvas width W and height H, with y growing downwards, and the painters ignore
// their SpriteParams. Scattered details come from Hash01 and noise with fixed seeds, so a repaint,
// or a run once per band of rows, places them identically. Ground outlines are sampled into one
// height per column first, and the distance and shading functions then look them up.
Rgba Gradient3(Rgba top, Rgba mid, Rgba bottom, float t) {
    // Each half of the range gets a full blend: t = 0.25 is midway from top to mid, t = 0.75
    // midway from mid to bottom. t is not clamped; callers pass p.y / H, which stays within 0..1.
    return t < 0.5f ? Mix(top, mid, t * 2) : Mix(mid, bottom, (t - 0.5f) * 2);
}

// A silhouette filled below the line y = height(x) (pixels).
// The line is sampled once per column.
template <class Height>
std::vector<float> Columns(const Canvas& c, Height height) {
    std::vector<float> line(static_cast<std::size_t>(c.Width()));
    // Sampling at the pixel centre matches the lookup: Fill asks for x + 0.5, which ColumnAt
    // truncates back to column x.
    for (int x = 0; x < c.Width(); ++x)
        line[static_cast<std::size_t>(x)] = height(static_cast<float>(x) + 0.5f);
    return line;
}

// Clamps at both ends, so a caller may look one column past either side: -0.5 reads column 0. The
// line must hold at least one column.
inline float ColumnAt(const std::vector<float>& line, float x) {
    return line[std::min(line.size() - 1, static_cast<std::size_t>(std::max(0.0f, x)))];
}

// Uses the vertical gap to the line as the distance, negative below it. That is only a true
// distance where the line is flat, but it is enough for a one-pixel soft edge.
template <class Height>
void Silhouette(Canvas& c, Height height, Rgba top, Rgba bottom) {
    float H = static_cast<float>(c.Height());
    std::vector<float> line = Columns(c, height);
    // The smallest y is the highest point; starting the box there skips the rows of sky above.
    float highest = H;
    for (float y : line) highest = std::min(highest, y);
    c.Fill(
        0, highest - 1, static_cast<float>(c.Width()), H, [&](P2 p) { return ColumnAt(line, p.x) - p.y; },
        [&](P2 p, float) { return Mix(top, bottom, Clamp01((p.y - ColumnAt(line, p.x)) / (H * 0.3f))); });
}

// Scaling the offsets puts a corner at (0.8, 0.6), length 1, for an alpha of about 0.54, while the
// middle of a side edge gets about 0.39. Within 0.35 of the centre the alpha is 0 and the picture
// is untouched.
void Vignette(Canvas& c) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) {
        float dx = (p.x / W - 0.5f) * 1.6f, dy = (p.y / H - 0.5f) * 1.2f;
        float v = Smooth(0.35f, 1.05f, std::sqrt(dx * dx + dy * dy));
        return Rgba{0.02f, 0.01f, 0.06f, 0.55f * v};
    });
}

// Each star takes three consecutive hashes, for x, y and size, so 30 stars from seed 1300 use 1300
// to 1389. Keep other seeds of the same picture out of that run. maxY is a fraction of the height.
void Stars(Canvas& c, std::uint32_t seed, int count, float maxY, float size) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    for (int i = 0; i < count; ++i) {
        P2 at{Hash01(seed + i * 3) * W, Hash01(seed + i * 3 + 1) * H * maxY};
        float s = size * (0.5f + Hash01(seed + i * 3 + 2));
        // A wide dim halo first, then a small bright core over it.
        c.Glow(at, s * 2.2f, Rgba{1, 1, 1, 0.55f});
        c.Glow(at, s * 0.8f, Rgba{1, 1, 1, 0.9f});
    }
}

}  // namespace

void PaintBgLagoon(Canvas& c, const SpriteParams&) {
    float W = static_cast<float>(c.Width()), H = static_cast<float>(c.Height());
    c.Wash([&](P2 p) { return Gradient3(Hex(0x151f52), Hex(0x23598a), Hex(0x2f8f92), p.y / H); });
    for (int i = 0; i < 4; ++i) {  // light rays from the top
        float x = W * (0.15f + 0.25f * static_cast<float>(i));
        // Alpha peaks at 0.06 on the ray's axis and falls to 0 at its sides and towards the
        // bottom, so no hard edge shows.
        FillSegment(c, {x, -H * 0.1f}, {x - W * 0.35f, H * 0.9f}, W * 0.05f, [&](P2 p, float d) {
            return Rgba{0.7f, 0.95f, 1, 0.06f * (1 - p.y / H) * Clamp01(-d / (W * 0.05f))};
        });
    }
    for (int i = 0; i < 14; ++i) {
        P2 at{Hash01(300 + i) * W, Hash01(400 + i) * H * 0.8f};
        c.Glow(at, W * (0.03f + 0.05f * Hash01(500 + i)), Rgba{0.75f, 1, 0.95f, 0.12f});
    }
    // The far hill stays between 0.835 and 0.885 of H and the near one between 0.915 and 0.945, so
    // a strip of the far hill is visible at every x.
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
    P2 sun{W * 0.62f, H * 0.68f};
    // The halo goes down before the disc, which then covers its middle.
    c.Glow(sun, W * 0.55f, Rgba{1, 0.75f, 0.4f, 0.35f});
    c.Fill([&](P2 p) { return SdCircle(p, sun, W * 0.16f); },
           [&](P2 p, float) {
               // Runs from 0 at the top of the disc to 1 at its bottom; the centre gives 0.16 /
               // 0.32 = 0.5.
               return Mix(Hex(0xfff2b3), Hex(0xffb15c), Clamp01((p.y - sun.y + W * 0.16f) / (W * 0.32f)));
           });
    for (int i = 0; i < 5; ++i) {  // streaks of cloud
        float y = H * (0.18f + 0.09f * static_cast<float>(i)), x = W * Hash01(700 + i);
        FillSegment(c, {x - W * 0.3f, y}, {x + W * 0.3f, y}, H * 0.008f, [](P2, float) {
            return Rgba{1, 0.8f, 0.85f, 0.18f};
        });
    }
    // Farthest ridge first. Differing frequencies and phases keep the three crests from running
    // parallel.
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
        float caustic = Noise(p.x / W * 7, p.y / H * 3, 81);
        // Only noise above 0.55 shows, and the light is gone by 55% of the depth.
        float band = Smooth(0.55f, 0.75f, caustic) * (1 - Smooth(0.0f, 0.55f, p.y / H));
        return Mix(base, Hex(0x7fe3f0), band * 0.35f);
    });
    for (int i = 0; i < 22; ++i) {
        P2 at{Hash01(900 + i) * W, Hash01(950 + i) * H * 0.9f};
        float r = W * (0.008f + 0.02f * Hash01(990 + i));
        // The ring reaches out to 1.18 r, so a box of 1.3 r holds it without visiting the whole
        // canvas.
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
                // t is 0 at the bottom and 1 at the tip; the strand's half-width narrows from
                // 0.0144 W to 0.0024 W.
                float t = Clamp01((H - p.y) / h);
                float cx = x0 + std::sin(t * 5 + static_cast<float>(i)) * W * 0.02f;
                // Above the tip t stays clamped at 1, so the strand would go on straight up; a
                // large distance cuts it off.
                return (p.y < H - h) ? 1e3f : std::fabs(p.x - cx) - W * 0.012f * (1.2f - t);
            },
            [&](P2, float) { return Hex(0x0b3b2c, 0.9f); });
    }
    // Painted after the weed so that the sea bed covers its roots.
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
    // Each pixel is tested only against the tree of its own cell. That works because half never
    // exceeds spacing * 0.5, so no tree reaches into its neighbour's cell.
    auto pines = [&](float baseY, float height, float spacing, std::uint32_t seed, Rgba colour) {
        c.Fill(
            [&](P2 p) {
                float cell = std::floor(p.x / spacing);
                float cx = (cell + 0.5f) * spacing;
                float h = height * (0.7f + 0.5f * Hash01(seed + static_cast<std::uint32_t>(cell + 50)));
                float top = baseY - h;
                if (p.y < top) return top - p.y;
                float t = Clamp01((p.y - top) / h);
                // A sawtooth: the width grows through each tier and then snaps back. At t = 1/3
                // the half-width drops from about 0.28 to 0.17 of the spacing.
                float tier = std::fmod(t * 3.0f, 1.0f);  // three tiers of branches
                float half = spacing * 0.5f * (0.35f + 0.65f * t) * (0.6f + 0.4f * tier);
                return std::fabs(p.x - cx) - half;
            },
            [&](P2, float) { return colour; });
        // Solid ground from baseY down, hiding the columns that the tree shape continues into
        // below its base.
        c.FillSolid([&](P2 p) { return baseY - p.y; }, colour);
    };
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
        // The second noise has its own seed and offset, so cyan patches do not follow the pink
        // ones.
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
            // Brightness is 1 at a point towards the upper left and falls with distance from it,
            // to about 0.46 at the opposite rim.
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
            // Turns the pixel into the ring's own axes, where the tilted ellipse lies level.
            P2 q{d.x * ringCos - d.y * ringSin, d.x * ringSin + d.y * ringCos};
            float e = Length({q.x / (pr * 1.9f), q.y / (pr * 0.45f)});
            // e is 1 on the ellipse. Scaling by the short half-axis gives pixels there, a
            // half-width of 0.05 pr; towards the long ends the same band widens to about 0.21 pr.
            float ring = std::fabs(e - 1) * pr * 0.45f - pr * 0.05f;
            // The planet is already painted, so the ring's far half must be dropped where it
            // crosses the disc.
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
    auto peaks = [&](float baseY, float amp, float freq, float phase, Rgba rock, bool caps) {
        auto height = [&](float x) {
            float u = x / W * freq + phase;
            // A fraction of 0.5 gives tri = 0, a peak; a whole u gives 1, a valley at baseY.
            // Adding 100 keeps the argument of fmod positive.
            float tri = std::fabs(std::fmod(u + 100.0f, 1.0f) - 0.5f) * 2;  // 0 at peaks
            return baseY - amp * (1 - tri) * (0.7f + 0.3f * Noise(u * 2, 0, 2100));
        };
        // Sampled once because the shading reads neighbouring columns for every pixel, and each
        // height costs a Noise call.
        std::vector<float> line = Columns(c, height);
        c.Fill([&](P2 p) { return ColumnAt(line, p.x) - p.y; },
               [&](P2 p, float) {
                   // Snow on the upper slopes, its edge ragged; a lit face on the left.
                   float snowLine = baseY - amp * (0.55f + 0.12f * Noise(p.x / W * 14, 3, 2150));
                   float light = ColumnAt(line, p.x - 1) > ColumnAt(line, p.x + 1) ? 0.0f : 0.12f;
                   Rgba ground = Lighter(rock, light);
                   // The snow edge lies 0.55 to 0.67 of amp above baseY, while peaks rise at least
                   // 0.7, so even the lowest peak has a cap.
                   if (caps && p.y < snowLine)
                       return Mix(Hex(0xf4f8ff), Hex(0xc9d8f0), light > 0 ? 0.0f : 0.6f);
                   return ground;
               });
    };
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
        // Dividing both coordinates by W keeps the stripes at 45 degrees whatever the canvas's
        // proportions.
        float stripes = 0.5f + 0.5f * std::sin((p.x + p.y) / W * 18.0f);
        return Mix(base, Hex(0x4654a8), stripes * 0.08f);
    });
    for (int i = 0; i < 10; ++i)
        c.Glow({Hash01(2400 + i) * W, Hash01(2500 + i) * H}, W * (0.08f + 0.1f * Hash01(2600 + i)),
               Rgba{0.6f, 0.7f, 1, 0.08f});
    Vignette(c);
}

}  // namespace desktop::art
