#include "app/desktop/SceneDrawer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>

#include "app/desktop/Palette.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace desktop {

namespace {
// The smallest text a phone shows legibly: 24 view pixels, in canvas units.
constexpr float kLegiblePx = 36;
}  // namespace

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// New sprite pixels baked in one frame before sizes that change every frame (a scale
// animation) are drawn scaled from their latest bake instead.
constexpr std::size_t kBakeBudgetPixels = 400000;
// Pixels of baked sprites kept in textures; beyond it the least recently used go.
constexpr std::size_t kCacheBudgetPixels = 5000000;
constexpr std::uint64_t kKeepUnusedFrames = 240;

Rgba ToRgba(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The colour's hue and saturation at full brightness: pictures bring their own shading.
Rgba HueOf(Rgba c) {
    float m = std::max({c.r, c.g, c.b});
    if (m <= 0.02f) return c;
    return {c.r / m, c.g / m, c.b / m, c.a};
}

bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
        if (t->Owner().GetComponent<engine::Canvas>()) return true;
    return false;
}

// A control whose own caption or price is a price out of reach shows a dimmed face.
bool CaptionsLockedPrice(const engine::GameObject& control) {
    for (const engine::Transform* child : control.transform().Children()) {
        const auto* text = child->Owner().GetComponent<engine::Text>();
        if (text && text->look.locked && child->Owner().ActiveInHierarchy()) return true;
    }
    return false;
}

const engine::Button* OwningButton(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const auto* button = t->Owner().GetComponent<engine::Button>()) return button;
        if (t->Owner().GetComponent<engine::Canvas>()) break;
    }
    return nullptr;
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

std::string Key(std::string_view id, int w, int h, Rgba tint, int variant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "|%dx%d|%08x|%d", w, h, Pack(tint), variant);
    std::string key(id);
    key += buffer;
    return key;
}

// One object's sprite whatever its size: a scale animation changes only the size.
std::string Family(std::string_view id, Rgba tint, int variant, const void* owner) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "|%08x|%d|%p", Pack(tint), variant, owner);
    std::string key(id);
    key += buffer;
    return key;
}

// Confetti takes the palette's colours, one per particle.
constexpr Rgba kConfetti[] = {Hex(0xffc93c), Hex(0xff5e7e), Hex(0x4fc3f7),
                              Hex(0x7ee081), Hex(0xb388ff), Hex(0xffffff)};

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlas> atlas)
    : renderer_(renderer), atlas_(std::move(atlas)), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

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
    if (std::fabs(q.angle) < 0.01f) q.angle = 0;
    return q;
}

const SceneDrawer::Cached* SceneDrawer::Sprite(std::string_view id, int w, int h, Rgba tint, int variant) {
    std::string key = Key(id, w, h, tint, variant);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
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
    return Upload(std::move(key), family, atlas_->Bake(id, w, h, tint, unitPx_, variant), w, h);
}

const SceneDrawer::Cached* SceneDrawer::Upload(std::string key, const std::string& family, BakedPixels baked,
                                               int w, int h) {
    Bitmap& b = baked.pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(b.pixels.data(), b.width, b.height, 32,
                                                              b.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, b.Opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Cached cached{texture, w, h, baked.margin, frame_, b.pixels.size(), b.width, b.height};
    cachedPixels_ += cached.pixels;
    bakedThisFrame_ += cached.pixels;
    if (!family.empty()) latestOfFamily_[family] = key;
    auto [it, inserted] = cache_.emplace(std::move(key), cached);
    return &it->second;
}

void SceneDrawer::BakeQueued() {
    if (queued_.empty()) return;
    std::vector<BakedPixels> baked(queued_.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < queued_.size(); i = next++) {
            const BakeJob& job = queued_[i];
            baked[i] = atlas_->Bake(job.id, job.w, job.h, job.tint, unitPx_, job.variant);
        }
    };
    unsigned threads = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u),
                                          static_cast<unsigned>(queued_.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (std::size_t i = 0; i < queued_.size(); ++i)
        Upload(std::move(queued_[i].key), queued_[i].family, std::move(baked[i]), queued_[i].w, queued_[i].h);
    queued_.clear();
    queuedKeys_.clear();
}

void SceneDrawer::WarnIfUnknown(std::string_view id) {
    // Drawn anyway, as the atlas's placeholder: a rounded shape in its colour.
    if (atlas_->Find(id) || !engine_ || !warnedSprites_.insert(std::string(id)).second) return;
    engine_->Logger().Warning("Desktop: no art for sprite \"" + std::string(id) +
                              "\"; drawn as a placeholder");
}

void SceneDrawer::DrawSprite(std::string_view id, const Quad& quad, Rgba tint, int variant) {
    if (quad.width < 0.5f || quad.height < 0.5f || tint.a <= 0.003f) return;
    int w = std::max(1, static_cast<int>(std::lround(quad.width)));
    int h = std::max(1, static_cast<int>(std::lround(quad.height)));
    // Huge sizes (a zoomed crack) are baked smaller and scaled.
    float limit = std::max(output_.x, output_.y) * 2;
    if (static_cast<float>(w) > limit || static_cast<float>(h) > limit) {
        float k = limit / static_cast<float>(std::max(w, h));
        w = std::max(1, static_cast<int>(static_cast<float>(w) * k));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * k));
    }
    const Cached* c = Sprite(id, w, h, tint, variant);
    if (!c || collecting_) return;
    ++drawnThings_;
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
            int y0 = static_cast<int>(std::lround(m + static_cast<float>(c->height) - cut));
            src = {0, y0, static_cast<int>(tw), static_cast<int>(th) - y0};
            dst = {left - m * sx, top + (static_cast<float>(y0) - m) * sy, tw * sx,
                   (th - static_cast<float>(y0)) * sy};
        }
        // In the texture's own pixels (smaller than drawn for an enlarged picture).
        const float kx = static_cast<float>(c->textureWidth) / tw,
                    ky = static_cast<float>(c->textureHeight) / th;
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
    if (w < 0.5f || h < 0.5f || colour.a <= 0.003f) return;
    // Small white textures at a few sizes, tinted when drawn: particles come in every colour.
    auto bucket = [](float v) {
        static constexpr int kSizes[] = {4, 6, 8, 12, 16, 24, 32, 48, 64, 96};
        for (int s : kSizes)
            if (v <= static_cast<float>(s)) return s;
        return 128;
    };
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
    SDL_SetTextureColorMod(c->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c->texture, 255);
}

