#include "app/desktop/SceneDrawerParts.h"

// The drawer itself: the sprite cache, the drawing primitives and the order of a frame.

namespace desktop {

using namespace drawing;

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlas> atlas)
    : renderer_(renderer), atlas_(std::move(atlas)), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The textures belong to renderer_, so the drawer has to be destroyed before the renderer is.
SceneDrawer::~SceneDrawer() {
    for (auto& [key, cached] : cache_) SDL_DestroyTexture(cached.texture);
}

engine::Vec2 SceneDrawer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 SceneDrawer::ToScreen(engine::Vec3 world) const {
    return view_.WorldToScreen(world, output_).XY();
}

// Maps the element's centre and the ends of its two half axes to the screen, then measures them,
// so scale, rotation and camera zoom are all included. With half axes landing at (50, 0) and (0,
// -20) from the centre, the quad is 100 x 40 with angle 0, and the cross product 50 * -20 - 0 * 0
// = -1000 leaves flip false.
SceneDrawer::Quad SceneDrawer::ElementQuad(const engine::GameObject& object, engine::Vec2 size) const {
    const engine::Transform& t = object.transform();
    engine::Vec2 c = ToScreen(t.TransformPoint({0, 0, 0}));
    engine::Vec2 ex = ToScreen(t.TransformPoint({size.x * 0.5f, 0, 0})) - c;
    engine::Vec2 ey = ToScreen(t.TransformPoint({0, size.y * 0.5f, 0})) - c;
    Quad q;
    q.centre = c;
    q.width = 2 * std::sqrt(ex.x * ex.x + ex.y * ex.y);
    q.height = 2 * std::sqrt(ey.x * ey.x + ey.y * ey.y);
    if (q.width > 0) q.angle = std::atan2(ex.y, ex.x) * kRadToDeg;
    // On screen (y down) an unmirrored element has its up axis turning anticlockwise from x.
    q.flip = ex.x * ey.y - ex.y * ey.x > 0;
    // A tiny angle left by rounding is set to exactly 0, because CopySprite takes its
    // pixel-aligned path only then.
    if (std::fabs(q.angle) < 0.01f) q.angle = 0;
    return q;
}

const SceneDrawer::Cached* SceneDrawer::Sprite(std::string_view id, int w, int h, Rgba tint, int variant) {
    std::string key = Key(id, w, h, tint, variant);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        if (owner_) lastOfOwner_[owner_] = it->first;
        if (it->second.provisional && collecting_ && opening_) {
            // A scene opening in slices bakes it at full size with the rest, before it shows.
            if (queuedKeys_.insert(key).second)
                queued_.push_back({std::move(key), owner_ ? Family(id, tint, variant, owner_) : std::string(),
                                   std::string(id), w, h, tint, variant});
        } else if (it->second.provisional && bakeBudgetMicros_ > 0 && !collecting_ && frame_ > 1) {
            bool banding = false;  // its full-size bake, a band a frame
            StartBanded(key, owner_ ? Family(id, tint, variant, owner_) : std::string(), id, w, h, tint,
                        variant, banding);
        }
        return &it->second;
    }
    WarnIfUnknown(id);
    std::string family = owner_ ? Family(id, tint, variant, owner_) : std::string();
    if (collecting_) {  // baked together, on several threads, before the frame is drawn
        if (queuedKeys_.insert(key).second)
            queued_.push_back({std::move(key), std::move(family), std::string(id), w, h, tint, variant});
        return nullptr;
    }
    // An object whose size changed since the last frame, in a frame that has baked a lot already,
    // is drawn scaled from its last bake; it gets its exact bake in a later frame.
    if (owner_ && bakedThisFrame_ > kBakeBudgetPixels) {
        if (auto f = latestOfFamily_.find(family); f != latestOfFamily_.end())
            if (auto it = cache_.find(f->second); it != cache_.end() && it->second.lastUsed + 1 >= frame_) {
                it->second.lastUsed = frame_;
                return &it->second;
            }
    }
    // With a bake budget, an element whose size changes from frame to frame (a pop, a pulse, a
    // scale tween) is drawn stretched from its last bake; its exact bake waits until its size
    // holds for a frame, so an animation costs no bake a frame.
    if (bakeBudgetMicros_ > 0 && frame_ > 1 && !family.empty()) {
        SizeSeen& seen = sizeOfFamily_[family];
        // For example, a sprite 100 wide in frame 10 and 104 wide in frames 11 and 12 is stretched
        // in frame 11, as the size differs from the one seen, and gets past this check in frame
        // 12. A family without a recent bake has nothing to stretch and goes on to be baked even
        // while its size is changing.
        const bool holding = seen.w == w && seen.h == h && seen.frame + 1 >= frame_;
        seen = {w, h, frame_};
        if (!holding)
            if (auto f = latestOfFamily_.find(family); f != latestOfFamily_.end())
                if (auto it = cache_.find(f->second);
                    it != cache_.end() && it->second.lastUsed + 1 >= frame_) {
                    it->second.lastUsed = frame_;
                    return &it->second;
                }
    }
    // Sprites of at least kBandedBakePixels are spread over several frames. The factors are
    // widened before multiplying so that a large area cannot overflow an int.
    if (bakeBudgetMicros_ > 0 && frame_ > 1 &&
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) >= kBandedBakePixels) {
        bool banding = false;
        const Cached* standIn = StartBanded(key, family, id, w, h, tint, variant, banding);
        if (banding) return standIn;
    }
    const Cached* baked = Upload(key, family, atlas_->Bake(id, w, h, tint, unitPx_, variant), w, h);
    if (baked && owner_) lastOfOwner_[owner_] = key;
    return baked;
}

