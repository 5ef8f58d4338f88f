#pragma once

// The game's procedural art. Every sprite id the scenes use has a painter in app/content/art
// (one file per family; the sprite table in art/SpriteTable.cpp maps ids to painters). Two kinds:
// pictures have a fixed design painted once at a reference size (balls, the hook, hazards,
// backgrounds) and are scaled when drawn; frames (panels, buttons, bars, the rope, the net)
// are painted again at the exact size they are drawn, so corners and borders stay crisp at
// any aspect ratio.

#include <span>
#include <string>
#include <string_view>

#include "app/content/Pixels.h"

namespace desktop {

struct SpriteParams {
    int width = 0;  // the sprite's own area, pixels
    int height = 0;
    int margin = 0;  // extra pixels on every side, for shadows and glows
    Rgba tint{1, 1, 1, 1};
    float unitPx = 1;  // pixels per unit of the element the sprite fills (canvas units in the UI)
    int variant = 0;   // painter-specific: a button's pressed look, an animation frame
    // The sprite's own box inside the canvas.
    float X0() const { return static_cast<float>(margin); }
    float Y0() const { return static_cast<float>(margin); }
    float W() const { return static_cast<float>(width); }
    float H() const { return static_cast<float>(height); }
};

using SpritePainter = void (*)(Canvas&, const SpriteParams&);

enum class SpriteKind { Picture, Frame };

struct SpriteDef {
    std::string_view id;  // normalised: lower case, no separators
    SpriteKind kind;
    int refWidth;  // size in the atlas
    int refHeight;
    SpritePainter paint;
    // Pictures: whether the element's colour multiplies the picture (false: only its alpha).
    bool tinted = true;
    // Painted untinted over a tinted picture (a ball's gloss keeps white highlights).
    std::string_view overlay = {};
    // Frames: the margin around the sprite, in element units.
    float marginUnits = 0;
};

// Every sprite, pictures and frames.
std::span<const SpriteDef> SpriteDefs();

// Lower case with spaces, '_', '-' and '.' removed: "hook_damage_1" and "HookDamage1" meet.
std::string NormaliseSpriteId(std::string_view id);
// The definition of a sprite id, or null when no painter knows it.
const SpriteDef* FindSpriteDef(std::string_view id);

// Paints a frame, or a picture at any size, onto a fresh canvas of the params' full size.
Canvas PaintSprite(const SpriteDef& def, const SpriteParams& params);

}  // namespace desktop