ScreenRect SceneDrawer::DrawTextIn(std::string_view text, const Quad& quad, float fontPx, Rgba colour,
                                   TextAlign align, bool bold, bool shadow, float minShrink) {
    if (text.empty() || colour.a <= 0.003f || collecting_) return {};
    if (!text_.Ready()) {
        if (!warnedText_ && engine_)
            engine_->Logger().Warning("Desktop: texts are not drawn: " + text_.Error());
        warnedText_ = true;
        return {};
    }
    int px = static_cast<int>(std::lround(fontPx));
    if (px < 5) return {};
    int maxWidth = std::max(1, static_cast<int>(quad.width * 0.96f));
    int wrap = 0;
    bool multiline = text.find('\n') != std::string_view::npos;
    if (multiline) {
        wrap = maxWidth;
    } else {
        int smallest = std::max(6, static_cast<int>(static_cast<float>(px) * minShrink));
        // A line never shrinks below what a phone shows legibly (24 view pixels): it takes two
        // lines instead when its box has room for them.
        if (minShrink >= 0.55f)
            smallest = std::max(smallest, std::min(px, static_cast<int>(kLegiblePx * unitPx_)));
        int fitted = text_.FitSize(text, px, bold, maxWidth, smallest);
        if (text_.Measure(text, fitted, bold).x > maxWidth && quad.height >= 2.2f * static_cast<float>(px))
            wrap = maxWidth;
        else
            px = fitted;
    }
    const TextTexture* t = text_.Get(text, px, bold, wrap, align);
    if (!t) return {};
    ++drawnThings_;
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = quad.centre.x - w * 0.5f;
    if (align == TextAlign::Left) x = quad.centre.x - quad.width * 0.5f;
    if (align == TextAlign::Right) x = quad.centre.x + quad.width * 0.5f - w;
    SDL_FRect dst{std::round(x), std::round(quad.centre.y - h * 0.5f), w, h};
    SDL_FPoint pivot{quad.centre.x - dst.x, quad.centre.y - dst.y};
    auto copy = [&](const SDL_FRect& r) {
        if (quad.angle == 0)
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &r);
        else
            SDL_RenderCopyExF(renderer_, t->texture, nullptr, &r, quad.angle, &pivot, SDL_FLIP_NONE);
    };
    if (shadow) {
        float off = std::max(1.0f, std::round(static_cast<float>(px) * 0.07f));
        SDL_SetTextureColorMod(t->texture, 10, 10, 30);
        SDL_SetTextureAlphaMod(t->texture, Channel(colour.a * (Luminance(colour) > 0.45f ? 0.55f : 0.2f)));
        copy({dst.x, dst.y + off, dst.w, dst.h});
    }
    SDL_SetTextureColorMod(t->texture, Channel(colour.r), Channel(colour.g), Channel(colour.b));
    SDL_SetTextureAlphaMod(t->texture, Channel(colour.a));
    copy(dst);
    return {dst.x, dst.y, dst.w, dst.h};
}

SceneDrawer::ButtonLook SceneDrawer::LookOf(const engine::UiElement& element) const {
    ButtonLook look;
    if (const engine::Button* button = OwningButton(element.Owner())) {
        look.pressed = pressed_.count(button) > 0 && button->Receives();
        look.disabled = !button->Receives();
    }
    return look;
}

void SceneDrawer::Draw(engine::Engine& engine, const DrawExtras& extras) {
    // A new scene brings many sprites at once: a first pass only notes what is missing, which
    // is then painted on several threads, so a scene opens without a long first frame.
    int scene = engine.Scenes().CurrentIndex();
    if (frame_ == 0 || scene != lastScene_ || lastBaked_ > kBakeBudgetPixels / 2) {
        collecting_ = true;
        DrawFrame(engine, extras);
        collecting_ = false;
        BakeQueued();
    }
    lastScene_ = scene;
    DrawFrame(engine, extras);
    lastBaked_ = bakedThisFrame_;
}

