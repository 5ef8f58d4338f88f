// The tutorial's guide: the hand pointing down, its fingertip at the bottom centre of the sprite.

#include <algorithm>

#include "app/content/art/ArtKit.h"
#include "app/content/art/Painters.h"

namespace desktop::art {

void PaintHand(Canvas& c, const SpriteParams& sp) {
    Frame f = BoxOf(sp);
    auto at = [&](float u, float v) { return P2{f.x0 + u * f.w, f.y0 + v * f.h}; };
    const float w = f.w;
    const P2 tip = at(0.5f, 0.9f), knuckle = at(0.5f, 0.42f);
    const P2 fist = at(0.56f, 0.26f), fistHalf{w * 0.27f, f.h * 0.19f};
    const P2 thumbA = at(0.36f, 0.3f), thumbB = at(0.17f, 0.5f);
    auto shape = [&](P2 p) {
        float finger = SdSegment(p, tip, knuckle, w * 0.105f);
        float palm = SdRoundBox(p, fist, fistHalf, w * 0.12f);
        float thumb = SdSegment(p, thumbA, thumbB, w * 0.085f);
        return std::min({finger, palm, thumb});
    };
    // A dark rim so the hand reads on every background, then the skin, lit from the upper left.
    c.Fill([&](P2 p) { return shape(p) - w * 0.05f; }, [&](P2, float) { return Hex(0x2a1a10, 0.9f); });
    c.Fill(shape, [&](P2 p, float d) {
        float t = Clamp01((p.x - f.x0) / f.w);
        Rgba skin = Mix(Hex(0xffe2c4), Hex(0xe8a77a), t);
        return Mix(skin, Hex(0xc98158), Clamp01(1 + d / (w * 0.05f)) * 0.4f);
    });
    // The curled fingers' creases across the fist.
    for (float v : {0.14f, 0.22f, 0.3f})
        FillSegment(c, at(0.5f, v), at(0.78f, v), w * 0.012f, [&](P2, float) { return Hex(0x9c5f3c, 0.8f); });
    // The fingernail.
    c.Fill(
        [&](P2 p) {
            return SdRoundBox(p, at(0.5f, 0.84f), {w * 0.055f, f.h * 0.04f}, w * 0.04f);
        },
        [&](P2, float) { return Hex(0xfff4ea, 0.9f); });
}

}  // namespace desktop::art
