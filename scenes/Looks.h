#pragma once

// Small makers of the looks the scene builders give their objects, so each builder says how an
// object looks in one line where it makes it.

#include <string>

#include "engine/render/Look.h"

namespace engine {
class Renderer;
}

namespace scenes {

// A field body's picture: the renderer's sprite and how its colour meets the picture. Balls
// and hazards face the viewer (upright) and follow game time.
engine::Renderer& Picture(engine::Renderer& renderer, std::string sprite,
                          engine::LookShading shading = engine::LookShading::Tint, bool upright = false);

// A dark rounded plate behind a heads-up text, with an icon at its left end if given.
engine::Decoration ChipDecoration(std::string icon = {});
// A ribbon behind a message: `color` mixed with the message's ink by inkShare.
engine::Decoration BannerDecoration(engine::Color color, float inkShare);
// The bed of a bar that drains.
engine::Decoration TrackDecoration(engine::Color color);
// An icon just before a text's ink.
engine::Decoration IconBeforeDecoration(std::string icon);
// An icon on a control's face (a control without a caption).
engine::Decoration IconOnFaceDecoration(std::string icon);

}  // namespace scenes
