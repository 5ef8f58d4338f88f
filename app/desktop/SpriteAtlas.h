#pragma once

// Every sprite of the game painted once at start-up into one atlas image, keyed by sprite id,
// and the baking of a sprite at the exact size, colour and look it is drawn with.

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/desktop/Pixels.h"
#include "app/desktop/SpriteArt.h"

namespace desktop {

struct AtlasEntry {
    const SpriteDef* def = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
};

// A sprite ready to upload: pixels of (width + 2 margin) x (height + 2 margin).
struct BakedPixels {
    Bitmap pixels;
    int margin = 0;
};

class SpriteAtlas {
public:
    // Paints every sprite at its reference size (on a few threads) and packs them.
    static SpriteAtlas Build();

    const Bitmap& Pixels() const { return pixels_; }
    // The entry of a sprite id (any spelling that normalises to a known id), or null.
    const AtlasEntry* Find(std::string_view id) const;
    std::size_t Count() const { return entries_.size(); }

    // The sprite at w x h pixels: frames are painted afresh at that size, pictures are scaled
    // from the atlas, tinted and given their untinted overlay. unitPx is pixels per reference
    // canvas unit (frame borders and corners are measured in those). An unknown id gives the
    // rounded frame in the tint.
    BakedPixels Bake(std::string_view id, int w, int h, Rgba tint, float unitPx, int variant = 0) const;

private:
    Bitmap pixels_;
    std::unordered_map<std::string, AtlasEntry> entries_;
};

}  // namespace desktop