void SceneDrawer::DrawFrame(engine::Engine& engine, const DrawExtras& extras) {
    engine_ = &engine;
    if (!collecting_) ++frame_;
    bakedThisFrame_ = 0;
    drawnThings_ = 0;
    drawnTexts_.clear();
    output_ = OutputSize();
    auto& cameras = engine.Service<engine::CameraService>();
    view_ = cameras.MainView();
    viewport_ = view_.ViewportFor(output_);
    unitPx_ = viewport_.height / engine::Canvas::kReferenceHeight;
    gameTime_ = engine.Time().Time();
    realTime_ = engine.Time().RealTime();

    pressed_.clear();
    auto* ui = engine.FindService<engine::UiService>();
    if (ui)
        for (engine::Vec2 p : extras.heldPointsWorld)
            if (engine::UiHit hit = ui->HitTest(p)) pressed_.insert(hit.button);

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(palette::kLetterbox.r), Channel(palette::kLetterbox.g),
                           Channel(palette::kLetterbox.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (viewport_.Empty()) return;
    std::vector<engine::Canvas*> canvases;
    if (ui) canvases = ui->Canvases();
    DrawBars(engine, canvases);
    SDL_Rect clip{static_cast<int>(std::lround(viewport_.x)), static_cast<int>(std::lround(viewport_.y)),
                  static_cast<int>(std::lround(viewport_.width)),
                  static_cast<int>(std::lround(viewport_.height))};
    SDL_RenderSetClipRect(renderer_, &clip);

    ads_ = AdLayout{};
    if (auto* service = engine.FindService<engine::AdService>())
        if (engine::TestAdProvider* provider = service->TestProvider())
            ads_ = LayoutAds(provider->Overlay(), provider->VisibleBanners(), viewport_);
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
    if (ads_.overlay) {  // a full-screen ad covers the game whole
        DrawAdScreen();
        soundChip_ = {};
        finish();
        return;
    }

    if (!CoveredByBackground(canvases)) DrawBackdrop(engine);
    std::size_t backdrop = drawnThings_;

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
    DrawSoundChip(engine, extras);
    finish();
}

namespace {

// The first image drawn in a canvas tree, if any.
const engine::Image* FirstImage(const engine::GameObject& object) {
    if (!object.ActiveSelf() || object.PendingDestroy()) return nullptr;
    for (const auto& component : object.Components())
        if (const auto* element = dynamic_cast<const engine::UiElement*>(component.get());
            element && element->enabled)
            return dynamic_cast<const engine::Image*>(element);
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (const engine::Image* image = FirstImage(t.GetChild(i)->Owner())) return image;
    return nullptr;
}

}  // namespace

const engine::Image* SceneDrawer::FieldBackground(const std::vector<engine::Canvas*>& canvases) const {
    // A background picture over the whole field as the very first thing drawn: the canvases
    // behind the field (negative sorting order) are drawn first.
    std::vector<const engine::Canvas*> inOrder;
    for (const bool front : {false, true})
        for (const engine::Canvas* canvas : canvases)
            if ((canvas->sortingOrder >= 0) == front) inOrder.push_back(canvas);
    for (const engine::Canvas* canvas : inOrder) {
        const engine::GameObject& root = canvas->Owner();
        if (!root.ActiveInHierarchy() || root.PendingDestroy()) continue;
        const engine::Image* image = FirstImage(root);
        if (!image) continue;
        std::string id = NormaliseSpriteId(image->sprite);
        if (id.rfind("bg", 0) != 0 && id != "backdrop") return nullptr;
        if (image->color.a < 1 || image->fillMethod != engine::FillMethod::None) return nullptr;
        Quad q = ElementQuad(image->Owner(), image->size);
        const bool covers = q.angle == 0 && q.width >= viewport_.width - 1 && q.height >= viewport_.height - 1 &&
                            std::fabs(q.centre.x - (viewport_.x + viewport_.width * 0.5f)) < 1 &&
                            std::fabs(q.centre.y - (viewport_.y + viewport_.height * 0.5f)) < 1;
        return covers ? image : nullptr;
    }
    return nullptr;
}

bool SceneDrawer::CoveredByBackground(const std::vector<engine::Canvas*>& canvases) const {
    return FieldBackground(canvases) != nullptr;  // it hides the backdrop
}

void SceneDrawer::DrawBars(engine::Engine& engine, const std::vector<engine::Canvas*>& canvases) {
    const bool above = viewport_.height < output_.y - 1, beside = viewport_.width < output_.x - 1;
    // Beside the field (a wide window): the backdrop, dimmed, so the field stays a column.
    if (beside || !above) {
        if (beside)
            DrawSprite("backdrop", {{output_.x * 0.5f, output_.y * 0.5f}, output_.x, output_.y},
                       Rgba{0.32f, 0.32f, 0.38f, 1});
        if (!above) return;
    }
    // Above and below it (a tall phone): the field's own background goes on, mirrored at its
    // edges so that it meets them without a seam; the field and its layout stay as they are.
    const engine::Camera* camera = engine.Service<engine::CameraService>().Main();
    const engine::Image* image = FieldBackground(canvases);
    if (!image && camera && !(camera->backgroundColor == engine::Color::Black())) {
        const Rgba c = ToRgba(camera->backgroundColor);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        const SDL_FRect bars[] = {{viewport_.x, 0, viewport_.width, viewport_.y},
                                  {viewport_.x, viewport_.y + viewport_.height, viewport_.width,
                                   output_.y - viewport_.y - viewport_.height}};
        SDL_RenderFillRectsF(renderer_, bars, 2);
        return;
    }
    const std::string id = image ? image->sprite : std::string("backdrop");
    const Rgba tint = image ? ToRgba(image->color) : Rgba{1, 1, 1, 1};
    Quad field = image ? ElementQuad(image->Owner(), image->size)
                       : Quad{{viewport_.x + viewport_.width * 0.5f, viewport_.y + viewport_.height * 0.5f},
                              viewport_.width,
                              viewport_.height};
    DrawSprite(id, field, tint);  // what reaches past the field's edges
    for (const float side : {-1.0f, 1.0f}) {
        Quad mirrored = field;
        mirrored.centre.y += side * field.height;
        mirrored.angle = 180;  // turned and flipped: upside down, left and right kept
        mirrored.flip = true;
        DrawSprite(id, mirrored, tint);
    }
    // The field's own pieces along its top and bottom edge (the heads-up bar, which hides what
    // waits above the field) reach on to the screen's edge.
    for (const engine::Canvas* canvas : canvases) {
        const engine::GameObject& root = canvas->Owner();
        if (root.ActiveInHierarchy() && !root.PendingDestroy()) DrawEdgePieces(root);
    }
}

void SceneDrawer::DrawEdgePieces(const engine::GameObject& object) {
    if (!object.ActiveSelf() || object.PendingDestroy()) return;
    for (const auto& component : object.Components()) {
        const auto* image = dynamic_cast<const engine::Image*>(component.get());
        if (!image || !image->enabled || image->color.a < 1 || image->fillMethod != engine::FillMethod::None) continue;
        if (OwningButton(object)) continue;
        const Quad q = ElementQuad(object, image->size);
        const float top = q.centre.y - q.height * 0.5f, bottom = q.centre.y + q.height * 0.5f;
        const bool fullWidth = q.angle == 0 && q.width >= viewport_.width - 1 &&
                               std::fabs(q.centre.x - (viewport_.x + viewport_.width * 0.5f)) < 1;
        const bool atTop = std::fabs(top - viewport_.y) < 1 && q.height < viewport_.height * 0.5f;
        const bool atBottom =
            std::fabs(bottom - (viewport_.y + viewport_.height)) < 1 && q.height < viewport_.height * 0.5f;
        if (!fullWidth || !(atTop || atBottom)) continue;
        const std::string id = image->sprite.empty() ? std::string("solid") : image->sprite;
        Quad reach = q;
        reach.height = atTop ? bottom : output_.y - top;
        reach.centre.y = atTop ? bottom * 0.5f : top + reach.height * 0.5f;
        DrawSprite(id, reach, ToRgba(image->color));
    }
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) DrawEdgePieces(t.GetChild(i)->Owner());
}

