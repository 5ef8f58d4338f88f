/*
 * Paints all sprites at their reference size, packs them into one bitmap, and later turns an id
 * and a size into finished pixels. Build fills pixels_ and entries_ together, and Find and Bake
 * only read them afterwards. Bake repaints frames from their definition at the requested size,
 * while pictures are resampled from their rectangle in the atlas.
 */
#include "app/desktop/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace desktop {

namespace {

Bitmap PaintReference(const SpriteDef& def) {
    SpriteParams params;
    params.width = def.refWidth;
    params.height = def.refHeight;
    // The margin stays 0 here, so a frame's atlas copy has no room for its outer shadow or glow.
    params.unitPx = 0.5f;
    return PaintSprite(def, params).ToBitmap();
}

}  // namespace

SpriteAtlas SpriteAtlas::Build() {
    auto defs = SpriteDefs();
    std::vector<Bitmap> painted(defs.size());
    // The backgrounds take most of the time; a few threads paint the sprites side by side.
    // Largest first, so no thread is left with a big one at the end.
    std::vector<std::size_t> byArea(defs.size());
    for (std::size_t i = 0; i < byArea.size(); ++i) byArea[i] = i;
    std::stable_sort(byArea.begin(), byArea.end(), [&](std::size_t a, std::size_t b) {
        return defs[a].refWidth * defs[a].refHeight > defs[b].refWidth * defs[b].refHeight;
    });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread, and each thread writes a different
        // element of a vector that is never resized, so no lock is needed.
        for (std::size_t k = next++; k < defs.size(); k = next++)
            painted[byArea[k]] = PaintReference(defs[byArea[k]]);
    };
    // hardware_concurrency may return 0, hence the lower bound. The calling thread works too, so 6
    // means five pool threads.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    // Shelf packing, tallest first, into a fixed width.
    constexpr int kWidth = 1024;
    std::vector<std::size_t> order(defs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return painted[a].height > painted[b].height; });
    SpriteAtlas atlas;
    std::vector<AtlasEntry> places(defs.size());
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        const Bitmap& b = painted[i];
        // With x at 601, a sprite 424 wide would end at 1025, so it opens a new shelf. No sprite
        // may be wider than kWidth.
        if (x + b.width > kWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {&defs[i], x, y, b.width, b.height};
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    // y is the top of the last shelf, so that shelf's height is still to be added.
    atlas.pixels_ = Bitmap(kWidth, y + shelf);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const Bitmap& b = painted[i];
        const AtlasEntry& e = places[i];
        for (int row = 0; row < b.height; ++row)
            std::copy_n(&b.pixels[static_cast<std::size_t>(row) * b.width], b.width,
                        &atlas.pixels_.pixels[static_cast<std::size_t>(e.y + row) * kWidth + e.x]);
        // The id is stored as written but Find normalises its argument, so table ids must already
        // be normalised.
        atlas.entries_.emplace(std::string(defs[i].id), e);
    }
    return atlas;
}

const AtlasEntry* SpriteAtlas::Find(std::string_view id) const {
    auto it = entries_.find(NormaliseSpriteId(id));
    return it == entries_.end() ? nullptr : &it->second;
}

BakedPixels SpriteAtlas::Bake(std::string_view id, int w, int h, Rgba tint, float unitPx, int variant) const {
    w = std::max(1, w);
    h = std::max(1, h);
    const AtlasEntry* entry = Find(id);
    // Unknown ids fall back to "rounded", which must stay in the table because entry is
    // dereferenced next.
    if (!entry) entry = Find("rounded");
    const SpriteDef& def = *entry->def;
    BakedPixels out;
    if (def.kind == SpriteKind::Frame) {
        SpriteParams params;
        params.width = w;
        params.height = h;
        // Rounded up so a partial pixel still fits: 3 units at 1.5 pixels each give 5.
        params.margin = static_cast<int>(std::ceil(def.marginUnits * unitPx));
        params.tint = tint;
        params.unitPx = unitPx;
        params.variant = variant;
        out.pixels = PaintSprite(def, params).ToBitmap();
        out.margin = params.margin;
        return out;
    }
    Rgba multiply = def.tinted ? tint : Rgba{1, 1, 1, tint.a};
    out.pixels = Resample(pixels_, entry->x, entry->y, entry->width, entry->height, w, h, multiply);
    if (!def.overlay.empty()) {
        if (const AtlasEntry* overlay = Find(def.overlay)) {
            Bitmap top = Resample(pixels_, overlay->x, overlay->y, overlay->width, overlay->height, w, h,
                                  Rgba{1, 1, 1, tint.a});
            Composite(out.pixels, top);
        }
    }
    return out;
}

}  // namespace desktop
