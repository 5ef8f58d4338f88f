#include "game/frontend/SoundChip.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"
#include "engine/ui/ViewLayout.h"

namespace game {

namespace {

// Places in the canvas's reference units from the view's centre: beside the progress bar under
// the heads-up row, then beside a panel in the middle, then the corners, then the menu's gaps
// (between PLAY and the row under it, and above its bottom row, clear of a dialogue).
constexpr engine::Vec2 kPlaces[] = {{-350, 650}, {350, 560}, {-350, 300}, {350, 300}, {-350, -915},
                                    {350, -915}, {0, 915},   {0, -135},   {0, -774}};

const engine::GameObject* OwningButton(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (t->Owner().GetComponent<engine::Button>()) return &t->Owner();
        if (t->Owner().GetComponent<engine::Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

void SoundChip::Start() {
    wasMuted_ = GetEngine().Service<engine::AudioService>().Muted();
    Update();
}

void SoundChip::Update() {
    engine::Engine& engine = GetEngine();
    const bool muted = engine.Service<engine::AudioService>().Muted();
    const double now = engine.Time().RealTime();
    if (wasMuted_ && !muted) soundOnAt_ = now;
    wasMuted_ = muted;
    if (muted) {
        Show(1);
        return;
    }
    if (soundOnAt_ < 0) {
        Show(0);
        return;
    }
    const double since = now - soundOnAt_;
    Show(static_cast<float>(std::clamp((kSoundOnSeconds + kFadeSeconds - since) / kFadeSeconds, 0.0, 1.0)));
}

void SoundChip::Show(float strength) {
    engine::Text* text = chip.Get();
    if (!text) return;
    const bool shown = strength > 0.003f;
    if (text->Owner().ActiveSelf() != shown) text->Owner().SetActive(shown);
    if (!shown) return;
    const bool muted = wasMuted_;
    text->text = muted ? kMutedText : kSoundOnText;
    text->look.decoration.icon = muted ? kMutedIcon : kSoundOnIcon;
    text->color = engine::Color{ink.r, ink.g, ink.b, ink.a * strength};
    text->look.decoration.color = engine::Color{plate.r, plate.g, plate.b, plate.a * strength};
    Place();
}

void SoundChip::Place() {
    engine::Text* text = chip.Get();
    engine::Engine& engine = GetEngine();
    // What the chip must not cover: every shown control and text, and the banners.
    const engine::CameraView view = engine::DesignView(engine);
    const engine::ViewRect free = engine::FreeView(engine);
    std::vector<engine::ViewRect> taken;
    if (auto* ui = engine.FindService<engine::UiService>())
        ui->ForEachElement([&](engine::UiElement& element) {
            const engine::GameObject& owner = element.Owner();
            if (&owner == &text->Owner() || !owner.ActiveInHierarchy() || !element.enabled) return;
            const auto* other = dynamic_cast<const engine::Text*>(&element);
            const bool isText = other && !other->text.empty();
            const engine::GameObject* control = OwningButton(owner);
            if (!isText && !control) return;
            // A veil over the whole view (a dialogue's backdrop, and the panel on it) leaves what
            // shows through it to be avoided for itself.
            if (!isText) {
                const std::optional<engine::ViewRect> hit = engine::ControlRect(view, *control);
                if (hit && engine::WholeView().Inside(*hit)) return;
            }
            // A text's box, or its ink where that goes beyond the box.
            engine::ViewRect rect = engine::BoxInView(view, owner, element.size);
            if (std::optional<engine::LaidOut> laid = engine::LayOut(view, owner, free); laid && laid->shown)
                rect = rect.Union(laid->rect);
            taken.push_back(rect);
        });
    const float unit = engine::kViewHeight / engine::Canvas::kReferenceHeight;
    const float w = text->size.x * unit, h = text->size.y * unit;
    // The first place that covers nothing; with none, the one that covers least.
    engine::Vec2 chosen = kPlaces[0];
    float least = -1;
    for (const engine::Vec2 place : kPlaces) {
        const float cx = engine::kViewWidth * 0.5f + place.x * unit,
                    cy = engine::kViewHeight * 0.5f - place.y * unit;
        const engine::ViewRect r{cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
        if (!r.Inside(free)) continue;
        float covered = 0;
        for (const engine::ViewRect& t : taken) covered += r.SharedArea(t);
        if (least < 0 || covered < least) {
            least = covered;
            chosen = place;
        }
        if (covered <= 0) break;
    }
    text->Owner().transform().localPosition = {chosen.x, chosen.y, 0};
}

}  // namespace game
