#include "app/desktop/SceneDrawerParts.h"

// The decorations drawn behind a control or a text (chips, ribbons, plates).

namespace desktop {

using namespace drawing;

engine::ViewRect SceneDrawer::RectOf(const Quad& quad) {
    return {quad.centre.x - quad.width * 0.5f, quad.centre.y - quad.height * 0.5f,
            quad.centre.x + quad.width * 0.5f, quad.centre.y + quad.height * 0.5f};
}

ScreenRect SceneDrawer::DrawDecoration(const engine::UiElement& element, const engine::DecorationParts& parts,
                                       float angle) {
    // Texts' parts come from their layout in the design view, other elements' from their box on
    // screen: both go through the one placement.
    const bool fromView = dynamic_cast<const engine::Text*>(&element) != nullptr;
    auto quadOf = [&](const engine::ViewRect& r) {
        if (fromView) return FromView(r, angle);
        Quad q{{(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f}, r.Width(), r.Height(), angle};
        return q;
    };
    const engine::Decoration& d = element.look.decoration;
    const auto* text = dynamic_cast<const engine::Text*>(&element);
    if (!parts.back.Empty()) {
        switch (d.style) {
            case engine::DecorationStyle::Chip:
                DrawSprite("chip", quadOf(parts.back), ToRgba(d.color));
                break;
            case engine::DecorationStyle::Banner: {
                Rgba ink = text ? ToRgba(text->color) : ToRgba(d.color);
                DrawSprite("banner", quadOf(parts.back),
                           Mix(ink, ToRgba(d.color), 1 - d.inkShare).WithAlpha(d.color.a));
                break;
            }
            case engine::DecorationStyle::Track:
                DrawSprite("track", quadOf(parts.back), ToRgba(d.color));
                break;
            default:
                break;
        }
    }
    if (parts.icon.Empty()) return {};
    const Quad q = quadOf(parts.icon);
    DrawSprite(d.icon, q, Rgba{1, 1, 1, text ? Clamp01(text->color.a) : 1.0f});  // fades with its text
    return {q.centre.x - q.width * 0.5f, q.centre.y - q.height * 0.5f, q.width, q.height};
}

}  // namespace desktop
