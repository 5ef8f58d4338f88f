#pragma once

// Draws the engine's state onto any SDL_Renderer: the window's, or a software renderer on a
// surface for screenshots and tests. Reads the scene only; it never changes game state.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/content/Pixels.h"
#include "app/desktop/AdLayout.h"
#include "app/desktop/SpriteAtlas.h"
#include "app/desktop/TextRenderer.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/ViewLayout.h"

namespace engine {
class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
struct Look;
class ParticleEmitter;
class Renderer;
class Slider;
class Text;
class UiElement;
}  // namespace engine

namespace desktop {

// What the host knows beyond the scene.
struct DrawExtras {
    std::vector<engine::Vec2> heldPointsWorld;  // pointers that are down: their controls look pressed
    bool paused = false;                        // the window lost focus: a veil over the game
    // Everything but the ink of texts (their plates, chips and ribbons stay), each text still
    // laid out and listed in DrawnTexts: what a text stands on, for measuring its contrast.
    bool inkless = false;
};

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<const SpriteAtlas> atlas);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws one frame (does not present it). False when it drew nothing: a scene that has just
    // opened is still being baked in slices (SetBakeBudget), and the last picture should stay.
    bool Draw(engine::Engine& engine, const DrawExtras& extras = {});
    // Where there are no threads (the page): after a switch to another scene, each frame bakes
    // the new scene's sprites for about this long and draws nothing until they are all baked,
    // so no frame stalls on them (the last picture stays a few frames longer). The first frame,
    // and a host without a budget (0, the default), bake them all at once, on several threads.
    void SetBakeBudget(std::int64_t micros) { bakeBudgetMicros_ = micros; }

    // The renderer's output size in pixels.
    engine::Vec2 OutputSize() const;
    const TextRenderer& Text() const { return text_; }
    std::size_t CachedTextures() const { return cache_.size(); }
    // Sprite pixels painted or scaled for the last frame (0 once everything drawn is cached).
    std::size_t BakedLastFrame() const { return bakedThisFrame_; }
    // Sprite pixels painted or scaled by the last Draw, its first pass's bakes included.
    std::size_t PaintedLastDraw() const { return paintedThisDraw_; }
    // Large frames being baked a band a frame (SetBakeBudget), not drawn yet.
    std::size_t BandedPending() const { return banded_.size(); }
    // The ads as last drawn, for input to hit.
    const AdLayout& Ads() const { return ads_; }
    // Each scene text of the last frame as drawn, in pixels: its ink and the icon of its
    // decoration (empty without one), so layouts can be checked against what a player sees.
    struct DrawnText {
        const engine::Text* text = nullptr;
        std::string content;
        ScreenRect ink;
        ScreenRect icon;
        Rgba colour;  // the ink as drawn (a disabled or locked text's own)
    };
    const std::vector<DrawnText>& DrawnTexts() const { return drawnTexts_; }

