/*
 * Fills in the plain look values that renderers, texts and images carry. Picture edits a renderer
 * in place, while the decoration makers return a fresh value for the caller to store.
 */
#include "scenes/Looks.h"

#include <utility>

#include "engine/render/Renderer.h"

namespace scenes {

using engine::Decoration;
using engine::DecorationStyle;

// Overwrites the sprite, shading and upright flag but leaves animations and minAlpha as they were.
// Returning the same renderer lets a caller chain further look settings.
engine::Renderer& Picture(engine::Renderer& renderer, std::string sprite, engine::LookShading shading,
                          bool upright) {
    renderer.sprite = std::move(sprite);
    renderer.look.shading = shading;
    renderer.look.upright = upright;
    return renderer;
}

Decoration ChipDecoration(std::string icon) {
    Decoration d;
    d.style = DecorationStyle::Chip;
    d.icon = std::move(icon);
    return d;
}

// inkShare is stored as given, without clamping; a caller passes 0 for no ink in the ribbon.
Decoration BannerDecoration(engine::Color color, float inkShare) {
    Decoration d;
    d.style = DecorationStyle::Banner;
    d.color = color;
    d.inkShare = inkShare;
    return d;
}

Decoration TrackDecoration(engine::Color color) {
    Decoration d;
    d.style = DecorationStyle::Track;
    d.color = color;
    return d;
}

Decoration IconBeforeDecoration(std::string icon) {
    Decoration d;
    d.style = DecorationStyle::IconBefore;
    d.icon = std::move(icon);
    return d;
}

Decoration IconOnFaceDecoration(std::string icon) {
    Decoration d;
    d.style = DecorationStyle::IconOnFace;
    d.icon = std::move(icon);
    return d;
}

}  // namespace scenes
