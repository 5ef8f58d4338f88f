/*
 * Holds one heap-allocated slot per sprite definition and paints its reference pixels once, on
 * demand or ahead of time. Build paints everything on several threads, while Lazy leaves the work
 * to PaintSlices, PaintPending or the first request through Pixels. These routes can overlap: a
 * slot's mutex admits one painter and its done flag tells the rest that the pixels are ready. Bake
 * turns the result into a sprite of the wanted size and tint, except for frame sprites, which it
 * paints afresh.
 */
#include "app/desktop/SpriteAtlas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace desktop {

SpriteAtlas::SpriteAtlas() {
    auto defs = SpriteDefs();
    for (const SpriteDef& def : defs) {
        auto slot = std::make_unique<Slot>();
        slot->entry = {&def, def.refWidth, def.refHeight};
        slots_.push_back(std::move(slot));
    }
    // Largest first: the backgrounds take most of the time, so no painter is left with a big
    // one at the end, and the host's spare time goes to them first.
    std::stable_sort(slots_.begin(), slots_.end(), [](const auto& a, const auto& b) {
        return a->entry.width * a->entry.height > b->entry.width * b->entry.height;
    });
    // The map keeps raw pointers to the slots, which stay valid when slots_ is sorted or moved
    // because each slot has its own allocation.
    for (const auto& slot : slots_) byId_.emplace(std::string(slot->entry.def->id), slot.get());
}

// Atomics cannot be moved, so their values are read and copied. No other thread may be painting
// from the source meanwhile.
SpriteAtlas::SpriteAtlas(SpriteAtlas&& other) noexcept
    : slots_(std::move(other.slots_)),
      byId_(std::move(other.byId_)),
      painted_(other.painted_.load()),
      nextPending_(other.nextPending_.load()),
      nextSlice_(other.nextSlice_) {}

SpriteAtlas SpriteAtlas::Lazy() {
    return SpriteAtlas();
}

SpriteAtlas SpriteAtlas::Build() {
    SpriteAtlas atlas;
    auto work = [&atlas] { atlas.PaintPending(atlas.slots_.size()); };
    // hardware_concurrency may return 0, hence the lower bound. The calling thread works too: with
    // 4, three are started. All are joined before the atlas they refer to is returned.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return atlas;
}

namespace {

// A band of about this many pixels takes a few milliseconds to paint.
constexpr int kBandPixels = 16384;

// Tint is left at its default here, since Bake applies it to pictures when resampling.
SpriteParams ReferenceParams(const AtlasEntry& entry) {
    SpriteParams params;
    params.width = entry.width;
    params.height = entry.height;
    params.unitPx = 0.5f;
    return params;
}

}  // namespace

// Paints up to the given number of further rows, or all that remain if negative; the caller holds
// slot.mutex. A sliced sprite keeps its canvas in slot.partial and runs the whole paint function
// again for each band, with LimitRows confining it to the new rows. At 512 wide, PaintSlices asks
// for 16384 / 512 = 32 rows a call.
void SpriteAtlas::PaintRows(Slot& slot, int rows) const {
    const SpriteParams params = ReferenceParams(slot.entry);
    if (!slot.partial && rows < 0) {
        slot.pixels = PaintSprite(*slot.entry.def, params).ToBitmap();
    } else {
        if (!slot.partial) slot.partial = std::make_unique<Canvas>(params.width, params.height);
        Canvas& canvas = *slot.partial;
        const int end = rows < 0 ? canvas.Height() : std::min(canvas.Height(), slot.rows + rows);
        canvas.LimitRows(slot.rows, end);
        slot.entry.def->paint(canvas, params);
        slot.rows = end;
        if (end < canvas.Height()) return;
        slot.pixels = canvas.ToBitmap();
        slot.partial.reset();
    }
    // Set only after pixels is complete: the release pairs with the acquire in Painted, which then
    // reads the pixels without the lock.
    slot.done.store(true, std::memory_order_release);
    ++painted_;
}