void SceneDrawer::DrawBackdrop(engine::Engine& engine) {
    const engine::Camera* camera = engine.Service<engine::CameraService>().Main();
    Quad q{{viewport_.x + viewport_.width * 0.5f, viewport_.y + viewport_.height * 0.5f},
           viewport_.width,
           viewport_.height};
    if (camera && !(camera->backgroundColor == engine::Color::Black())) {
        Rgba c = ToRgba(camera->backgroundColor);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        SDL_FRect r{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    DrawSprite("backdrop", q, Rgba{1, 1, 1, 1});
}

void SceneDrawer::DrawCanvasTree(engine::GameObject& object) {
    if (!object.ActiveSelf() || object.PendingDestroy()) return;
    for (const auto& component : object.Components()) {
        if (auto* element = dynamic_cast<engine::UiElement*>(component.get())) {
            if (element->enabled) DrawElement(*element);
        } else if (const auto* renderer = dynamic_cast<const engine::Renderer*>(component.get())) {
            if (renderer->enabled) DrawRenderer(*renderer);
        }
    }
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) DrawCanvasTree(t.GetChild(i)->Owner());
}

void SceneDrawer::DrawElement(engine::UiElement& element) {
    if (float rest = element.look.hiddenAtScale; rest > 0) {
        const engine::Vec3& scale = element.Owner().transform().localScale;
        if (std::fabs(scale.x) <= rest + 1e-4f || std::fabs(scale.y) <= rest + 1e-4f) return;
    }
    if (auto* image = dynamic_cast<engine::Image*>(&element)) {
        DrawImage(*image);
    } else if (auto* text = dynamic_cast<engine::Text*>(&element)) {
        DrawText(*text);
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&element)) {
        DrawSlider(*slider);
    }
}

void SceneDrawer::DrawImage(engine::Image& image) {
    Quad quad = ElementQuad(image.Owner(), image.size);
    DrawDecoration(image, quad);
    ButtonLook look = LookOf(image);
    Rgba tint = ToRgba(image.color);
    std::string id = image.sprite.empty() ? std::string("solid") : image.sprite;
    bool isButton = NormaliseSpriteId(id) == "button";
    int variant = 0;
    if (look.disabled) {
        tint = Darker(Desaturate(tint, 0.8f), 0.3f);
    } else if (isButton && CaptionsLockedPrice(image.Owner())) {
        tint = Darker(Desaturate(tint, 0.7f), 0.35f);
    } else if (look.pressed) {
        if (isButton)
            variant = 1;
        else
            tint = Darker(tint, 0.12f);
    }
    owner_ = &image;
    Quad body = quad;
    if (!image.look.animations.empty()) {
        double t = LookTime(image.look);
        DrawHalos(image.look, body, tint.a, t);
        Animate(image.look, body, t);
        if (const std::string* frame = OtherFrame(image.look, t)) id = *frame;
    }
    if (image.fillMethod != engine::FillMethod::None && image.FillAmount() < 1.0f)
        DrawSpritePart(id, body, tint, image.FillAmount(), static_cast<int>(image.fillMethod));
    else
        DrawSprite(id, body, tint, variant);
    owner_ = nullptr;
    if (const engine::Decoration& d = image.look.decoration;
        d.style == engine::DecorationStyle::IconOnFace && !d.icon.empty()) {
        // On the button's face: above its price, or left of it on a wide button; alone on a
        // face without a caption (the speaker), large and in the middle.
        float lift = look.pressed ? 0.0f : std::min(12 * unitPx_, quad.height * 0.1f) * 0.5f;
        bool wide = quad.width > 1.5f * quad.height;
        bool captioned = false;
        const engine::Transform& t = image.Owner().transform();
        for (std::size_t i = 0; i < t.ChildCount() && !captioned; ++i) {
            const auto* caption = t.GetChild(i)->Owner().GetComponent<engine::Text>();
            captioned = caption && !caption->text.empty();
        }
        float s = wide ? quad.height * 0.55f : std::min(quad.width, quad.height) * 0.42f;
        Quad q{{quad.centre.x, quad.centre.y - quad.height * 0.14f - lift}, s, s};
        if (wide) q.centre = {quad.centre.x - quad.width * 0.28f, quad.centre.y - lift};
        if (!captioned && !wide) {
            s = std::min(quad.width, quad.height) * 0.6f;
            q = Quad{{quad.centre.x, quad.centre.y - lift}, s, s};
        }
        DrawSprite(d.icon, q, look.disabled ? Rgba{0.75f, 0.78f, 0.85f, 0.6f} : Rgba{1, 1, 1, 1});
    }
}

namespace {

// A chip's icon sits at its left end; its text takes the rest, so the two never meet.
constexpr float kChipIconShare = 0.9f;  // of the chip's height

float ChipIconSize(float chipHeight) {
    return chipHeight * kChipIconShare;
}

// A banner's ribbon is this much taller than its text, and its notches cut this share of the
// ribbon's height into each end.
constexpr float kRibbonHeight = 1.15f;
constexpr float kRibbonNotchShare = 0.45f;

bool ChipWithIcon(const engine::Decoration& d) {
    return d.style == engine::DecorationStyle::Chip && !d.icon.empty();
}

}  // namespace

ScreenRect SceneDrawer::FreeView() const {
    float top = viewport_.y, bottom = viewport_.y + viewport_.height;
    for (const AdLayout::Banner& b : ads_.banners) {
        if (b.rect.y <= top + 1 && b.rect.y + b.rect.h > top) top = b.rect.y + b.rect.h;
        if (b.rect.y + b.rect.h >= bottom - 1 && b.rect.y < bottom) bottom = b.rect.y;
    }
    return {viewport_.x, top, viewport_.width, std::max(0.0f, bottom - top)};
}