// Starts a banded bake for the key or keeps the running one alive, and returns what to draw
// meanwhile, which may be null. banding is set only when such a bake exists; when the atlas offers
// none it stays as the caller set it, false, and Sprite then bakes the picture at once.
const SceneDrawer::Cached* SceneDrawer::StartBanded(const std::string& key, const std::string& family,
                                                    std::string_view id, int w, int h, Rgba tint, int variant,
                                                    bool& banding) {
    auto it = banded_.find(key);
    if (it == banded_.end()) {
        std::unique_ptr<SpriteAtlas::BandedBake> bake =
            atlas_->StartBandedBake(id, w, h, tint, unitPx_, variant);
        if (!bake) return nullptr;  // a picture: scaled at once
        it = banded_.emplace(key, Banded{family, w, h, std::move(bake), frame_}).first;
    }
    // Asking again each frame renews this stamp; AdvanceBanded drops bakes whose stamp has grown
    // old.
    it->second.wanted = frame_;
    banding = true;
    return StandIn(family, id);
}

// Looks first for the family's latest bake, then for the owner's last sprite. Both maps hold keys,
// not pointers, so an entry whose texture has been evicted simply fails the cache lookup. The test
// for '|' right after the id stops a mere prefix from matching: for id "coin", a key starting
// "coin|" fits and one starting "coins|" does not.
const SceneDrawer::Cached* SceneDrawer::StandIn(const std::string& family, std::string_view id) {
    auto use = [this](const std::string& key) -> const Cached* {
        auto it = cache_.find(key);
        if (it == cache_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return &it->second;
    };
    if (!family.empty())
        if (auto f = latestOfFamily_.find(family); f != latestOfFamily_.end())
            if (const Cached* c = use(f->second)) return c;
    // The element's last sprite of the same id (its look before a press, say).
    if (owner_)
        if (auto o = lastOfOwner_.find(owner_); o != lastOfOwner_.end() && o->second.size() > id.size() &&
                                                o->second.compare(0, id.size(), id) == 0 &&
                                                o->second[id.size()] == '|')
            return use(o->second);
    return nullptr;
}

// Works on the pending banded bakes until the time is used up. The budget is converted to counter
// ticks: 2000 microseconds at 10,000,000 ticks a second gives 20,000 ticks. The clock is read
// after a step, so even a budget of 0 moves one live bake forward by a band.
void SceneDrawer::AdvanceBanded(std::int64_t budgetMicros) {
    if (banded_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 limit = static_cast<Uint64>(std::max<std::int64_t>(budgetMicros, 0)) *
                         SDL_GetPerformanceFrequency() / 1'000'000;
    for (auto it = banded_.begin(); it != banded_.end();) {
        // A size asked for once and not since (a frame of an animation) is not worth finishing.
        if (it->second.wanted + 2 < frame_) {
            it = banded_.erase(it);
            continue;
        }
        while (!it->second.bake->Step(kBandPixels) && SDL_GetPerformanceCounter() - start < limit) {
        }
        if (it->second.bake->Done()) {
            // Upload comes before the erase, since the key, the family and the size are all read
            // from the entry.
            Upload(it->first, it->second.family, it->second.bake->Take(), it->second.w, it->second.h);
            it = banded_.erase(it);
        } else {
            ++it;
        }
        if (SDL_GetPerformanceCounter() - start >= limit) break;
    }
}

// Turns baked pixels into a texture and files it under the key. w and h are the size the sprite
// stands for, which can be larger than the bitmap when a half-size bake is uploaded; the bitmap's
// own size is kept separately in the entry. On failure it returns null and changes neither the
// cache nor the counters.
SceneDrawer::Cached* SceneDrawer::Upload(std::string key, const std::string& family, BakedPixels baked, int w,
                                         int h) {
    Bitmap& b = baked.pixels;
    // The surface borrows the bitmap's memory without copying it, so baked must stay alive until
    // the texture has been created from it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, 32,
                                                              b.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    // Opaque sprites skip blending, which is cheaper. DrawOutsideField also reads this mode back
    // to tell whether a sprite is opaque.
    SDL_SetTextureBlendMode(texture, b.Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Cached cached{texture, w, h, baked.margin, frame_, b.pixels.size(), b.width, b.height};
    cachedPixels_ += cached.pixels;
    // The two counters cover different spans: DrawFrame resets bakedThisFrame_ at its start, while
    // paintedThisDraw_ runs through a whole Draw call, including the bakes done before the frame
    // is painted.
    bakedThisFrame_ += cached.pixels;
    paintedThisDraw_ += cached.pixels;
    // Has to come before the key is moved into the cache below.
    if (!family.empty()) latestOfFamily_[family] = key;
    auto [it, inserted] = cache_.emplace(std::move(key), cached);
    if (!inserted) {  // a full-size bake in place of its provisional one
        // The new bitmap has already been added to cachedPixels_, so only the old one's share is
        // taken off. Replacing a bake of 60,000 pixels with one of 240,000 therefore raises the
        // total by 180,000.
        cachedPixels_ -= it->second.pixels;
        SDL_DestroyTexture(it->second.texture);
        it->second = cached;
    }
    return &it->second;
}

// Bakes what the collecting pass queued and returns true once the queue is empty. With a positive
// budget it works on the calling thread, finishes at least one job a call and returns false while
// jobs remain; otherwise it bakes everything now, on several threads where there are any.
bool SceneDrawer::BakeQueued(std::int64_t budgetMicros) {
    if (queued_.empty()) return true;
    if (budgetMicros > 0) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const Uint64 limit = static_cast<Uint64>(budgetMicros) * SDL_GetPerformanceFrequency() / 1'000'000;
        std::size_t done = 0;
        while (done < queued_.size()) {
            BakeJob& job = queued_[done++];
            Upload(std::move(job.key), job.family,
                   atlas_->Bake(job.id, job.w, job.h, job.tint, unitPx_, job.variant), job.w, job.h);
            if (SDL_GetPerformanceCounter() - start >= limit) break;
        }
        // The finished jobs go, but queuedKeys_ is kept until the queue is empty, so a further
        // collecting pass cannot queue a waiting sprite a second time. Keys of finished jobs are
        // found in cache_ before the queue is considered.
        queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(done));
        if (!queued_.empty()) return false;
        queuedKeys_.clear();
        return true;
    }
    std::vector<BakedPixels> baked(queued_.size());
    // A host without threads paints a first picture's large frames at half the size (a quarter
    // of the pixels), stretched until their full-size bakes follow a band a frame.
    std::vector<int> fullMargin(queued_.size(), -1);
    const bool halfSize = bakeBudgetMicros_ > 0 && frame_ == 0;
    // Each worker draws the next free index from this counter, so no two write the same slot of
    // baked or fullMargin and no lock is needed.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < queued_.size(); i = next++) {
            const BakeJob& job = queued_[i];
            const SpriteDef* def = halfSize ? FindSpriteDef(job.id) : nullptr;
            if (def && def->kind == SpriteKind::Frame &&
                static_cast<std::size_t>(job.w) * static_cast<std::size_t>(job.h) >= kBandedBakePixels) {
                // Sides are rounded up, so 601 x 400 becomes 301 x 200, and unitPx_ is halved as
                // well to keep borders and margins in proportion to the smaller frame.
                baked[i] = atlas_->Bake(job.id, (job.w + 1) / 2, (job.h + 1) / 2, job.tint, unitPx_ * 0.5f,
                                        job.variant);
                fullMargin[i] = static_cast<int>(std::ceil(def->marginUnits * unitPx_));
            } else {
                baked[i] = atlas_->Bake(job.id, job.w, job.h, job.tint, unitPx_, job.variant);
            }
        }
    };
    // The count is clamped to 1..6 and to the number of jobs: an unknown core count, reported as
    // 0, gives 1; 16 cores give 6; three jobs give at most 3. The calling thread is one of them,
    // so with a count of 1 no std::thread is started at all.
    unsigned threads = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u),
                                          static_cast<unsigned>(queued_.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Uploading waits until the workers have joined, because SDL's renderer may be used from one
    // thread only. Each bake is filed under its full-size key and size, half-size ones too, so
    // Sprite finds them and sees from provisional that a better bake is due.
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        Cached* c = Upload(std::move(queued_[i].key), queued_[i].family, std::move(baked[i]), queued_[i].w,
                           queued_[i].h);
        if (c && fullMargin[i] >= 0) {
            c->margin = fullMargin[i];  // drawn over the full size's area
            c->provisional = true;
        }
    }
    queued_.clear();
    queuedKeys_.clear();
    return true;
}

