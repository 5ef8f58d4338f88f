#pragma once

// Pixel painting for the procedural art: signed-distance shapes with anti-aliased edges on a
// float canvas, and the 8-bit images the renderer uploads. Plain C++; no SDL here.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace desktop {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Rgba&) const = default;
};

constexpr Rgba Hex(std::uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba Lighter(Rgba c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}
inline Rgba Darker(Rgba c, float t) {
    return Mix(c, Rgba{0, 0, 0, c.a}, t);
}
inline Rgba Multiply(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Towards grey by t (0 keeps the colour).
Rgba Desaturate(Rgba c, float t);
float Luminance(Rgba c);

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct P2 {
    float x = 0, y = 0;
    constexpr P2 operator+(P2 o) const { return {x + o.x, y + o.y}; }
    constexpr P2 operator-(P2 o) const { return {x - o.x, y - o.y}; }
    constexpr P2 operator*(float s) const { return {x * s, y * s}; }
};
inline float Length(P2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
inline float Dot(P2 a, P2 b) {
    return a.x * b.x + a.y * b.y;
}
inline P2 Rotate(P2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Signed distances in pixels: negative inside.
inline float SdCircle(P2 p, P2 centre, float radius) {
    return Length(p - centre) - radius;
}
float SdRoundBox(P2 p, P2 centre, P2 halfSize, float radius);
float SdSegment(P2 p, P2 a, P2 b, float radius);  // a capsule
inline float SdRing(P2 p, P2 centre, float radius, float halfWidth) {
    return std::fabs(Length(p - centre) - radius) - halfWidth;
}
// A regular star with `points` tips, outer and inner radius.
float SdStar(P2 p, P2 centre, float outer, float inner, int points, float rotation = 0);

// Value noise in 0..1 and its fractal sum; deterministic for a seed.
float Noise(float x, float y, std::uint32_t seed);
float Fbm(float x, float y, std::uint32_t seed, int octaves = 4);
// A hash in 0..1 for an integer.
float Hash01(std::uint32_t n);

// 8-bit straight-alpha pixels as 0xAARRGGBB words, the layout of SDL's ARGB8888.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Opaque() const;
};

inline std::uint8_t AlphaOf(std::uint32_t argb) {
    return static_cast<std::uint8_t>(argb >> 24);
}
Rgba Unpack(std::uint32_t argb);
std::uint32_t Pack(Rgba c);

// A float canvas in premultiplied RGBA that shapes are painted onto, back to front.
class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // From now on only rows [begin, end) are painted (all of them at first) by the shapes
    // below, Blend itself excepted: a picture painted band by band, its painter run once per
    // band, comes out as it does painted whole, a band at a time.
    void LimitRows(int begin, int end) {
        rowBegin_ = std::clamp(begin, 0, height_);
        rowEnd_ = std::clamp(end, rowBegin_, height_);
    }

    // Paints colour over the pixel with the given coverage (0..1).
    void Blend(int x, int y, Rgba colour, float coverage) {
        float a = colour.a * coverage;
        if (a <= 0) return;
        float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        float k = 1 - a;
        p[0] = colour.r * a + p[0] * k;
        p[1] = colour.g * a + p[1] * k;
        p[2] = colour.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }

    // Fills the shape given by sdf (pixel centre -> signed distance) with shade (pixel centre
    // and distance -> colour), within the box [x0, x1) x [y0, y1) (clipped to the canvas).
    template <class Sdf, class Shade>
    void Fill(float x0, float y0, float x1, float y1, Sdf sdf, Shade shade) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        int iy0 = std::max(rowBegin_, static_cast<int>(std::floor(y0)));
        int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
        int iy1 = std::min(rowEnd_, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float d = sdf(p);
                float coverage = Clamp01(0.5f - d);
                if (coverage <= 0) continue;
                Blend(x, y, shade(p, d), coverage);
            }
    }
    template <class Sdf, class Shade>
    void Fill(Sdf sdf, Shade shade) {
        Fill(0, 0, static_cast<float>(width_), static_cast<float>(height_), sdf, shade);
    }
    template <class Sdf>
    void FillSolid(Sdf sdf, Rgba colour) {
        Fill(sdf, [colour](P2, float) { return colour; });
    }
    // Every pixel through shade (pixel centre -> colour), painted over what is there.
    template <class Shade>
    void Wash(Shade shade) {
        for (int y = rowBegin_; y < rowEnd_; ++y)
            for (int x = 0; x < width_; ++x)
                Blend(x, y, shade(P2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1.0f);
    }
    // Like Fill, but only over the pixels within band of a rounded box's outline: borders,
    // rims and halos of large frames cost their perimeter, not their area.
    template <class Sdf, class Shade>
    void FillNearBox(P2 centre, P2 half, float radius, float band, Sdf sdf, Shade shade) {
        float straight = half.y - radius - band;
        float left = centre.x - half.x, right = centre.x + half.x;
        int iy0 = std::max(rowBegin_, static_cast<int>(std::floor(centre.y - half.y - band)));
        int iy1 = std::min(rowEnd_, static_cast<int>(std::ceil(centre.y + half.y + band)));
        for (int y = iy0; y < iy1; ++y) {
            float py = static_cast<float>(y) + 0.5f;
            if (std::fabs(py - centre.y) < straight) {
                Row(y, left - band, left + band, sdf, shade);
                Row(y, right - band, right + band, sdf, shade);
            } else {
                Row(y, left - band, right + band, sdf, shade);
            }
        }
    }

    // A soft round spot (a glow, a bokeh light): full at the centre, fading out to radius.
    void Glow(P2 centre, float radius, Rgba colour);

    Bitmap ToBitmap() const;

private:
    template <class Sdf, class Shade>
    void Row(int y, float x0, float x1, Sdf& sdf, Shade& shade) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
        for (int x = ix0; x < ix1; ++x) {
            P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = sdf(p);
            float coverage = Clamp01(0.5f - d);
            if (coverage > 0) Blend(x, y, shade(p, d), coverage);
        }
    }

    int width_;
    int height_;
    int rowBegin_ = 0;
    int rowEnd_;
    std::vector<float> pixels_;
};

// Scales a part of a bitmap to w x h with an area-weighted filter in premultiplied space, then
// multiplies it by tint.
Bitmap Resample(const Bitmap& source, int sx, int sy, int sw, int sh, int w, int h, Rgba tint = {1, 1, 1, 1});
// Paints `top` over `base` (same size).
void Composite(Bitmap& base, const Bitmap& top);

}  // namespace desktop
