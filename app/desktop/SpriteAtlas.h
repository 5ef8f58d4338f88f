#pragma once

// Every sprite of the game painted at its reference size, keyed by sprite id, and the baking
// of a sprite at the exact size, colour and look it is drawn with. Painting every sprite takes
// long (the backgrounds most), so a lazy atlas paints each one when it is first needed and the
// rest when the host has time: a first frame waits only for what it shows.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/content/Pixels.h"
#include "app/content/SpriteArt.h"

namespace desktop {

struct AtlasEntry {
    const SpriteDef* def = nullptr;
    int width = 0, height = 0;
};

// A sprite ready to upload: pixels of (width + 2 margin) x (height + 2 margin).
struct BakedPixels {
    Bitmap pixels;
    int margin = 0;
};

class SpriteAtlas {
public:
    // Paints every sprite now (on a few threads).
    static SpriteAtlas Build();
    // Paints nothing yet: each sprite on its first use, or through PaintPending.
    static SpriteAtlas Lazy();
    // Moved only while no other thread paints or reads it.
    SpriteAtlas(SpriteAtlas&& other) noexcept;
    SpriteAtlas& operator=(SpriteAtlas&&) = delete;

    // The entry of a sprite id (any spelling that normalises to a known id), or null.
    const AtlasEntry* Find(std::string_view id) const;
    std::size_t Count() const { return slots_.size(); }
    // The sprite's reference pixels, painted first if they were not yet (safe from any thread).
    const Bitmap& Pixels(std::string_view id) const;

    // Paints up to `count` sprites that are not painted yet, largest first; returns how many
    // are left. Safe beside drawing on other threads: a sprite is painted once.
    std::size_t PaintPending(std::size_t count) const;
    // Paints the sprites not painted yet, largest first, a band of rows at a time, for about
    // budgetMicros (at least one band): a host without threads paints them between frames and
    // no frame waits for a whole background. Returns how many are left. One thread at a time;
    // drawing may ask for any sprite meanwhile (a sprite begun in bands is finished then).
    std::size_t PaintSlices(std::int64_t budgetMicros) const;
    std::size_t Pending() const { return slots_.size() - painted_.load(); }

    // The sprite at w x h pixels: frames are painted afresh at that size, pictures are scaled
    // from the atlas (down only: never past their painted size on either side, the renderer
    // stretches them further), tinted and given their untinted overlay. unitPx is pixels per reference
    // canvas unit (frame borders and corners are measured in those). An unknown id gives the
    // rounded frame in the tint.
    BakedPixels Bake(std::string_view id, int w, int h, Rgba tint, float unitPx, int variant = 0) const;

private:
    struct Slot {
        AtlasEntry entry;
        std::mutex mutex;  // held while painting
        std::atomic<bool> done{false};
        Bitmap pixels;
        std::unique_ptr<Canvas> partial;  // the bands painted so far (PaintSlices)
        int rows = 0;                     // how many rows of it
    };
    SpriteAtlas();
    const Bitmap& Painted(Slot& slot) const;
    // Paints the slot's next `rows` rows (the rest when rows < 0); the slot's mutex is held.
    void PaintRows(Slot& slot, int rows) const;

    std::vector<std::unique_ptr<Slot>> slots_;  // largest first
    std::unordered_map<std::string, Slot*> byId_;
    mutable std::atomic<std::size_t> painted_{0};
    mutable std::atomic<std::size_t> nextPending_{0};
    mutable std::size_t nextSlice_ = 0;
};

}  // namespace desktop
