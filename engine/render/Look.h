#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// How an object looks beyond its sprite and colour, as plain data the scene builders set where
// they make the object. Hosts read it to draw; nothing in the game reads it back. Copies of an
// object keep their template's look, as every other component field.

// The clock a look's animations follow: field objects move with game time (they stop while the
// game is frozen or paused), UI with real time, as the tweens do.
enum class LookClock { Game, Real };

// How the component's colour meets a picture that brings its own shading.
enum class LookShading {
    Tint,       // the colour multiplies the picture
    Hue,        // the colour's hue at full brightness (a dark red ball still shines)
    AlphaOnly,  // the picture's own colours; only the colour's alpha fades it
};

// Drawn behind (or beside) the element, at its rectangle.
enum class DecorationStyle {
    None,
    Chip,        // a rounded plate in `color`; with an `icon`, the icon at its left end
    Banner,      // a ribbon behind a text that is not empty (see Decoration::inkShare)
    Track,       // the dark bed of a bar that drains, a little larger than the bar
    IconBefore,  // the `icon` just before the text's ink (a coin before an amount)
    IconOnFace,  // the `icon` on a control's face: above its caption, or left of it when wide
};

struct Decoration {
    DecorationStyle style = DecorationStyle::None;
    std::string icon;                        // a sprite id
    Color color{0.06f, 0.08f, 0.2f, 0.62f};  // the plate or ribbon; by default the heads-up navy
    // Banner: how much of the ribbon's colour is the text's own ink (0: `color` alone), so a
    // coloured message stays bright on a deep ribbon of its own hue.
    float inkShare = 0;
    bool operator==(const Decoration&) const = default;
};

enum class AnimationKind {
    Spin,            // turns at `rate` degrees a second
    Pulse,           // size swings by `amount` (0.05: 5%) at `rate` radians a second
    Halo,            // `sprite` behind, `scale` times the size, in `color`, its alpha rising by up
                     // to `amount` and back at `rate` radians a second
    VelocityTrail,   // `sprite` behind the way the body moves (see below)
    AlternateFrame,  // shows `sprite` instead of the trail's (or else the body's) every other frame
};

// One named animation of a look. Fields a kind does not mention are unused.
// VelocityTrail: `scale` is its width and length over the body's size, `offset` how far behind
// the centre it sits (in body sizes), `amount` a flicker of its length at `rate` radians a second,
// `color` multiplies it (with the body's alpha). A body at rest (or without a rigid body) wears
// it above, as a falling one does.
// AlternateFrame: `rate` changes of frame a second.
struct LookAnimation {
    AnimationKind kind = AnimationKind::Spin;
    float rate = 0;
    float amount = 0;
    Vec2 scale{1, 1};
    float offset = 0;
    std::string sprite;
    Color color{};
    bool operator==(const LookAnimation&) const = default;

    static LookAnimation Spin(float degreesPerSecond) {
        LookAnimation a;
        a.kind = AnimationKind::Spin;
        a.rate = degreesPerSecond;
        return a;
    }
    static LookAnimation Pulse(float radiansPerSecond, float amount) {
        LookAnimation a;
        a.kind = AnimationKind::Pulse;
        a.rate = radiansPerSecond;
        a.amount = amount;
        return a;
    }
    static LookAnimation Halo(std::string sprite, float scale, Color color, float radiansPerSecond,
                              float alphaSwing) {
        LookAnimation a;
        a.kind = AnimationKind::Halo;
        a.rate = radiansPerSecond;
        a.amount = alphaSwing;
        a.scale = {scale, scale};
        a.sprite = std::move(sprite);
        a.color = color;
        return a;
    }
    static LookAnimation VelocityTrail(std::string sprite, Vec2 scale, float offset, float flickerRate,
                                       float flicker) {
        LookAnimation a;
        a.kind = AnimationKind::VelocityTrail;
        a.rate = flickerRate;
        a.amount = flicker;
        a.scale = scale;
        a.offset = offset;
        a.sprite = std::move(sprite);
        return a;
    }
    static LookAnimation AlternateFrame(std::string otherSprite, float framesPerSecond) {
        LookAnimation a;
        a.kind = AnimationKind::AlternateFrame;
        a.rate = framesPerSecond;
        a.sprite = std::move(otherSprite);
        return a;
    }
};

struct Look {
    LookShading shading = LookShading::Tint;
    float minAlpha = 0;    // the drawn colour's alpha is at least this (a faint marker stays seen)
    bool upright = false;  // faces the viewer: the object's rotation and mirroring are ignored
    // UI: drawn only while the object's own x and y scale are both above this, so a highlight
    // that rests as a sliver of its control (scaled to 0.1) shows only while it is held.
    float hiddenAtScale = 0;
    // UI: drawn moved into the view, clear of the advertising banners, when its place would put
    // it partly outside (a pop-up over a ball near the top edge).
    bool keepInView = false;
    // UI texts: a price the coins do not cover now. Drawn in light ink on a dark plate with a
    // lock before it, and the control it captions dimmed, so the state never rests on colour
    // alone (red on a green control is unreadable to a red-green colour-blind player).
    bool locked = false;
    // UI images with a fill: the colours from empty to full, evenly spaced, that the drawn colour
    // follows as the fill changes (a health bar green when full and red near empty); empty: the
    // image's own colour at every fill. The image's alpha stays its own.
    std::vector<Color> fillColors;
    // UI images: a control's face raised on a lip (the scenes' raised button): the labels on it
    // ride above the lip, and sink onto it while the control is pressed.
    bool raisedFace = false;
    LookClock clock = LookClock::Game;
    Decoration decoration;
    std::vector<LookAnimation> animations;
    bool operator==(const Look&) const = default;

    // A look that follows real time, as UI does.
    static Look Ui() {
        Look look;
        look.clock = LookClock::Real;
        return look;
    }

    // The colour at this fill (0 to 1) by fillColors, or `own` without them.
    Color FillColor(float fill, Color own) const {
        if (fillColors.empty()) return own;
        const float at = std::clamp(fill, 0.0f, 1.0f) * static_cast<float>(fillColors.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(at), fillColors.size() - 1);
        const std::size_t j = std::min(i + 1, fillColors.size() - 1);
        const float t = at - static_cast<float>(i);
        const Color& a = fillColors[i];
        const Color& b = fillColors[j];
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, own.a};
    }

    const LookAnimation* Find(AnimationKind kind) const {
        for (const LookAnimation& a : animations)
            if (a.kind == kind) return &a;
        return nullptr;
    }
};

}  // namespace engine
