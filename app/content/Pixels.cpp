/*
 * Builds and reshapes images from colour arithmetic, distance functions and repeatable noise. A
 * canvas accumulates premultiplied float RGBA, and ToBitmap turns that into packed 8-bit ARGB with
 * straight alpha. Resampling unpacks such a bitmap, premultiplies it again, filters it and divides
 * the alpha back out before packing. The only shared state is a set of noise tables that is built
 * on first use and then just read.
 */
#include "app/content/Pixels.h"

#include <numbers>

namespace desktop {

// The weights add up to 1, so a grey keeps its own value. Alpha plays no part.
float Luminance(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Rgba Desaturate(Rgba c, float t) {
    float l = Luminance(c);
    return Mix(c, Rgba{l, l, l, c.a}, t);
}

float SdRoundBox(P2 p, P2 centre, P2 halfSize, float radius) {
    // A radius larger than the shorter half side would turn the box inside out, so it is capped.
    // With half size 10 x 4 and radius 6 the radius becomes 4; a point 12 right of the centre then
    // gives qx = 6, qy = 0 and a distance of 6 - 4 = 2, while the centre gives -4.
    radius = std::min({radius, halfSize.x, halfSize.y});
    float qx = std::fabs(p.x - centre.x) - halfSize.x + radius;
    float qy = std::fabs(p.y - centre.y) - halfSize.y + radius;
    float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(P2 p, P2 a, P2 b, float radius) {
    P2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // h is the nearest place along the segment, 0 at a and 1 at b. When both ends coincide it
    // stays 0, which avoids dividing by zero and leaves a circle around a.
    float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h) - radius;
}

float SdStar(P2 p, P2 centre, float outer, float inner, int points, float rotation) {
    // Folded into half of one point's sector: the distance to that one edge, signed by its side.
    P2 q = Rotate(p - centre, -rotation);
    float sector = 2 * std::numbers::pi_v<float> / static_cast<float>(points);
    float a = std::atan2(q.x, -q.y);  // from the top, clockwise
    // fmod keeps the sign of its argument, so the angle is first made positive. The added 8 pi is
    // four full turns, a whole number of sectors for a whole point count, and so does not shift
    // the result. With five points a sector is 72 degrees, and 50 degrees is mirrored to 22 by the
    // next line.
    a = std::fmod(a + 8 * std::numbers::pi_v<float>, sector);
    if (a > sector * 0.5f) a = sector - a;
    float r = Length(q);
    P2 local{r * std::sin(a), r * std::cos(a)};
    P2 tip{0, outer}, notch{inner * std::sin(sector * 0.5f), inner * std::cos(sector * 0.5f)};
    float d = SdSegment(local, tip, notch, 0);
    P2 e = notch - tip, w = local - tip;
    bool inside = e.x * w.y - e.y * w.x > 0 && r < outer;
    return inside ? -d : d;
}

float Hash01(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
    // An input of 0 passes through the mixing unchanged and gives 0.
    return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

namespace {

// Lattice values from tables made once: a permutation and 256 values, as in Perlin's noise.
struct LatticeTables {
    std::uint8_t perm[512];
    float value[256];
    LatticeTables() {
        for (int i = 0; i < 256; ++i) {
            perm[i] = static_cast<std::uint8_t>(i);
            value[i] = Hash01(static_cast<std::uint32_t>(i) * 2654435761U);
        }
        for (int i = 255; i > 0; --i) {  // a fixed shuffle
            // Hash01 can return exactly 1, which would make j equal to i + 1; the remainder wraps
            // that to 0 and keeps the swap among the entries already filled.
            int j =
                static_cast<int>(Hash01(static_cast<std::uint32_t>(i) + 977U) * static_cast<float>(i + 1)) %
                (i + 1);
            std::swap(perm[i], perm[j]);
        }
        // The second copy lets Lattice add ys to a permuted value without wrapping: the sum
        // reaches at most 255 + 255 = 510.
        for (int i = 0; i < 256; ++i) perm[256 + i] = perm[i];
    }
};

const LatticeTables& Tables() {
    static const LatticeTables tables;
    return tables;
}

float Lattice(const LatticeTables& t, int x, int y, std::uint32_t seed) {
    // The mask repeats the pattern every 256 cells and also maps negative cells into the table, -1
    // becoming 255. The seed merely slides the lattice, and since only its low eight bits survive
    // the mask, seeds 256 apart look the same.
    int xs = (x + static_cast<int>(seed * 57U)) & 255;
    int ys = (y + static_cast<int>(seed * 131U)) & 255;
    return t.value[t.perm[t.perm[xs] + ys]];
}

}  // namespace

float Noise(float x, float y, std::uint32_t seed) {
    // floor rather than a plain cast keeps fx and fy within the cell for negative coordinates,
    // where a cast would round towards zero and mirror the pattern around the axes.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // The easing has zero slope at both ends, so cell borders show no crease; 0.25 becomes about
    // 0.156 and 0.5 stays 0.5.
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const LatticeTables& t = Tables();
    float a = Lattice(t, ix, iy, seed), b = Lattice(t, ix + 1, iy, seed);
    float c = Lattice(t, ix, iy + 1, seed), d = Lattice(t, ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + static_cast<std::uint32_t>(i) * 131U) * amplitude;
        norm += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the result in the range of a single Noise call,
    // whatever the octave count: three octaves add up to 0.875. At least one octave is needed, or
    // norm stays 0.
    return sum / norm;
}

bool Bitmap::Opaque() const {
    // A bitmap without pixels counts as opaque.
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return AlphaOf(p) == 255; });
}

Rgba Unpack(std::uint32_t argb) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((argb >> 16) & 0xff) * k, static_cast<float>((argb >> 8) & 0xff) * k,
            static_cast<float>(argb & 0xff) * k, static_cast<float>(argb >> 24) * k};
}