const Bitmap& SpriteAtlas::Painted(Slot& slot) const {
    if (slot.done.load(std::memory_order_acquire)) return slot.pixels;
    const std::lock_guard<std::mutex> lock(slot.mutex);
    // Checked again under the lock, as another thread may have finished while this one waited. A
    // half-sliced sprite is completed from where it stopped.
    if (!slot.done.load(std::memory_order_acquire)) PaintRows(slot, -1);
    return slot.pixels;
}

// The time is checked after each step, so even a zero budget makes progress. nextSlice_ is a plain
// counter, so only one thread at a time may call this.
std::size_t SpriteAtlas::PaintSlices(std::int64_t budgetMicros) const {
    const auto start = std::chrono::steady_clock::now();
    while (nextSlice_ < slots_.size()) {
        Slot& slot = *slots_[nextSlice_];
        {
            const std::lock_guard<std::mutex> lock(slot.mutex);
            if (!slot.done.load(std::memory_order_acquire))
                PaintRows(slot, std::max(1, kBandPixels / std::max(1, slot.entry.width)));
        }
        if (slot.done.load(std::memory_order_acquire)) ++nextSlice_;
        if (std::chrono::steady_clock::now() - start >= std::chrono::microseconds(budgetMicros)) break;
    }
    return Pending();
}

std::size_t SpriteAtlas::PaintPending(std::size_t count) const {
    for (std::size_t done = 0; done < count;) {
        // The atomic increment hands each index to one thread. A slot already painted by another
        // route still counts towards count.
        const std::size_t k = nextPending_++;
        if (k >= slots_.size()) break;
        Painted(*slots_[k]);
        ++done;
    }
    return Pending();
}

const AtlasEntry* SpriteAtlas::Find(std::string_view id) const {
    auto it = byId_.find(NormaliseSpriteId(id));
    return it == byId_.end() ? nullptr : &it->second->entry;
}

const Bitmap& SpriteAtlas::Pixels(std::string_view id) const {
    auto it = byId_.find(NormaliseSpriteId(id));
    // An unknown id falls back to "rounded", which the definitions must therefore contain.
    if (it == byId_.end()) it = byId_.find("rounded");
    return Painted(*it->second);
}

BakedPixels SpriteAtlas::Bake(std::string_view id, int w, int h, Rgba tint, float unitPx, int variant) const {
    w = std::max(1, w);
    h = std::max(1, h);
    const AtlasEntry* entry = Find(id);
    if (!entry) entry = Find("rounded");
    const SpriteDef& def = *entry->def;
    BakedPixels out;
    if (def.kind == SpriteKind::Frame) {  // painted at the size drawn: no reference pixels needed
        SpriteParams params;
        params.width = w;
        params.height = h;
        // Rounded up so that a fractional margin is not cut short: 3.2 pixels become 4.
        params.margin = static_cast<int>(std::ceil(def.marginUnits * unitPx));
        params.tint = tint;
        params.unitPx = unitPx;
        params.variant = variant;
        out.pixels = PaintSprite(def, params).ToBitmap();
        out.margin = params.margin;
        return out;
    }
    // A picture drawn larger than it is painted (a background filling a phone's screen) gains
    // nothing from being enlarged here: it is kept at its own size on that side and the
    // renderer stretches it, which spares the first frame millions of pixels.
    w = std::min(w, entry->width);
    h = std::min(h, entry->height);
    // An untinted picture keeps its own colours and takes only the tint's alpha.
    Rgba multiply = def.tinted ? tint : Rgba{1, 1, 1, tint.a};
    out.pixels = Resample(Pixels(def.id), 0, 0, entry->width, entry->height, w, h, multiply);
    if (!def.overlay.empty()) {
        if (const AtlasEntry* overlay = Find(def.overlay)) {
            // The overlay is scaled to the same size and laid on after tinting, so it keeps its
            // own colours and only fades with the tint.
            Bitmap top = Resample(Pixels(def.overlay), 0, 0, overlay->width, overlay->height, w, h,
                                  Rgba{1, 1, 1, tint.a});
            Composite(out.pixels, top);
        }
    }
    return out;
}

}  // namespace desktop
