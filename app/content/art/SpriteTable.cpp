// The sprite table and the lookups of the art.

#include <cctype>

#include "app/content/SpriteArt.h"
#include "app/content/art/Painters.h"

namespace desktop {

namespace {

// The sprite table: which painter paints which sprite id, at what reference size.
constexpr SpriteDef kDefs[] = {
    // Pictures: balls, field bodies and effects.
    {"ball", SpriteKind::Picture, 128, 128, art::PaintBallShade, true, "ballgloss"},
    {"ballgloss", SpriteKind::Picture, 128, 128, art::PaintBallGloss, false},
    {"ballspecial", SpriteKind::Picture, 128, 128, art::PaintBallShade, true, "ballspecialgloss"},
    {"ballspecialgloss", SpriteKind::Picture, 128, 128, art::PaintSpecialGloss, false},
    {"stone", SpriteKind::Picture, 128, 128, art::PaintStone, true},
    {"fireball", SpriteKind::Picture, 128, 128, art::PaintFireBall, false},
    {"flame", SpriteKind::Picture, 96, 160, art::PaintFlame, false},
    {"flamealt", SpriteKind::Picture, 96, 160, art::PaintFlameAlt, false},
    {"sawball", SpriteKind::Picture, 128, 128, art::PaintSaw, true},
    {"crosshair", SpriteKind::Picture, 128, 128, art::PaintCrosshair, true},
    {"aimframe", SpriteKind::Picture, 128, 128, art::PaintAimFrame, true},
    {"hook", SpriteKind::Picture, 192, 192, art::PaintHook, true},
    {"hookdamage1", SpriteKind::Picture, 192, 192, art::PaintHookDamage1, true},
    {"hookdamage2", SpriteKind::Picture, 192, 192, art::PaintHookDamage2, true},
    {"hookdamage3", SpriteKind::Picture, 192, 192, art::PaintHookDamage3, true},
    {"hookbroken", SpriteKind::Picture, 192, 192, art::PaintHookBroken, true},
    {"crack", SpriteKind::Picture, 256, 256, art::PaintCrack, true},
    {"coin", SpriteKind::Picture, 96, 96, art::PaintCoin, false},
    {"energy", SpriteKind::Picture, 96, 96, art::PaintBolt, false},
    {"heart", SpriteKind::Picture, 96, 96, art::PaintHeart, false},
    {"soundon", SpriteKind::Picture, 96, 96, art::PaintSoundOn, true},
    {"soundoff", SpriteKind::Picture, 96, 96, art::PaintSoundOff, false},
    {"star", SpriteKind::Picture, 96, 96, art::PaintStar, false},
    {"lock", SpriteKind::Picture, 96, 96, art::PaintLock, false},
    {"lockbadge", SpriteKind::Picture, 128, 128, art::PaintLockBadge, false},
    {"wrench", SpriteKind::Picture, 96, 96, art::PaintWrench, false},
    {"particle", SpriteKind::Picture, 32, 32, art::PaintDot, true},
    {"glow", SpriteKind::Picture, 128, 128, art::PaintGlow, true},
    {"spark", SpriteKind::Picture, 48, 48, art::PaintSpark, true},
    {"streak", SpriteKind::Picture, 64, 12, art::PaintStreak, true},
    {"droplet", SpriteKind::Picture, 24, 36, art::PaintDroplet, true},
    {"water", SpriteKind::Picture, 96, 96, art::PaintWater, false},
    {"confetti", SpriteKind::Picture, 24, 24, art::PaintConfetti, true},
    {"hand", SpriteKind::Picture, 96, 128, art::PaintHand, false},
    // Backgrounds: the level's pictures and the host's own backdrop.
    {"bg0", SpriteKind::Picture, 270, 480, art::PaintBgLagoon, true},
    {"bg1", SpriteKind::Picture, 270, 480, art::PaintBgSunset, true},
    {"bg2", SpriteKind::Picture, 270, 480, art::PaintBgDeepSea, true},
    {"bg3", SpriteKind::Picture, 270, 480, art::PaintBgForest, true},
    {"bg4", SpriteKind::Picture, 270, 480, art::PaintBgNebula, true},
    {"bg5", SpriteKind::Picture, 270, 480, art::PaintBgGlacier, true},
    {"backdrop", SpriteKind::Picture, 270, 480, art::PaintBackdrop, true},
    // Frames: painted at the size drawn.
    {"panel", SpriteKind::Frame, 240, 200, art::PaintPanel, true, {}, 30},
    {"button", SpriteKind::Frame, 200, 110, art::PaintButton, true, {}, 14},
    {"highlight", SpriteKind::Frame, 200, 110, art::PaintHighlight, true},
    {"rounded", SpriteKind::Frame, 120, 120, art::PaintRounded, true},
    {"circle", SpriteKind::Frame, 96, 96, art::PaintCircle, true},
    {"pill", SpriteKind::Frame, 160, 40, art::PaintPill, true},
    {"healthbar", SpriteKind::Frame, 200, 32, art::PaintPill, true},
    {"track", SpriteKind::Frame, 200, 32, art::PaintChip, true},
    {"chip", SpriteKind::Frame, 160, 60, art::PaintChip, true},
    {"sidebar", SpriteKind::Frame, 24, 220, art::PaintSideBar, true},
    {"pushbar", SpriteKind::Frame, 48, 110, art::PaintPushBody, true},
    {"pushrod", SpriteKind::Frame, 130, 14, art::PaintPushRod, true},
    {"pushhead", SpriteKind::Frame, 24, 70, art::PaintPushHead, true},
    {"hookarm", SpriteKind::Frame, 260, 12, art::PaintRope, true},
    {"rope", SpriteKind::Frame, 12, 260, art::PaintRope, true},
    {"net", SpriteKind::Frame, 400, 24, art::PaintNet, true},
    {"ballslower", SpriteKind::Frame, 170, 60, art::PaintBallSlower, true},
    {"wall", SpriteKind::Frame, 200, 24, art::PaintWall, true},
    {"banner", SpriteKind::Frame, 400, 70, art::PaintBanner, true, {}, 8},
    {"solid", SpriteKind::Frame, 16, 16, art::PaintSolid, true},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and keeps the
// table's order.
std::span<const SpriteDef> SpriteDefs() {
    return kDefs;
}

// Lowers the case and drops separators, so "Hook_Damage-1" and "hook damage 1" both become
// "hookdamage1". Running it on its own result changes nothing. An id that is empty or made only of
// separators comes back empty, which matches no entry.
std::string NormaliseSpriteId(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    for (char ch : id) {
        // Just these four characters are dropped. Others, such as a slash, stay in the key and
        // keep it from matching.
        if (ch == ' ' || ch == '_' || ch == '-' || ch == '.') continue;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char may hold for bytes above 127.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// Only the requested id is normalised; the table's ids are compared as written. A new entry
// therefore has to be lower case without separators, or no lookup will reach it. If two entries
// shared an id, the first would win. The result points into the table, so the caller doesn't own
// it, and it is null for an unknown id.
const SpriteDef* FindSpriteDef(std::string_view id) {
    std::string key = NormaliseSpriteId(id);
    // The loop takes references because the address of the entry is returned; a copy would be gone
    // once the function ends.
    for (const SpriteDef& def : kDefs)
        if (def.id == key) return &def;
    return nullptr;
}

// Paints one sprite at the size in the parameters. The entry's reference size and kind are not
// consulted, so the caller has to choose width and height beforehand. A second sprite named by the
// entry, such as "ballgloss" for "ball", is not painted here and needs a call of its own.
Canvas PaintSprite(const SpriteDef& def, const SpriteParams& params) {
    // The margin is added on both sides: 128 by 128 with a margin of 4 makes a canvas of 136 by
    // 136. The painter receives the same parameters, so both work from one margin.
    Canvas canvas(params.width + 2 * params.margin, params.height + 2 * params.margin);
    // There is no check for a missing painter, since each entry of the table names one; an entry
    // built elsewhere must do so too.
    def.paint(canvas, params);
    return canvas;
}

}  // namespace desktop