namespace {
std::uint32_t Byte(float v) {
    // Adding 0.5 rounds to the nearest step instead of down, so a byte that went through Unpack
    // comes back unchanged.
    return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

std::uint32_t Pack(Rgba c) {
    return Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

// Sizes below 1 are raised to 1. The later initialisers read width_ and height_ rather than the
// parameters, so those two members must stay declared before rowEnd_ and pixels_.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rowEnd_(height_),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

void Canvas::Glow(P2 centre, float radius, Rgba colour) {
    if (radius <= 0) return;
    Fill(
        centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
        [&](P2 p) { return SdCircle(p, centre, radius); },
        [&](P2 p, float) {
            // Opacity falls with the square of the closeness to the centre: halfway out a quarter
            // of the colour's alpha is left.
            float t = 1 - Length(p - centre) / radius;
            return colour.WithAlpha(colour.a * t * t);
        });
}

Bitmap Canvas::ToBitmap() const {
    Bitmap out(width_, height_);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const float* p = &pixels_[i * 4];
        float a = p[3];
        // Alpha this small would round to byte 0 anyway, and skipping it avoids dividing by almost
        // nothing.
        if (a <= 1.0f / 512.0f) continue;
        out.pixels[i] = Pack({p[0] / a, p[1] / a, p[2] / a, a});
    }
    return out;
}

namespace {

// Weights of a one-dimensional area filter from n source samples onto m targets.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> FilterTaps(int n, int m) {
    std::vector<Tap> taps(static_cast<std::size_t>(m));
    float scale = static_cast<float>(n) / static_cast<float>(m);
    // When shrinking, the triangle widens with the scale so that no source sample is passed over;
    // when growing it stays 1 wide, which amounts to linear interpolation. For 4 samples onto 2,
    // the first target has its centre at 1 and raw weights 0.75, 0.75, 0.25 and 0.
    float support = std::max(1.0f, scale);  // half-width of the triangle, in source pixels
    for (int i = 0; i < m; ++i) {
        float centre = (static_cast<float>(i) + 0.5f) * scale;
        int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        int hi = std::min(n - 1, static_cast<int>(std::ceil(centre + support)));
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = lo;
        float sum = 0;
        for (int s = lo; s <= hi; ++s) {
            float w = std::max(0.0f, 1 - std::fabs(static_cast<float>(s) + 0.5f - centre) / support);
            tap.weights.push_back(w);
            sum += w;
        }
        if (sum <= 0) {
            tap.weights.assign(1, 1.0f);
            tap.first = std::clamp(static_cast<int>(centre), 0, n - 1);
        } else {
            // Triangles cut off at the image border would otherwise add up to less than the others
            // and darken the edge.
            for (float& w : tap.weights) w /= sum;
        }
    }
    return taps;
}

}  // namespace

namespace {

// The sw x sh region at (sx, sy) as premultiplied RGBA floats, row by row.
std::vector<float> Premultiplied(const Bitmap& source, int sx, int sy, int sw, int sh) {
    std::vector<float> pre(static_cast<std::size_t>(sw) * sh * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            Rgba c = Unpack(source.At(sx + x, sy + y));
            float* p = &pre[(static_cast<std::size_t>(y) * sw + x) * 4];
            // Weighting colour by alpha keeps the hidden colour of transparent pixels from
            // bleeding into their neighbours when they are averaged.
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
    return pre;
}

// Enlarging: bilinear between the four nearest source pixels, in premultiplied space.
Bitmap Enlarge(const Bitmap& source, int sx, int sy, int sw, int sh, int w, int h, Rgba tint) {
    Bitmap out(w, h);
    struct Step {
        int i0, i1;
        float t;
    };
    auto steps = [](int n, int m) {
        std::vector<Step> s(static_cast<std::size_t>(m));
        float scale = static_cast<float>(n) / static_cast<float>(m);
        for (int i = 0; i < m; ++i) {
            // Pixel centres are matched, hence the two halves, and the clamp repeats the border
            // pixel. Two samples onto four give the positions 0, 0.25, 0.75 and 1.
            float at =
                std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(n - 1));
            int i0 = static_cast<int>(at);
            s[static_cast<std::size_t>(i)] = {i0, std::min(i0 + 1, n - 1), at - static_cast<float>(i0)};
        }
        return s;
    };
    std::vector<Step> xs = steps(sw, w), ys = steps(sh, h);
    std::vector<float> pre = Premultiplied(source, sx, sy, sw, sh);
    std::vector<float> row0(static_cast<std::size_t>(w) * 4), row1(static_cast<std::size_t>(w) * 4);
    auto spread = [&](int y, std::vector<float>& row) {
        const float* src = &pre[static_cast<std::size_t>(y) * sw * 4];
        for (int x = 0; x < w; ++x) {
            const Step& s = xs[static_cast<std::size_t>(x)];
            const float* a = src + s.i0 * 4;
            const float* b = src + s.i1 * 4;
            for (int c = 0; c < 4; ++c) row[static_cast<std::size_t>(x) * 4 + c] = a[c] + (b[c] - a[c]) * s.t;
        }
    };
    int have0 = -1, have1 = -1;
    for (int y = 0; y < h; ++y) {
        const Step& s = ys[static_cast<std::size_t>(y)];
        if (have0 != s.i0) {
            // Source rows are needed in ascending order, so the former lower row often becomes the
            // upper one. Swapping reuses it instead of spreading it again, and the stale row left
            // in row1 is replaced by the check that follows.
            if (have1 == s.i0) {
                std::swap(row0, row1);
                std::swap(have0, have1);
            } else {
                spread(s.i0, row0);
                have0 = s.i0;
            }
        }
        if (have1 != s.i1) {
            spread(s.i1, row1);
            have1 = s.i1;
        }
        std::uint32_t* out_row = &out.pixels[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const float* a = &row0[static_cast<std::size_t>(x) * 4];
            const float* b = &row1[static_cast<std::size_t>(x) * 4];
            float alpha = a[3] + (b[3] - a[3]) * s.t;
            if (alpha <= 1.0f / 512.0f) continue;
            float k = 1.0f / alpha;
            out_row[x] =
                Pack({(a[0] + (b[0] - a[0]) * s.t) * k * tint.r, (a[1] + (b[1] - a[1]) * s.t) * k * tint.g,
                      (a[2] + (b[2] - a[2]) * s.t) * k * tint.b, alpha * tint.a});
        }
    }
    return out;
}

}  // namespace

Bitmap Resample(const Bitmap& source, int sx, int sy, int sw, int sh, int w, int h, Rgba tint) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (sw <= 0 || sh <= 0 || source.pixels.empty()) return Bitmap(w, h);
    // Both axes must keep or gain size for this shortcut. A 100 x 100 region made 200 x 50 takes
    // the filtered path below, which handles growing and shrinking axes alike.
    if (w >= sw && h >= sh) return Enlarge(source, sx, sy, sw, sh, w, h, tint);
    Bitmap out(w, h);
    // Premultiplied source rows, filtered horizontally, then vertically.
    std::vector<float> pre = Premultiplied(source, sx, sy, sw, sh);
    std::vector<Tap> tx = FilterTaps(sw, w), ty = FilterTaps(sh, h);
    // Already w wide but still sh high: the vertical pass reads across several source rows, so the
    // horizontal pass has to finish first.
    std::vector<float> rows(static_cast<std::size_t>(w) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < w; ++x) {
            const Tap& tap = tx[static_cast<std::size_t>(x)];
            float* o = &rows[(static_cast<std::size_t>(y) * w + x) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p =
                    &pre[(static_cast<std::size_t>(y) * sw + tap.first + static_cast<int>(k)) * 4];
                for (int c = 0; c < 4; ++c) o[c] += p[c] * tap.weights[k];
            }
        }
    for (int y = 0; y < h; ++y) {
        const Tap& tap = ty[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p =
                    &rows[(static_cast<std::size_t>(tap.first + static_cast<int>(k)) * w + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * tap.weights[k];
            }
            float a = acc[3];
            if (a <= 1.0f / 512.0f) continue;
            // Tint multiplies the straight colour, after the division by alpha, and Pack clamps
            // whatever exceeds 1.
            out.pixels[static_cast<std::size_t>(y) * w + x] =
                Pack({acc[0] / a * tint.r, acc[1] / a * tint.g, acc[2] / a * tint.b, a * tint.a});
        }
    }
    return out;
}

void Composite(Bitmap& base, const Bitmap& top) {
    // Bitmaps of different sizes leave the base untouched.
    if (base.width != top.width || base.height != top.height) return;
    for (std::size_t i = 0; i < base.pixels.size(); ++i) {
        Rgba t = Unpack(top.pixels[i]);
        if (t.a <= 0) continue;
        Rgba b = Unpack(base.pixels[i]);
        float a = t.a + b.a * (1 - t.a);
        if (a <= 0) continue;
        // The usual "over" blend for straight alpha, divided by the combined alpha. Half-opaque
        // white over half-opaque black gives a = 0.75 and a channel of 0.5 / 0.75, about 0.67.
        auto channel = [&](float tc, float bc) { return (tc * t.a + bc * b.a * (1 - t.a)) / a; };
        base.pixels[i] = Pack({channel(t.r, b.r), channel(t.g, b.g), channel(t.b, b.b), a});
    }
}

}  // namespace desktop