void SceneDrawer::DrawText(engine::Text& text) {
    Quad quad = ElementQuad(text.Owner(), text.size);
    if (text.look.keepInView && !text.text.empty() && text.size.y > 0) {
        // What the text covers: its box, or its ink and the icon before it if they are wider.
        int px = static_cast<int>(std::lround(text.fontSize * quad.height / text.size.y));
        float half = quad.width * 0.5f;
        if (text_.Ready()) {
            float ink = static_cast<float>(text_.Measure(text.text, px, text.fontSize >= 30).x);
            float icon = text.look.decoration.style == engine::DecorationStyle::IconBefore
                             ? static_cast<float>(px) * 1.1f * 1.1f
                             : 0.0f;
            half = std::max(half, ink * 0.5f + icon);
        }
        const float halfHeight = quad.height * 0.5f;
        const ScreenRect free = FreeView();
        auto within = [](float c, float extent, float low, float high) {
            if (high - low < 2 * extent) return (low + high) * 0.5f;
            return std::clamp(c, low + extent, high - extent);
        };
        quad.centre.x = within(quad.centre.x, half, free.x, free.x + free.w);
        quad.centre.y = within(quad.centre.y, halfHeight, free.y, free.y + free.h);
    }
    ScreenRect icon = DrawDecoration(text, quad);
    if (text.text.empty() || text.size.y <= 0) return;
    float pxPerUnit = quad.height / text.size.y;
    float minShrink = 0.55f;
    if (ChipWithIcon(text.look.decoration)) {
        // Beside the icon, inside the chip's rounded right end; long numbers shrink to fit.
        const float left = quad.centre.x - quad.width * 0.5f + ChipIconSize(quad.height) * 1.15f;
        const float right = quad.centre.x + quad.width * 0.5f - quad.height * 0.2f;
        if (right > left) {
            quad.centre.x = (left + right) * 0.5f;
            quad.width = right - left;
        }
        minShrink = 0.3f;
    } else if (text.look.decoration.style == engine::DecorationStyle::Banner) {
        // Between the ribbon's swallowtail notches.
        quad.width = std::max(1.0f, quad.width - 2 * kRibbonNotchShare * kRibbonHeight * quad.height);
    }
    ButtonLook look = LookOf(text);
    Rgba colour = ToRgba(text.color);
    if (look.disabled) colour = Rgba{0.85f, 0.87f, 0.92f, colour.a * 0.6f};
    if (text.look.locked) DrawLockPlate(text, quad, pxPerUnit, colour);
    if (const engine::Button* button = OwningButton(text.Owner())) {
        // Labels ride on the button's face, which sits above its lip until pressed.
        if (const auto* face = button->Owner().GetComponent<engine::Image>();
            face && NormaliseSpriteId(face->sprite) == "button") {
            float lip = std::min(12 * unitPx_, ElementQuad(button->Owner(), face->size).height * 0.1f);
            quad.centre.y += look.pressed ? lip * 0.5f : -lip * 0.5f;
        }
    }
    TextAlign align = text.alignment == engine::TextAlignment::Left    ? TextAlign::Left
                      : text.alignment == engine::TextAlignment::Right ? TextAlign::Right
                                                                       : TextAlign::Center;
    ScreenRect ink = DrawTextIn(text.text, quad, text.fontSize * pxPerUnit, colour, align,
                                text.fontSize >= 30, true, minShrink);
    if (ink.w > 0) drawnTexts_.push_back({&text, text.text, ink, icon});
}

void SceneDrawer::DrawLockPlate(const engine::Text& text, Quad& quad, float pxPerUnit, Rgba& colour) {
    // A dark plate behind the ink with a lock at its left; the ink turns light and moves right
    // of the lock, so the text keeps its place and the state reads without colour.
    colour = Rgba{0.93f, 0.94f, 0.98f, colour.a};
    if (!text_.Ready() || collecting_) return;
    int px = std::max(1, static_cast<int>(std::lround(text.fontSize * pxPerUnit)));
    const float lock = static_cast<float>(px) * 1.05f;
    const float room = std::max(1.0f, quad.width - lock);
    const float ink = std::min(room, static_cast<float>(text_.Measure(text.text, px, text.fontSize >= 30).x));
    const float pad = static_cast<float>(px) * 0.3f;
    Quad plate{quad.centre, ink + lock + 3 * pad, static_cast<float>(px) * 1.35f};
    DrawSprite("chip", plate, Rgba{0.08f, 0.09f, 0.14f, 0.88f * colour.a});
    const float left = plate.centre.x - plate.width * 0.5f + pad;
    DrawSprite("lock", {{left + lock * 0.5f, plate.centre.y}, lock, lock}, Rgba{1, 1, 1, colour.a});
    quad.centre.x = left + lock + pad + ink * 0.5f;
    quad.width = ink + 2;
}

void SceneDrawer::DrawSlider(engine::Slider& slider) {
    Quad quad = ElementQuad(slider.Owner(), slider.size);
    DrawDecoration(slider, quad);
    DrawSprite("track", quad, ToRgba(slider.backgroundColor));
    float v = slider.NormalizedValue();
    if (v <= 0) return;
    float inset = std::max(1.0f, quad.height * 0.14f);
    Quad fill = quad;
    fill.height = quad.height - 2 * inset;
    float full = quad.width - 2 * inset;
    fill.width = std::max(fill.height, full * v);
    fill.centre.x = quad.centre.x - full * 0.5f + fill.width * 0.5f;
    DrawSprite("pill", fill, ToRgba(slider.fillColor));
}

ScreenRect SceneDrawer::DrawDecoration(const engine::UiElement& element, const Quad& quad) {
    const engine::Decoration& d = element.look.decoration;
    if (d.style == engine::DecorationStyle::None || quad.width < 2 || quad.height < 2) return {};
    const auto* text = dynamic_cast<const engine::Text*>(&element);
    bool empty = text && text->text.empty();
    ScreenRect icon;
    auto drawIcon = [&](const Quad& q) {
        DrawSprite(d.icon, q, Rgba{1, 1, 1, 1});
        icon = {q.centre.x - q.width * 0.5f, q.centre.y - q.height * 0.5f, q.width, q.height};
    };
    switch (d.style) {
        case engine::DecorationStyle::Chip:
            DrawSprite("chip", quad, ToRgba(d.color));
            if (!d.icon.empty()) {
                float s = ChipIconSize(quad.height);
                drawIcon({{quad.centre.x - quad.width * 0.5f + s * 0.55f, quad.centre.y}, s, s});
            }
            break;
        case engine::DecorationStyle::IconBefore:
            if (text && !empty && text->size.y > 0 && !d.icon.empty()) {
                int px = static_cast<int>(std::lround(text->fontSize * quad.height / text->size.y));
                float inkWidth = static_cast<float>(text_.Measure(text->text, px, text->fontSize >= 30).x);
                float s = static_cast<float>(px) * 1.1f;
                drawIcon({{quad.centre.x - inkWidth * 0.5f - s * 0.6f, quad.centre.y}, s, s});
            }
            break;
        case engine::DecorationStyle::Banner: {
            if (empty) break;
            Rgba ink = text ? ToRgba(text->color) : ToRgba(d.color);
            Rgba colour = Mix(ink, ToRgba(d.color), 1 - d.inkShare).WithAlpha(d.color.a);
            Quad band = quad;
            band.height = quad.height * kRibbonHeight;
            DrawSprite("banner", band, colour);
            break;
        }
        case engine::DecorationStyle::Track: {
            Quad track = quad;
            track.width += quad.height * 0.6f;
            track.height *= 1.6f;
            DrawSprite("track", track, ToRgba(d.color));
            break;
        }
        case engine::DecorationStyle::IconOnFace:  // over the face, drawn with the image
        case engine::DecorationStyle::None:
            break;
    }
    return icon;
}

