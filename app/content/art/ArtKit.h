#pragma once

// What the painters of every family share: the sprite's box, the light, tube shading, capsules
// and soft shadows.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/content/SpriteArt.h"

namespace desktop::art {

constexpr float kPi = std::numbers::pi_v<float>;

struct Frame {
    float x0, y0, w, h;
    P2 Centre() const { return {x0 + w * 0.5f, y0 + h * 0.5f}; }
    P2 Half() const { return {w * 0.5f, h * 0.5f}; }
    float Min() const { return std::min(w, h); }
};

inline Frame BoxOf(const SpriteParams& p) {
    return {p.X0(), p.Y0(), p.W(), p.H()};
}

// Light comes from the upper left, as on every sprite of the game.
constexpr float kLx = -0.45f, kLy = -0.62f, kLz = 0.64f;

// Shading of a rounded tube or rim from its distance field: 0 at the edge, 1 deep inside.
inline float TubeLight(float d, float halfWidth, P2 gradient) {
    float inner = Clamp01(-d / std::max(halfWidth, 0.5f));
    float s = 1 - inner;
    float nz = std::sqrt(std::max(0.0f, 1 - s * s));
    float nx = gradient.x * s, ny = gradient.y * s;
    float diffuse = std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
    return diffuse;
}

// The outward direction of a distance field at p (where it is d), from forward differences.
template <class Sdf>
P2 Gradient(Sdf sdf, P2 p, float d) {
    float gx = sdf({p.x + 0.75f, p.y}) - d;
    float gy = sdf({p.x, p.y + 0.75f}) - d;
    float len = std::sqrt(gx * gx + gy * gy);
    return len > 1e-6f ? P2{gx / len, gy / len} : P2{0, 0};
}

// Paints a capsule, visiting only the pixels near it.
template <class Shade>
void FillSegment(Canvas& c, P2 a, P2 b, float radius, Shade shade) {
    float pad = radius + 1;
    c.Fill(
        std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
        std::max(a.y, b.y) + pad, [&](P2 p) { return SdSegment(p, a, b, radius); }, shade);
}

// A soft shadow around a rounded box: a halo along its outline, fading out both ways (what
// lies deep under the box is covered by it).
inline void DropShadow(Canvas& c, P2 centre, P2 half, float radius, float blur, float alpha) {
    c.FillNearBox(
        centre, half, radius, blur + 1,
        [&](P2 p) { return std::fabs(SdRoundBox(p, centre, half, radius)) - blur; },
        [&](P2 p, float) {
            float d = SdRoundBox(p, centre, half, radius);
            float t = (1 - Smooth(-blur * 0.3f, blur, d)) * Smooth(-blur, -blur * 0.3f, d);
            return Rgba{0.02f, 0.02f, 0.08f, alpha * t};
        });
}

}  // namespace desktop::art