private:
    struct Quad {  // an element or renderer on screen
        engine::Vec2 centre;
        float width = 0, height = 0;  // pixels
        float angle = 0;              // degrees clockwise on screen
        bool flip = false;
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, margin = 0;
        std::uint64_t lastUsed = 0;
        std::size_t pixels = 0;
        int textureWidth = 0, textureHeight = 0;  // a picture drawn past its painted size is smaller
        // Painted at half the size for a first picture (a host without threads), stretched
        // until its full-size bake is done a band a frame.
        bool provisional = false;
    };

    const Cached* Sprite(std::string_view id, int w, int h, Rgba tint, int variant = 0);
    Cached* Upload(std::string key, const std::string& family, BakedPixels baked, int w, int h);
    // Bakes what the first pass found missing: all of it (budget 0, on several threads), or for
    // about budgetMicros, at least one; true once nothing is left.
    bool BakeQueued(std::int64_t budgetMicros);
    // With a bake budget, after a scene's first picture: a large frame not baked yet is painted
    // a band a frame (AdvanceBanded); meanwhile the object shows its last sprite, if any.
    const Cached* StartBanded(const std::string& key, const std::string& family, std::string_view id, int w,
                              int h, Rgba tint, int variant, bool& banding);
    const Cached* StandIn(const std::string& family, std::string_view id);
    // Paints the banded bakes still wanted for about budgetMicros; uploads those finished.
    void AdvanceBanded(std::int64_t budgetMicros);
    void WarnIfUnknown(std::string_view id);
    void DrawFrame(engine::Engine& engine, const DrawExtras& extras);
    void DrawSprite(std::string_view id, const Quad& quad, Rgba tint, int variant = 0);
    // What reaches past the field above and below it (a tall screen's bands): an opaque sprite
    // is drawn only there, since the field draws its own part over the rest, sparing the
    // renderer a second fill of the field; a sprite with see-through pixels is drawn whole.
    void DrawOutsideField(std::string_view id, const Quad& quad, Rgba tint);
    void DrawSpritePart(std::string_view id, const Quad& quad, Rgba tint, float fill, int fillMethod);
    void DrawSoft(std::string_view id, engine::Vec2 centre, float w, float h, float angle, Rgba colour);
    // The host's own texts (title card, ads, pause veil), set by the engine's one text rule in
    // the quad. Returns where the ink went (empty when nothing was drawn). `minShrink` is the
    // smallest share of the font size a line may be fitted down to.
    ScreenRect DrawTextIn(std::string_view text, const Quad& quad, float fontPx, Rgba colour, TextAlign align,
                          bool bold = true, bool shadow = true, float minShrink = 0.55f);
    // A set text's lines inside `ink` (screen pixels), at `scale` screen pixels to the setting's
    // own; turned by `angle` about `pivot`. Returns where the ink went.
    ScreenRect DrawLines(const engine::TextSetting& set, float scale, const ScreenRect& ink, TextAlign align,
                         Rgba colour, bool shadow, float angle, engine::Vec2 pivot);
    // A rectangle of the design view on screen, as a quad turned by `angle`.
    Quad FromView(const engine::ViewRect& rect, float angle) const;
    static engine::ViewRect RectOf(const Quad& quad);

    Quad ElementQuad(const engine::GameObject& object, engine::Vec2 size) const;
    engine::Vec2 ToScreen(engine::Vec3 world) const;

    void DrawBackdrop(engine::Engine& engine);
    const engine::Image* FieldBackground(const std::vector<engine::Canvas*>& canvases) const;
    bool CoveredByBackground(const std::vector<engine::Canvas*>& canvases) const;
    void DrawBars(engine::Engine& engine, const std::vector<engine::Canvas*>& canvases);
    void DrawEdgePieces(const engine::GameObject& object);
    // Copies the cached sprite over the quad (a plain copy when it is drawn at its own size).
    void CopySprite(const Cached& cached, const Quad& quad, int w, int h);
    // The cached sprite drawn for the quad (null while collecting), with its baked size.
    const Cached* SpriteFor(std::string_view id, const Quad& quad, Rgba tint, int variant, int& w, int& h);
    void DrawCanvasTree(engine::GameObject& object);
    void DrawElement(engine::UiElement& element);
    void DrawImage(engine::Image& image);
    void DrawText(engine::Text& text);
    void DrawSlider(engine::Slider& slider);
    // Returns the rectangle of the decoration's icon, if it drew one.
    ScreenRect DrawDecoration(const engine::UiElement& element, const engine::DecorationParts& parts,
                              float angle);
    void DrawRenderer(const engine::Renderer& renderer);
    // A look's animations: the time it follows, the other frame when it is shown, halos behind
    // the body, and the spin and pulse of the body itself.
    double LookTime(const engine::Look& look) const;
    static const std::string* OtherFrame(const engine::Look& look, double t);
    void DrawHalos(const engine::Look& look, const Quad& body, float alpha, double t);
    static void Animate(const engine::Look& look, Quad& body, double t);
    void DrawParticles(engine::Engine& engine, bool bursts);
    void DrawEmitter(const engine::ParticleEmitter& emitter, bool bursts);
    void DrawBanners();
    void DrawAdScreen();
    void DrawTitleCard();
    void DrawPauseVeil(const DrawExtras& extras);
    // The colour over the bands beside the field (a veil reaching on past it).
    void FillBands(Rgba colour);
    void EvictUnused();

    // Per frame.
    struct ButtonLook {
        bool pressed = false;
        bool disabled = false;
    };
    ButtonLook LookOf(const engine::UiElement& element) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<const SpriteAtlas> atlas_;
    TextRenderer text_;
    std::unordered_map<std::string, Cached> cache_;
    std::unordered_map<std::string, std::string> latestOfFamily_;  // for sizes that change every frame
    std::unordered_map<const void*, std::string> lastOfOwner_;     // each element's last sprite
    struct Banded {
        std::string family;
        int w = 0, h = 0;
        std::unique_ptr<SpriteAtlas::BandedBake> bake;
        std::uint64_t wanted = 0;  // the last frame that asked for it
    };
    std::unordered_map<std::string, Banded> banded_;
    struct SizeSeen {
        int w = 0, h = 0;
        std::uint64_t frame = 0;
    };
    std::unordered_map<std::string, SizeSeen> sizeOfFamily_;  // the size each family was last asked for
    std::size_t cachedPixels_ = 0;
    std::size_t bakedThisFrame_ = 0;
    std::size_t paintedThisDraw_ = 0;
    std::uint64_t frame_ = 0;

    engine::Engine* engine_ = nullptr;
    engine::CameraView view_;
    engine::CameraView layoutView_;
    engine::ViewRect freeView_;
    engine::Vec2 output_{};
    engine::Viewport viewport_{};
    float unitPx_ = 1;  // pixels per reference canvas unit (1/1920 of the field's height)
    double gameTime_ = 0;
    double realTime_ = 0;
    std::unordered_set<const engine::Button*> pressed_;
    std::size_t drawnThings_ = 0;
    const void* owner_ = nullptr;  // the scene element being drawn
    // The first pass of a frame that opens a scene only collects what must be baked.
    struct BakeJob {
        std::string key, family, id;
        int w, h;
        Rgba tint;
        int variant;
    };
    bool collecting_ = false;
    bool inkless_ = false;
    std::vector<BakeJob> queued_;
    std::unordered_set<std::string> queuedKeys_;
    int lastScene_ = -1;
    std::size_t lastBaked_ = 0;
    std::int64_t bakeBudgetMicros_ = 0;
    bool opening_ = false;  // a switched scene is being baked in slices
    int deferredFrames_ = 0;
    AdLayout ads_;
    std::vector<DrawnText> drawnTexts_;
    bool warnedText_ = false;
    std::unordered_set<std::string> warnedSprites_;
};

}  // namespace desktop
