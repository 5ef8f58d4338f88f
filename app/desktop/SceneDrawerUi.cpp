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
    DrawDecoration(image, engine::PlaceDecoration(image, RectOf(quad)), quad.angle);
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

SceneDrawer::Quad SceneDrawer::FromView(const engine::ViewRect& r, float angle) const {
    const float k = viewport_.width / engine::kViewWidth;
    Quad q;
    q.centre = {viewport_.x + (r.left + r.right) * 0.5f * k, viewport_.y + (r.top + r.bottom) * 0.5f * k};
    q.width = r.Width() * k;
    q.height = r.Height() * k;
    q.angle = angle;
    return q;
}

void SceneDrawer::DrawText(engine::Text& text) {
    // Laid out as the state dump and the layout checks see it, in the design view, then drawn
    // at the window's scale.
    const std::optional<engine::LaidOut> laid = engine::LayOut(layoutView_, text.Owner(), freeView_);
    if (!laid || !laid->text) return;
    const engine::TextPlace& place = *laid->text;
    const float angle = ElementQuad(text.Owner(), text.size).angle;
    ScreenRect icon = DrawDecoration(text, {place.back, place.icon}, angle);
    const engine::TextSetting& set = place.set;
    if (set.lines.empty()) return;
    ButtonLook look = LookOf(text);
    Rgba colour = ToRgba(text.color);
    // A control out of use, or one dimmed for a price out of reach, takes light ink on its dark face.
    if (look.disabled) {
        colour = Rgba{0.84f, 0.86f, 0.92f, colour.a};
    } else if (const engine::Button* button = OwningButton(text.Owner());
               button && !text.look.locked && DimmedForLockedPrice(button->Owner())) {
        colour = Rgba{0.93f, 0.94f, 0.98f, colour.a};
    }
    if (text.look.locked) {
        // A dark plate behind the ink with a lock at its left; the ink turns light, so the state
        // reads without colour.
        colour = Rgba{0.93f, 0.94f, 0.98f, colour.a};
        DrawSprite("chip", FromView(place.lockPlate, angle), Rgba{0.08f, 0.09f, 0.14f, 0.88f * colour.a});
        DrawSprite("lock", FromView(place.lock, angle), Rgba{1, 1, 1, colour.a});
    }
    engine::ViewRect ink = laid->rect;
    if (look.pressed) {  // the face goes down onto its lip
        ink.top += place.pressDrop;
        ink.bottom += place.pressDrop;
    }
    const TextAlign align = text.alignment == engine::TextAlignment::Left    ? TextAlign::Left
                            : text.alignment == engine::TextAlignment::Right ? TextAlign::Right
                                                                             : TextAlign::Center;
    const Quad box = FromView(place.box, angle);
    const float k = viewport_.width / engine::kViewWidth;
    const Quad inkQuad = FromView(ink, angle);
    const ScreenRect inkRect{inkQuad.centre.x - inkQuad.width * 0.5f,
                             inkQuad.centre.y - inkQuad.height * 0.5f, inkQuad.width, inkQuad.height};
    ScreenRect drawn = DrawLines(set, k, inkRect, align, colour, true, angle, box.centre);
    if (drawn.w > 0) drawnTexts_.push_back({&text, text.text, drawn, icon, colour});
}

void SceneDrawer::DrawSlider(engine::Slider& slider) {
    Quad quad = ElementQuad(slider.Owner(), slider.size);
    DrawDecoration(slider, engine::PlaceDecoration(slider, RectOf(quad)), quad.angle);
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