namespace {

float Wave(double t, float rate) {
    return static_cast<float>(std::sin(t * static_cast<double>(rate)));
}

}  // namespace

void SceneDrawer::DrawRenderer(const engine::Renderer& renderer) {
    struct OwnerScope {
        const void*& slot;
        ~OwnerScope() { slot = nullptr; }
    } scope{owner_};
    owner_ = &renderer;
    const engine::GameObject& object = renderer.Owner();
    Quad quad = ElementQuad(object, renderer.size);
    if (quad.width < 0.5f || quad.height < 0.5f) return;
    const engine::Look& look = renderer.look;
    std::string_view sprite = renderer.sprite;
    engine::LookShading shading = look.shading;
    bool upright = look.upright;
    if (sprite.empty()) {  // a plain shape: a ball facing the viewer, or a rounded box
        bool round = renderer.shape == engine::RenderShape::Circle;
        sprite = round ? "ball" : "rounded";
        if (round) {
            shading = engine::LookShading::Hue;
            upright = true;
        }
    }
    Rgba colour = ToRgba(renderer.FinalColor());
    if (shading == engine::LookShading::Hue)
        colour = HueOf(colour);
    else if (shading == engine::LookShading::AlphaOnly)
        colour = Rgba{1, 1, 1, colour.a};
    colour.a = std::max(colour.a, look.minAlpha);
    const double t = LookTime(look);

    Quad body = quad;
    if (upright) {
        body.angle = 0;
        body.flip = false;
    }
    const std::string* otherFrame = OtherFrame(look, t);
    DrawHalos(look, body, colour.a, t);
    if (const engine::LookAnimation* a = look.Find(engine::AnimationKind::VelocityTrail)) {
        engine::Vec2 up{0, -1};  // on screen: behind the way it moves
        if (const auto* rigid = object.GetComponent<engine::RigidBody>()) {
            engine::Vec2 v = rigid->velocity();
            float speed = std::sqrt(v.x * v.x + v.y * v.y);
            if (speed > 0.2f) up = {-v.x / speed, v.y / speed};
        }
        float flicker = 1.0f + a->amount * Wave(t, a->rate);
        Quad trail = body;
        trail.width = quad.width * a->scale.x;
        trail.height = quad.height * a->scale.y * flicker;
        trail.centre = {quad.centre.x + up.x * quad.height * a->offset,
                        quad.centre.y + up.y * quad.height * a->offset};
        trail.angle = std::atan2(up.x, -up.y) * kRadToDeg;
        DrawSprite(otherFrame ? *otherFrame : a->sprite, trail,
                   Multiply(ToRgba(a->color), Rgba{1, 1, 1, colour.a}));
        otherFrame = nullptr;  // the trail took the other frame
    }
    Animate(look, body, t);
    DrawSprite(otherFrame ? std::string_view(*otherFrame) : sprite, body, colour);
}

double SceneDrawer::LookTime(const engine::Look& look) const {
    return look.clock == engine::LookClock::Real ? realTime_ : gameTime_;
}

const std::string* SceneDrawer::OtherFrame(const engine::Look& look, double t) {
    const engine::LookAnimation* a = look.Find(engine::AnimationKind::AlternateFrame);
    if (!a || a->rate <= 0 || a->sprite.empty()) return nullptr;
    return static_cast<long long>(t * static_cast<double>(a->rate)) % 2 == 1 ? &a->sprite : nullptr;
}

void SceneDrawer::DrawHalos(const engine::Look& look, const Quad& body, float alpha, double t) {
    for (const engine::LookAnimation& a : look.animations) {
        if (a.kind != engine::AnimationKind::Halo) continue;
        Quad halo = body;
        halo.width *= a.scale.x;
        halo.height *= a.scale.y;
        float glow = a.color.a + a.amount * (0.5f + 0.5f * Wave(t, a.rate));
        DrawSprite(a.sprite, halo, ToRgba(a.color).WithAlpha(glow * alpha));
    }
}

void SceneDrawer::Animate(const engine::Look& look, Quad& body, double t) {
    for (const engine::LookAnimation& a : look.animations) {
        if (a.kind == engine::AnimationKind::Pulse) {
            float k = 1.0f + a.amount * Wave(t, a.rate);
            body.width *= k;
            body.height *= k;
        } else if (a.kind == engine::AnimationKind::Spin) {
            body.angle += static_cast<float>(std::fmod(t * static_cast<double>(a.rate), 360.0));
        }
    }
}

void SceneDrawer::DrawParticles(engine::Engine& engine, bool bursts) {
    engine.Objects().ForEachObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components())
            if (const auto* emitter = dynamic_cast<const engine::ParticleEmitter*>(component.get()))
                DrawEmitter(*emitter, bursts);
    });
}

