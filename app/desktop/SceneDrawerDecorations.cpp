#include "app/desktop/SceneDrawerParts.h"

// The decorations drawn behind a control or a text (chips, ribbons, plates).

namespace desktop {

using namespace drawing;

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

}  // namespace desktop
