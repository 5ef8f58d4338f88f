#pragma once

// Every painter of the art, by family; the sprite table (SpriteTable.cpp) says which paints
// which sprite id.

#include "app/content/SpriteArt.h"

namespace desktop::art {

// FieldArt.cpp: The balls and the field's own bodies.
void PaintBallShade(Canvas& c, const SpriteParams& sp);
void PaintBallGloss(Canvas& c, const SpriteParams& sp);
void PaintSpecialGloss(Canvas& c, const SpriteParams& sp);
void PaintWall(Canvas& c, const SpriteParams& sp);

// HazardArt.cpp: What falls on the hook and what slows the field.
void PaintStone(Canvas& c, const SpriteParams& sp);
void PaintFireBall(Canvas& c, const SpriteParams& sp);
void PaintFlame(Canvas& c, const SpriteParams& sp);
void PaintFlameAlt(Canvas& c, const SpriteParams& sp);
void PaintSaw(Canvas& c, const SpriteParams& sp);
void PaintCrosshair(Canvas& c, const SpriteParams& sp);
void PaintAimFrame(Canvas& c, const SpriteParams& sp);
void PaintBallSlower(Canvas& c, const SpriteParams& sp);

// HookArt.cpp: The hook with its damage stages and crack, and the steel of the field.
void PaintHook(Canvas& c, const SpriteParams& sp);
void PaintHookDamage1(Canvas& c, const SpriteParams& sp);
void PaintHookDamage2(Canvas& c, const SpriteParams& sp);
void PaintHookDamage3(Canvas& c, const SpriteParams& sp);
void PaintHookBroken(Canvas& c, const SpriteParams& sp);
void PaintCrack(Canvas& c, const SpriteParams& sp);
void PaintSideBar(Canvas& c, const SpriteParams& sp);
void PaintPushRod(Canvas& c, const SpriteParams& sp);
void PaintPushBody(Canvas& c, const SpriteParams& sp);
void PaintPushHead(Canvas& c, const SpriteParams& sp);
void PaintRope(Canvas& c, const SpriteParams& sp);
void PaintNet(Canvas& c, const SpriteParams& sp);

// IconArt.cpp: Icons beside labels and on controls (coin, energy, heart, wrench, star, water) and the
// particles' small pictures.
void PaintCoin(Canvas& c, const SpriteParams& sp);
void PaintBolt(Canvas& c, const SpriteParams& sp);
void PaintHeart(Canvas& c, const SpriteParams& sp);
void PaintSoundOn(Canvas& c, const SpriteParams& sp);
void PaintSoundOff(Canvas& c, const SpriteParams& sp);
void PaintWrench(Canvas& c, const SpriteParams& sp);
void PaintStar(Canvas& c, const SpriteParams& sp);
void PaintLock(Canvas& c, const SpriteParams& sp);
void PaintLockBadge(Canvas& c, const SpriteParams& sp);
void PaintDot(Canvas& c, const SpriteParams& sp);
void PaintGlow(Canvas& c, const SpriteParams& sp);
void PaintSpark(Canvas& c, const SpriteParams& sp);
void PaintStreak(Canvas& c, const SpriteParams& sp);
void PaintDroplet(Canvas& c, const SpriteParams& sp);
void PaintWater(Canvas& c, const SpriteParams& sp);
void PaintConfetti(Canvas& c, const SpriteParams& sp);

// GuideArt.cpp: The tutorial guide's pointing hand.
void PaintHand(Canvas& c, const SpriteParams& sp);

// BackgroundArt.cpp: The level backgrounds and the host's backdrop.
void PaintBgLagoon(Canvas& c, const SpriteParams& sp);
void PaintBgSunset(Canvas& c, const SpriteParams& sp);
void PaintBgDeepSea(Canvas& c, const SpriteParams& sp);
void PaintBgForest(Canvas& c, const SpriteParams& sp);
void PaintBgNebula(Canvas& c, const SpriteParams& sp);
void PaintBgGlacier(Canvas& c, const SpriteParams& sp);
void PaintBackdrop(Canvas& c, const SpriteParams& sp);

// PanelArt.cpp: Panels and controls, painted at the size drawn.
void PaintPanel(Canvas& c, const SpriteParams& sp);
void PaintButton(Canvas& c, const SpriteParams& sp);
void PaintHighlight(Canvas& c, const SpriteParams& sp);
void PaintRounded(Canvas& c, const SpriteParams& sp);
void PaintCircle(Canvas& c, const SpriteParams& sp);
void PaintPill(Canvas& c, const SpriteParams& sp);
void PaintBanner(Canvas& c, const SpriteParams& sp);
void PaintChip(Canvas& c, const SpriteParams& sp);
void PaintSolid(Canvas& c, const SpriteParams& sp);

}  // namespace desktop::art
