#include "app/desktop/SceneDrawerParts.h"

// The interface: canvases, images, texts and sliders.

namespace desktop {

using namespace drawing;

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
    Rgba tint = ToRgba(image.look.FillColor(image.FillAmount(), image.color));
    std::string id = image.sprite.empty() ? std::string("solid") : image.sprite;
    bool isButton = NormaliseSpriteId(id) == "button";
    int variant = 0;
    // A control out of use, or one whose price the coins do not cover, goes dark and grey: it
    // differs from a live one in lightness, not in hue alone, and its captions turn light.
    if (look.disabled) {
        tint = Darker(Desaturate(tint, 0.8f), 0.82f);
    } else if (isButton && CaptionsLockedPrice(image.Owner())) {
        tint = Darker(Desaturate(tint, 0.7f), 0.7f);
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
    // A plain layer over the whole field (a dialogue's dim, the pause's veil, the loading
    // screen) goes on over a tall or wide screen's bands, so nothing outside it stays bright.
    if (NormaliseSpriteId(id) == "solid" && std::fabs(body.angle) < 0.01f &&
        body.centre.x - body.width * 0.5f <= viewport_.x + 1 &&
        body.centre.x + body.width * 0.5f >= viewport_.x + viewport_.width - 1 &&
        body.centre.y - body.height * 0.5f <= viewport_.y + 1 &&
        body.centre.y + body.height * 0.5f >= viewport_.y + viewport_.height - 1)
        FillBands(tint);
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
    if (look.disabled) {
        colour = Rgba{0.84f, 0.86f, 0.92f, colour.a};
    } else if (const engine::Button* button = OwningButton(text.Owner());
               button && !text.look.locked && DimmedForLockedPrice(button->Owner())) {
        colour = Rgba{0.93f, 0.94f, 0.98f, colour.a};
    }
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
    // A scene's line never shrinks below what a phone shows legibly (24 view pixels): it takes
    // two lines instead when its box has room for them. Chip numbers may shrink further.
    const int legible = ChipWithIcon(text.look.decoration) ? 0 : static_cast<int>(kLegiblePx * unitPx_);
    ScreenRect ink = DrawTextIn(text.text, quad, text.fontSize * pxPerUnit, colour, align,
                                text.fontSize >= 30, true, minShrink, legible);
    if (ink.w > 0) drawnTexts_.push_back({&text, text.text, ink, icon, colour});
}

void SceneDrawer::DrawLockPlate(const engine::Text& text, Quad& quad, float pxPerUnit, Rgba& colour) {
    // A dark plate behind the ink with a lock at its left; the ink turns light and moves right
    // of the lock, so the text keeps its place and the state reads without colour.
    colour = Rgba{0.93f, 0.94f, 0.98f, colour.a};
    if (!text_.Ready() || collecting_) return;
    int px = std::max(1, static_cast<int>(std::lround(text.fontSize * pxPerUnit)));
    const float lock = static_cast<float>(px) * 1.05f;
    const float pad = static_cast<float>(px) * 0.3f;
    // The plate stays within the text's box: a long price shrinks to the room the lock leaves.
    const float room = std::max(1.0f, quad.width - lock - 3 * pad);
    const float ink = std::min(room, static_cast<float>(text_.Measure(text.text, px, text.fontSize >= 30).x));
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

}  // namespace desktop