void SceneDrawer::WarnIfUnknown(std::string_view id) {
    // Drawn anyway, as the atlas's placeholder: a rounded shape in its colour.
    if (atlas_->Find(id) || !engine_ || !warnedSprites_.insert(std::string(id)).second) return;
    engine_->Logger().Warning("Desktop: no art for sprite \"" + std::string(id) +
                              "\"; drawn as a placeholder");
}

// Rounds the quad to whole pixels, caps the size and asks Sprite for it. w and h return the size
// requested, which CopySprite compares with the size received; they are left untouched when the
// quad is too small or too faint to show. In the collecting pass the answer is null even for a
// cached sprite, so nothing is painted, but the request has been noted.
const SceneDrawer::Cached* SceneDrawer::SpriteFor(std::string_view id, const Quad& quad, Rgba tint,
                                                  int variant, int& w, int& h) {
    if (quad.width < 0.5f || quad.height < 0.5f || tint.a <= 0.003f) return nullptr;
    w = std::max(1, static_cast<int>(std::lround(quad.width)));
    h = std::max(1, static_cast<int>(std::lround(quad.height)));
    // Huge sizes (a zoomed crack) are baked smaller and scaled.
    float limit = std::max(output_.x, output_.y) * 2;
    // Both sides shrink by one factor to keep the shape: with a 720 x 1280 output the limit is
    // 2560, so 5120 x 1000 is baked at 2560 x 500.
    if (static_cast<float>(w) > limit || static_cast<float>(h) > limit) {
        float k = limit / static_cast<float>(std::max(w, h));
        w = std::max(1, static_cast<int>(static_cast<float>(w) * k));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * k));
    }
    const Cached* c = Sprite(id, w, h, tint, variant);
    return collecting_ ? nullptr : c;
}