void SceneDrawer::DrawEmitter(const engine::ParticleEmitter& emitter, bool bursts) {
    if ((emitter.burstOnPlay > 0) != bursts) return;
    float pxPerWorld = viewport_.height / (2 * view_.orthographicSize);
    const auto& particles = emitter.Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const engine::Particle& p = particles[i];
        float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
        float fade = (t < 0.7f ? 1.0f : (1 - t) / 0.3f) * Clamp01(t * 12 + 0.1f);
        Rgba colour{p.color.r, p.color.g, p.color.b, p.color.a * fade};
        engine::Vec2 at = ToScreen({p.position.x, p.position.y, 0});
        float size = std::max(2.0f, p.size * pxPerWorld);
        float angle = std::atan2(-p.velocity.y, p.velocity.x) * kRadToDeg;
        switch (emitter.look) {
            case engine::ParticleLook::Streak: {
                float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
                float length = std::max(size * 6, speed * 0.12f * pxPerWorld);
                DrawSoft("streak", at, length, std::max(3.0f, size * 0.35f), angle,
                         colour.WithAlpha(std::min(1.0f, colour.a * 1.4f)));
                break;
            }
            case engine::ParticleLook::Drop:
                DrawSoft("droplet", at, size * 0.9f, size * 1.35f, angle - 90, colour);  // round end first
                break;
            case engine::ParticleLook::Spark:
                DrawSoft("spark", at, size * 2.2f, size * 2.2f, p.age * 180.0f, colour);
                break;
            case engine::ParticleLook::Confetti: {
                Rgba c = Mix(colour, kConfetti[i % std::size(kConfetti)], 0.65f).WithAlpha(colour.a);
                float spin = p.age * (200.0f + 300.0f * Hash01(static_cast<std::uint32_t>(i)));
                DrawSoft("confetti", at, size * 1.6f, size * 1.6f, spin, c);
                break;
            }
            case engine::ParticleLook::Dot:
                DrawSoft("particle", at, size * 1.6f, size * 1.6f, 0, colour);
                break;
        }
    }
}

void SceneDrawer::DrawBanners() {
    float dp = ads_.dp;
    for (const AdLayout::Banner& b : ads_.banners) {
        Quad q{{b.rect.x + b.rect.w * 0.5f, b.rect.y + b.rect.h * 0.5f}, b.rect.w, b.rect.h};
        DrawSprite("rounded", q, palette::kAdCard);
        Quad badge{{b.rect.x + 22 * dp, q.centre.y}, 30 * dp, 20 * dp};
        DrawSprite("chip", badge, palette::kGold);
        DrawTextIn("Ad", badge, 12 * dp, palette::kAdInk, TextAlign::Center, true, false);
        Quad label{{q.centre.x + 16 * dp, q.centre.y}, b.rect.w - 60 * dp, b.rect.h};
        DrawTextIn(b.banner.label.empty() ? "Test Ad" : b.banner.label, label, 16 * dp, palette::kAdInk,
                   TextAlign::Center, true, false);
    }
}

void SceneDrawer::DrawAdScreen() {
    const engine::AdOverlay& o = *ads_.overlay;
    float dp = ads_.dp;
    const ScreenRect& all = ads_.screen;
    DrawSprite("backdrop", {{all.x + all.w * 0.5f, all.y + all.h * 0.5f}, all.w, all.h},
               Rgba{0.55f, 0.55f, 0.6f, 1});
    Quad badge{{all.x + 36 * dp, all.y + 36 * dp}, 44 * dp, 24 * dp};
    DrawSprite("chip", badge, palette::kGold);
    DrawTextIn("AD", badge, 13 * dp, palette::kAdInk, TextAlign::Center, true, false);
    const ScreenRect& card = ads_.card;
    Quad cardQuad{{card.x + card.w * 0.5f, card.y + card.h * 0.5f}, card.w, card.h};
    DrawSprite("panel", cardQuad, palette::kAdCard);
    // The ad's "picture": a band in the accent colour with its label.
    Quad hero{{cardQuad.centre.x, card.y + card.h * 0.3f}, card.w * 0.84f, card.h * 0.36f};
    DrawSprite("rounded", hero, palette::kAdAccent);
    DrawTextIn(o.label.empty() ? "Test Ad" : o.label, hero, 34 * dp, Rgba{1, 1, 1, 1}, TextAlign::Center);
    bool rewarded = o.kind == engine::AdKind::RewardedVideo;
    Quad kind{{cardQuad.centre.x, card.y + card.h * 0.56f}, card.w * 0.9f, 30 * dp};
    DrawTextIn(rewarded                           ? "Rewarded video"
               : o.kind == engine::AdKind::Banner ? "Banner"
                                                  : "Interstitial",
               kind, 20 * dp, palette::kAdInk, TextAlign::Center, true, false);
    if (rewarded) {
        Quad info{{cardQuad.centre.x, card.y + card.h * 0.66f}, card.w * 0.9f, 26 * dp};
        char line[64];
        if (o.secondsUntilReward > 0)
            std::snprintf(line, sizeof line, "Reward in %d s",
                          static_cast<int>(std::ceil(o.secondsUntilReward)));
        else
            std::snprintf(line, sizeof line, "Reward earned!");
        DrawTextIn(line, info, 17 * dp, Darker(palette::kAdAccent, 0.2f), TextAlign::Center, true, false);
    }
    const ScreenRect& more = ads_.learnMore;
    DrawSprite("button", {{more.x + more.w * 0.5f, more.y + more.h * 0.5f}, more.w, more.h},
               palette::kAdAccent);
    DrawTextIn("LEARN MORE", {{more.x + more.w * 0.5f, more.y + more.h * 0.45f}, more.w, more.h}, 18 * dp,
               Rgba{1, 1, 1, 1}, TextAlign::Center);
    const ScreenRect& close = ads_.close;
    Quad closeQuad{{close.x + close.w * 0.5f, close.y + close.h * 0.5f}, close.w, close.h};
    if (o.closeVisible) {
        DrawSprite("circle", closeQuad, Rgba{1, 1, 1, 0.95f});
        DrawTextIn("\xE2\x9C\x95", closeQuad, close.h * 0.5f, palette::kAdInk, TextAlign::Center, true,
                   false);
    } else if (rewarded && o.secondsUntilReward > 0) {
        // The countdown ring where the close control will appear.
        DrawSprite("circle", closeQuad, Rgba{1, 1, 1, 0.18f});
        DrawSpritePart("circle", closeQuad, Rgba{1, 1, 1, 0.85f},
                       static_cast<float>(std::clamp(o.secondsUntilReward / 5.0, 0.0, 1.0)),
                       static_cast<int>(engine::FillMethod::Radial));
        char n[16];
        std::snprintf(n, sizeof n, "%d", static_cast<int>(std::ceil(o.secondsUntilReward)));
        Quad inner = closeQuad;
        inner.width *= 0.72f;
        inner.height *= 0.72f;
        DrawSprite("circle", inner, Hex(0x1b1f3b));
        DrawTextIn(n, inner, close.h * 0.36f, Rgba{1, 1, 1, 1}, TextAlign::Center, true, false);
    }
}