void SceneDrawer::DrawSprite(std::string_view id, const Quad& quad, Rgba tint, int variant) {
    int w = 0, h = 0;
    if (const Cached* c = SpriteFor(id, quad, tint, variant, w, h)) CopySprite(*c, quad, w, h);
}

// Draws a sprite whole if it blends, but an opaque one only in the strips above and below the
// viewport, which saves copying the rows between. With a viewport from y 100 to 1180 in an output
// 1280 high, the strips are rows 0 to 100 and 1180 to 1280. The strips leave the clip rectangle
// switched off, so a caller that needs one has to set it again.
void SceneDrawer::DrawOutsideField(std::string_view id, const Quad& quad, Rgba tint) {
    int w = 0, h = 0;
    const Cached* c = SpriteFor(id, quad, tint, 0, w, h);
    if (!c) return;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(c->texture, &blend);
    if (blend != SDL_BLENDMODE_NONE) return CopySprite(*c, quad, w, h);
    const int left = static_cast<int>(std::lround(viewport_.x));
    const int width = static_cast<int>(std::lround(viewport_.width));
    const int top = static_cast<int>(std::lround(viewport_.y));
    const int bottom = static_cast<int>(std::lround(viewport_.y + viewport_.height));
    const int outputHeight = static_cast<int>(std::lround(output_.y));
    for (const SDL_Rect band :
         {SDL_Rect{left, 0, width, top}, SDL_Rect{left, bottom, width, outputHeight - bottom}}) {
        if (band.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &band);
        CopySprite(*c, quad, w, h);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneDrawer::CopySprite(const Cached& cached, const Quad& quad, int w, int h) {
    const Cached* c = &cached;
    ++drawnThings_;
    // The scale is taken from the sprite's nominal size and then applied to the margin too, so
    // effects around the edge grow with it. A 100 x 40 sprite with margin 4, drawn on a 200 x 80
    // quad, has scale 2 and covers 216 x 96 around the same centre.
    float sx = quad.width / static_cast<float>(c->width), sy = quad.height / static_cast<float>(c->height);
    float dw = (static_cast<float>(c->width) + 2.0f * static_cast<float>(c->margin)) * sx;
    float dh = (static_cast<float>(c->height) + 2.0f * static_cast<float>(c->margin)) * sy;
    SDL_FRect dst{quad.centre.x - dw * 0.5f, quad.centre.y - dh * 0.5f, dw, dh};
    if (quad.angle == 0 && !quad.flip) {
        if (c->width == w && c->height == h) {  // whole pixels: a plain copy, the fast path
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
            dst.w = static_cast<float>(c->width + 2 * c->margin);
            dst.h = static_cast<float>(c->height + 2 * c->margin);
        }
        SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, c->texture, nullptr, &dst, quad.angle, nullptr,
                          quad.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// Draws the filled share of a sprite, as for a progress bar or a cooldown. Straight fills copy a
// cut-out rectangle of the texture and any other method draws a triangle fan. A fill of 0 or less
// draws nothing.
void SceneDrawer::DrawSpritePart(std::string_view id, const Quad& quad, Rgba tint, float fill,
                                 int fillMethod) {
    if (fill <= 0 || quad.width < 0.5f || quad.height < 0.5f) return;
    int w = std::max(1, static_cast<int>(std::lround(quad.width)));
    int h = std::max(1, static_cast<int>(std::lround(quad.height)));
    const Cached* c = Sprite(id, w, h, tint, 0);
    if (!c || collecting_) return;
    ++drawnThings_;
    float m = static_cast<float>(c->margin);
    float tw = static_cast<float>(c->width) + 2 * m, th = static_cast<float>(c->height) + 2 * m;
    float sx = quad.width / static_cast<float>(c->width), sy = quad.height / static_cast<float>(c->height);
    float left = quad.centre.x - quad.width * 0.5f, top = quad.centre.y - quad.height * 0.5f;
    auto method = static_cast<engine::FillMethod>(fillMethod);
    if (method == engine::FillMethod::Horizontal || method == engine::FillMethod::Vertical) {
        SDL_Rect src;
        SDL_FRect dst;
        if (method == engine::FillMethod::Horizontal) {
            float cut = static_cast<float>(c->width) * fill;
            src = {0, 0, static_cast<int>(std::lround(m + cut)), static_cast<int>(th)};
            dst = {left - m * sx, top - m * sy, (m + cut) * sx, th * sy};
        } else {
            float cut = static_cast<float>(c->height) * fill;
            // A vertical fill grows from the bottom, so the cut is counted back from the lower
            // edge. With height 100, margin 4 and fill 0.25, cut is 25 and y0 is 4 + 100 - 25 =
            // 79; the 29 rows left of 108 are the 25 filled ones and the bottom margin.
            int y0 = static_cast<int>(std::lround(m + static_cast<float>(c->height) - cut));
            src = {0, y0, static_cast<int>(tw), static_cast<int>(th) - y0};
            dst = {left - m * sx, top + (static_cast<float>(y0) - m) * sy, tw * sx,
                   (th - static_cast<float>(y0)) * sy};
        }
        // In the texture's own pixels (smaller than drawn for an enlarged picture).
        const float kx = static_cast<float>(c->textureWidth) / tw,
                    ky = static_cast<float>(c->textureHeight) / th;
        // Rescaled only after dst has been worked out, since dst relies on y0 in nominal pixels.
        // For a half-size provisional bake the factors are near 0.5, and without them the source
        // would reach past the texture.
        src = {static_cast<int>(std::lround(static_cast<float>(src.x) * kx)),
               static_cast<int>(std::lround(static_cast<float>(src.y) * ky)),
               static_cast<int>(std::lround(static_cast<float>(src.w) * kx)),
               static_cast<int>(std::lround(static_cast<float>(src.h) * ky))};
        SDL_RenderCopyF(renderer_, c->texture, &src, &dst);
        return;
    }
    // Radial: a fan clockwise from the top over the sprite's own area.
    const float pi = std::numbers::pi_v<float>;
    auto edgePoint = [&](float a) {  // a: clockwise from the top, radians
        float dx = std::sin(a), dy = -std::cos(a);
        // Stretches the direction until it meets the nearer side of the unit square. At 45 degrees
        // both parts are about 0.707, k is 0.707 and the point is the corner (1, 0); at 90 degrees
        // it is (1, 0.5). A part near zero gets a huge k instead of a division by zero, so the
        // other axis decides.
        float k = std::min(std::fabs(dx) > 1e-6f ? 0.5f / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? 0.5f / std::fabs(dy) : 1e9f);
        return engine::Vec2{0.5f + dx * k, 0.5f + dy * k};  // in 0..1 of the sprite's area
    };
    std::vector<SDL_Vertex> vertices;
    auto vertex = [&](engine::Vec2 uv) {
        SDL_Vertex v;
        v.position = {left + uv.x * quad.width, top + uv.y * quad.height};
        v.color = {255, 255, 255, 255};
        v.tex_coord = {(m + uv.x * static_cast<float>(c->width)) / tw,
                       (m + uv.y * static_cast<float>(c->height)) / th};
        return v;
    };
    float end = 2 * pi * std::min(fill, 1.0f);
    // A full turn takes 48 steps of 7.5 degrees, so all four corners of the square fall on a step;
    // a quarter takes 12. At least 4 are used so that a small fill still has a fan.
    const int steps = std::max(4, static_cast<int>(end / (2 * pi) * 48));
    engine::Vec2 prev = edgePoint(0);
    for (int i = 1; i <= steps; ++i) {
        engine::Vec2 next = edgePoint(end * static_cast<float>(i) / static_cast<float>(steps));
        vertices.push_back(vertex({0.5f, 0.5f}));
        vertices.push_back(vertex(prev));
        vertices.push_back(vertex(next));
        prev = next;
    }
    SDL_RenderGeometry(renderer_, c->texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void SceneDrawer::DrawSoft(std::string_view id, engine::Vec2 centre, float w, float h, float angle,
                           Rgba colour) {
    // The lower bound on w also guards the division by w when the texture's height is worked out.
    if (w < 0.5f || h < 0.5f || colour.a <= 0.003f) return;
    // Small white textures at a few sizes, tinted when drawn: particles come in every colour.
    auto bucket = [](float v) {
        static constexpr int kSizes[] = {4, 6, 8, 12, 16, 24, 32, 48, 64, 96};
        for (int s : kSizes)
            if (v <= static_cast<float>(s)) return s;
        return 128;
    };
    // The width goes up to the next listed size and the height follows the proportions: 20 x 10
    // uses a 24 x 12 texture. Anything wider than 96 uses 128 and is stretched, so particles of
    // changing size share a handful of textures.
    int bw = bucket(w), bh = std::max(2, static_cast<int>(std::lround(static_cast<float>(bw) * h / w)));
    const Cached* c = Sprite(id, bw, bh, Rgba{1, 1, 1, 1}, 0);
    if (!c || collecting_) return;
    ++drawnThings_;
    SDL_SetTextureColorMod(c->texture, Channel(colour.r), Channel(colour.g), Channel(colour.b));
    SDL_SetTextureAlphaMod(c->texture, Channel(colour.a));
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (angle == 0)
        SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, c->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    // The texture is shared through the cache, so the tint must be taken off again or the next
    // user would inherit it.
    SDL_SetTextureColorMod(c->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c->texture, 255);
}

// Fits the text into the quad, shrinking the font if necessary, and places the block by its
// alignment. The smallest font allowed is minShrink times the wanted size but at least 6: 40 px at
// 0.5 may go down to 20, while 8 px at 0.5 stops at 6. The lines turn about the quad's centre, not
// the centre of the text, so aligned text stays in place within a rotated element.
ScreenRect SceneDrawer::DrawTextIn(std::string_view text, const Quad& quad, float fontPx, Rgba colour,
                                   TextAlign align, bool bold, bool shadow, float minShrink) {
    const int px = static_cast<int>(std::lround(fontPx));
    const engine::TextSetting set =
        engine::SetText(text, quad.width, quad.height, px, bold,
                        std::max(6, static_cast<int>(static_cast<float>(px) * minShrink)));
    float x = quad.centre.x - set.width * 0.5f;
    if (align == TextAlign::Left) x = quad.centre.x - quad.width * 0.5f;
    if (align == TextAlign::Right) x = quad.centre.x + quad.width * 0.5f - set.width;
    const ScreenRect ink{std::round(x), std::round(quad.centre.y - set.height * 0.5f), set.width, set.height};
    return DrawLines(set, 1, ink, align, colour, shadow, quad.angle, quad.centre);
}

// Paints lines that have already been laid out and returns the rectangle around those drawn,
// measured before rotation. The result is empty if there is nothing to draw, fonts are not ready
// or the pass is only collecting. With inkless_ set nothing is painted, yet the rectangle is still
// computed, so callers learn where the text would be.
ScreenRect SceneDrawer::DrawLines(const engine::TextSetting& set, float scale, const ScreenRect& ink,
                                  TextAlign align, Rgba colour, bool shadow, float angle,
                                  engine::Vec2 pivot) {
    if (set.lines.empty() || colour.a <= 0.003f || collecting_) return {};
    if (!text_.Ready()) {
        if (!warnedText_ && engine_)
            engine_->Logger().Warning("Desktop: texts are not drawn: " + text_.Error());
        warnedText_ = true;
        return {};
    }
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(set.px) * scale)));
    // The step comes from the layout's font size times the scale, not from the rounded px, so
    // rounding does not add up over many lines.
    const float step = engine::textmetrics::LineHeight(set.px) * scale;
    ScreenRect drawn{};
    bool any = false;
    for (std::size_t i = 0; i < set.lines.size(); ++i) {
        const std::string& line = set.lines[i];
        if (line.empty()) continue;
        const TextTexture* t = text_.Get(line, px, set.bold);
        if (!t) continue;
        ++drawnThings_;
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        float x = ink.x + (ink.w - w) * 0.5f;
        if (align == TextAlign::Left) x = ink.x;
        if (align == TextAlign::Right) x = ink.x + ink.w - w;
        const SDL_FRect dst{std::round(x), std::round(ink.y + static_cast<float>(i) * step), w, h};
        // SDL takes the rotation centre relative to the rectangle's corner, so the common pivot is
        // converted for each line and the block turns as one. The shadow reuses the same relative
        // centre, which moves its pivot down along with it, so it falls straight down on the
        // screen at any angle.
        const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        auto copy = [&](const SDL_FRect& r) {
            if (angle == 0)
                SDL_RenderCopyF(renderer_, t->texture, nullptr, &r);
            else
                SDL_RenderCopyExF(renderer_, t->texture, nullptr, &r, angle, &centre, SDL_FLIP_NONE);
        };
        if (shadow && !inkless_) {
            // The offset follows the font size but is at least one pixel: 30 px text gives 2, 10
            // px gives 1. Light text gets the stronger shadow because it needs more help to stand
            // out.
            const float off = std::max(1.0f, std::round(static_cast<float>(px) * 0.07f));
            SDL_SetTextureColorMod(t->texture, 10, 10, 30);
            SDL_SetTextureAlphaMod(t->texture,
                                   Channel(colour.a * (Luminance(colour) > 0.45f ? 0.55f : 0.2f)));
            copy({dst.x, dst.y + off, dst.w, dst.h});
        }
        SDL_SetTextureColorMod(t->texture, Channel(colour.r), Channel(colour.g), Channel(colour.b));
        SDL_SetTextureAlphaMod(t->texture, Channel(colour.a));
        if (!inkless_) copy(dst);
        const ScreenRect r{dst.x, dst.y, dst.w, dst.h};
        if (!any) {
            drawn = r;
        } else {
            const float right = std::max(drawn.x + drawn.w, r.x + r.w),
                        bottom = std::max(drawn.y + drawn.h, r.y + r.h);
            drawn.x = std::min(drawn.x, r.x);
            drawn.y = std::min(drawn.y, r.y);
            drawn.w = right - drawn.x;
            drawn.h = bottom - drawn.y;
        }
        any = true;
    }
    return drawn;
}

SceneDrawer::ButtonLook SceneDrawer::LookOf(const engine::UiElement& element) const {
    ButtonLook look;
    if (const engine::Button* button = OwningButton(element.Owner())) {
        // A button that does not receive input counts as disabled and not as pressed, even with a
        // finger on it. An element outside any button keeps the default look.
        look.pressed = pressed_.count(button) > 0 && button->Receives();
        look.disabled = !button->Receives();
    }
    return look;
}

// Returns true once a frame has been painted, and false while an opening scene still has sprites
// to bake, in which case the output keeps its last picture. The queue carries over between calls,
// so the next Draw continues where this one stopped.
bool SceneDrawer::Draw(engine::Engine& engine, const DrawExtras& extras) {
    // A new scene brings many sprites at once: a first pass only notes what is missing, which
    // is then painted on several threads, so a scene opens without a long first frame. Without
    // threads it is painted a slice a frame, the last picture staying until it is all there
    // (for a few frames at most).
    const int scene = engine.Scenes().CurrentIndex();
    const bool switched = scene != lastScene_;
    paintedThisDraw_ = 0;
    if (switched) {
        // Unfinished bakes and size history belong to the old scene. They are cleared before
        // AdvanceBanded runs, so no time goes into sprites that will not be shown.
        banded_.clear();
        lastOfOwner_.clear();
        sizeOfFamily_.clear();
    }
    AdvanceBanded(bakeBudgetMicros_);
    if (switched && frame_ > 0 && bakeBudgetMicros_ > 0) {
        opening_ = true;
        deferredFrames_ = 0;
    }
    // Besides a first or new scene, a frame that baked more than half the budget triggers a
    // collecting pass, on the expectation that the next one will need many sprites too.
    if (frame_ == 0 || switched || lastBaked_ > kBakeBudgetPixels / 2) {
        collecting_ = true;
        DrawFrame(engine, extras);
        collecting_ = false;
    }
    lastScene_ = scene;
    // After kMostDeferredFrames unfinished calls the budget becomes 0, which makes BakeQueued
    // finish everything at once, so a scene cannot stay hidden indefinitely.
    const bool sliced = opening_ && deferredFrames_ < kMostDeferredFrames;
    if (!BakeQueued(sliced ? bakeBudgetMicros_ : 0)) {
        ++deferredFrames_;
        return false;
    }
    opening_ = false;
    DrawFrame(engine, extras);
    // DrawFrame reset the counter when it began, so this holds just the bakes made while painting,
    // not those from the queue or the banded bakes.
    lastBaked_ = bakedThisFrame_;
    return true;
}

// Walks the whole scene once, either to collect missing sprites or to paint. Both modes follow the
// same path, so collecting asks for what painting will need. Only a painting pass advances frame_,
// clears the output and releases old textures. The view and scale fields are recomputed first, as
// the drawing helpers read them.
void SceneDrawer::DrawFrame(engine::Engine& engine, const DrawExtras& extras) {
    engine_ = &engine;
    inkless_ = extras.inkless;
    if (!collecting_) ++frame_;
    bakedThisFrame_ = 0;
    drawnThings_ = 0;
    drawnTexts_.clear();
    output_ = OutputSize();
    auto& cameras = engine.Service<engine::CameraService>();
    view_ = cameras.MainView();
    viewport_ = view_.ViewportFor(output_);
    unitPx_ = viewport_.height / engine::Canvas::kReferenceHeight;
    // Texts are laid out in the design view (its own pixels, no insets) and scaled onto the
    // viewport, so they land where the state dump puts them.
    layoutView_ = view_;
    layoutView_.safe = {};
    gameTime_ = engine.Time().Time();
    realTime_ = engine.Time().RealTime();

    pressed_.clear();
    auto* ui = engine.FindService<engine::UiService>();
    if (ui)
        for (engine::Vec2 p : extras.heldPointsWorld)
            if (engine::UiHit hit = ui->HitTest(p)) pressed_.insert(hit.button);

    // The first pass only collects: it leaves the picture as it is (a frame left undrawn keeps it).
    if (!collecting_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(palette::kLetterbox.r), Channel(palette::kLetterbox.g),
                               Channel(palette::kLetterbox.b), 255);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // An output without any viewport area stops here, before finish exists, so such a frame evicts
    // nothing.
    if (viewport_.Empty()) return;
    std::vector<engine::Canvas*> canvases;
    if (ui) canvases = ui->Canvases();
    DrawBars(engine, canvases);
    // The bars are drawn with no clip in force; from here on drawing is held to the viewport until
    // finish lifts the clip.
    SDL_Rect clip{static_cast<int>(std::lround(viewport_.x)), static_cast<int>(std::lround(viewport_.y)),
                  static_cast<int>(std::lround(viewport_.width)),
                  static_cast<int>(std::lround(viewport_.height))};
    SDL_RenderSetClipRect(renderer_, &clip);

    ads_ = AdLayout{};
    if (auto* service = engine.FindService<engine::AdService>())
        if (engine::TestAdProvider* provider = service->TestProvider()) {
            // A watched run's banner takes the advertising banner's place at the top: the
            // watcher sees and taps the run's controls there, never the player's banner.
            const auto* input = engine.FindService<engine::InputService>();
            const bool watching = input && input->Watching();
            ads_ = LayoutAds(provider->Overlay(),
                             watching ? std::vector<engine::BannerOverlay>{} : provider->VisibleBanners(),
                             viewport_);
        }
    freeView_ = engine::FreeView(engine);
    // Every frame ends alike, an ad's included: the pause veil over all, then text and sprite
    // textures unused for a while are released.
    const auto finish = [&] {
        DrawPauseVeil(extras);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (!collecting_) {
            text_.EndFrame();
            EvictUnused();
        }
    };
    // This early return still has to go through finish, or the clip would stay set and the
    // textures would not be aged.
    if (ads_.overlay) {  // a full-screen ad covers the game whole
        DrawAdScreen();
        finish();
        return;
    }

    if (!CoveredByBackground(canvases)) DrawBackdrop(engine);
    // Remembers the count after the backdrop. If it has not changed once canvases, renderers and
    // particles are done, the scene showed nothing of its own and the title card takes its place.
    std::size_t backdrop = drawnThings_;

    // Called twice to sandwich the world: canvases with a negative sortingOrder go behind the
    // renderers, those at 0 or above in front. Inactive roots and those about to be destroyed are
    // skipped.
    auto drawCanvases = [&](bool front) {
        for (engine::Canvas* canvas : canvases) {
            if ((canvas->sortingOrder >= 0) != front) continue;
            engine::GameObject& root = canvas->Owner();
            if (root.ActiveInHierarchy() && !root.PendingDestroy()) DrawCanvasTree(root);
        }
    };
    drawCanvases(false);
    for (const engine::Renderer* r : engine::CollectRenderers(engine.Objects()))
        if (!UnderCanvas(r->Owner())) DrawRenderer(*r);
    DrawParticles(engine, false);
    drawCanvases(true);
    DrawParticles(engine, true);
    if (drawnThings_ == backdrop) DrawTitleCard();
    DrawBanners();
    finish();
}

// Runs on every 30th frame. A texture goes after kKeepUnusedFrames idle frames, or after more than
// 2 when the cache is over its budget: at frame 300 one last used at 297 is released and one used
// at 298 stays. The budget is judged once at the start, so an over-budget sweep releases all such
// textures, not just enough to get under it.
void SceneDrawer::EvictUnused() {
    if (frame_ % 30 != 0) return;
    bool over = cachedPixels_ > kCacheBudgetPixels;
    for (auto it = cache_.begin(); it != cache_.end();) {
        std::uint64_t idle = frame_ - it->second.lastUsed;
        if (idle > kKeepUnusedFrames || (over && idle > 2)) {
            cachedPixels_ -= it->second.pixels;
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    // Drops families whose latest bake is no longer cached, which keeps this map from growing
    // without end. lastOfOwner_ may keep outdated keys until the scene changes; StandIn copes with
    // them by looking each key up in the cache.
    for (auto it = latestOfFamily_.begin(); it != latestOfFamily_.end();)
        it = cache_.count(it->second) ? std::next(it) : latestOfFamily_.erase(it);
}

}  // namespace desktop