void SceneDrawer::DrawTitleCard() {
    // A scene with nothing to draw (the splash before it has art): the game's title.
    float cx = viewport_.x + viewport_.width * 0.5f, cy = viewport_.y + viewport_.height * 0.42f;
    float u = unitPx_;
    float bob = static_cast<float>(std::sin(realTime_ * 2.0)) * 12 * u;
    DrawSprite("glow", {{cx, cy - 120 * u}, 700 * u, 700 * u}, Rgba{0.45f, 0.6f, 1, 0.35f});
    DrawSprite("hook", {{cx + 40 * u, cy - 230 * u + bob}, 300 * u, 300 * u}, Rgba{1, 1, 1, 1});
    DrawSprite("ball", {{cx + 40 * u, cy - 190 * u + bob}, 150 * u, 150 * u}, Hex(0xff5e5e));
    DrawSprite("ball", {{cx - 250 * u, cy - 420 * u}, 90 * u, 90 * u}, Hex(0x4fc3f7));
    DrawSprite("ball", {{cx + 290 * u, cy - 470 * u}, 70 * u, 70 * u}, Hex(0x7ee081));
    DrawSprite("ball", {{cx - 330 * u, cy - 120 * u}, 60 * u, 60 * u}, Hex(0xffc93c));
    Quad title{{cx, cy + 130 * u}, 1000 * u, 200 * u};
    DrawTextIn("HOOKFALL", title, 170 * u, palette::kGold, TextAlign::Center);
    Quad tagline{{cx, cy + 260 * u}, 1000 * u, 80 * u};
    DrawTextIn("catch them all", tagline, 50 * u, Rgba{0.85f, 0.9f, 1, 0.85f}, TextAlign::Center, false);
    int dots = static_cast<int>(realTime_ * 3.0) % 4;
    for (int i = 0; i < 3; ++i)
        DrawSprite("circle", {{cx + static_cast<float>(i - 1) * 50 * u, cy + 420 * u}, 22 * u, 22 * u},
                   Rgba{1, 1, 1, i < dots ? 0.9f : 0.25f});
}

namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void SceneDrawer::DrawSoundChip(engine::Engine& engine, const DrawExtras& extras) {
    soundChip_ = {};
    if (extras.soundChip <= 0.003f) return;
    // What the chip must not cover: every shown control and every text, and the banners.
    std::vector<ScreenRect> taken;
    auto add = [&taken](const Quad& q) {
        float hw = (std::fabs(q.angle) < 0.01f ? q.width : std::max(q.width, q.height)) * 0.5f;
        float hh = (std::fabs(q.angle) < 0.01f ? q.height : std::max(q.width, q.height)) * 0.5f;
        taken.push_back({q.centre.x - hw, q.centre.y - hh, 2 * hw, 2 * hh});
    };
    if (auto* ui = engine.FindService<engine::UiService>())
        ui->ForEachElement([&](engine::UiElement& element) {
            const auto* text = dynamic_cast<const engine::Text*>(&element);
            if ((text && !text->text.empty()) || OwningButton(element.Owner()))
                add(ElementQuad(element.Owner(), element.size));
        });
    for (const AdLayout::Banner& b : ads_.banners) taken.push_back(b.rect);
    // Places in the field's reference units from its centre: beside the progress bar under the
    // heads-up row, then the corners.
    constexpr engine::Vec2 kPlaces[] = {{-425, 650}, {425, 560}, {-425, -920}, {425, -920}, {0, 920}};
    float u = unitPx_;
    ScreenRect chosen{};
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        float cx = viewport_.x + viewport_.width * 0.5f + kPlaces[i].x * u;
        float cy = viewport_.y + viewport_.height * 0.5f - kPlaces[i].y * u;
        ScreenRect r{cx - 105 * u, cy - 28 * u, 210 * u, 56 * u};
        if (i == 0) chosen = r;  // everything taken: the first place
        if (std::none_of(taken.begin(), taken.end(), [&r](const ScreenRect& t) { return Overlap(r, t); })) {
            chosen = r;
            break;
        }
    }
    soundChip_ = chosen;
    float a = Clamp01(extras.soundChip);
    Quad chip{{chosen.x + chosen.w * 0.5f, chosen.y + chosen.h * 0.5f}, chosen.w, chosen.h};
    DrawSprite("chip", chip, palette::kChip.WithAlpha(palette::kChip.a * a));
    Quad icon{{chosen.x + 30 * u, chip.centre.y}, 40 * u, 40 * u};
    DrawSprite(extras.muted ? "soundoff" : "soundon", icon, Rgba{1, 1, 1, a});
    Quad label{{chip.centre.x + 20 * u, chip.centre.y}, chosen.w - 50 * u, chosen.h};
    DrawTextIn(extras.muted ? "MUTED" : "SOUND ON", label, 28 * u, Rgba{1, 1, 1, 0.9f * a},
               TextAlign::Center);
}

void SceneDrawer::DrawPauseVeil(const DrawExtras& extras) {
    float u = unitPx_;
    if (!extras.paused) return;
    SDL_SetRenderDrawColor(renderer_, Channel(palette::kPauseVeil.r), Channel(palette::kPauseVeil.g),
                           Channel(palette::kPauseVeil.b), Channel(palette::kPauseVeil.a));
    SDL_FRect all{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderFillRectF(renderer_, &all);
    Quad card{{all.x + all.w * 0.5f, all.y + all.h * 0.5f}, 620 * u, 260 * u};
    DrawSprite("panel", card, Rgba{0.05f, 0.07f, 0.15f, 0.9f});
    DrawTextIn("PAUSED", {{card.centre.x, card.centre.y - 30 * u}, card.width, 100 * u}, 76 * u,
               Rgba{1, 1, 1, 1}, TextAlign::Center);
    DrawTextIn("back in the window to go on", {{card.centre.x, card.centre.y + 60 * u}, card.width, 60 * u},
               34 * u, Rgba{0.8f, 0.85f, 1, 0.9f}, TextAlign::Center, false);
}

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
    for (auto it = latestOfFamily_.begin(); it != latestOfFamily_.end();)
        it = cache_.count(it->second) ? std::next(it) : latestOfFamily_.erase(it);
}

}  // namespace desktop
