#pragma once

// The colours the host adds of its own (bars, shadows, the HUD chips, the ad screens), chosen
// to sit with the scenes' blues and golds.

#include "app/content/Pixels.h"

namespace desktop::palette {

inline constexpr Rgba kLetterbox = Hex(0x0b0d22);
inline constexpr Rgba kInk = Hex(0x141833);
inline constexpr Rgba kShadow{0.02f, 0.02f, 0.08f, 0.55f};
inline constexpr Rgba kChip{0.06f, 0.08f, 0.2f, 0.62f};
inline constexpr Rgba kGold = Hex(0xffc93c);
inline constexpr Rgba kCoinText = Hex(0xffe082);
inline constexpr Rgba kWarning = Hex(0xe0413a);
inline constexpr Rgba kAdCard = Hex(0xf5f7ff);
inline constexpr Rgba kAdInk = Hex(0x1f2440);
inline constexpr Rgba kAdAccent = Hex(0x3b7cff);
inline constexpr Rgba kPauseVeil{0.03f, 0.03f, 0.1f, 0.55f};

}  // namespace desktop::palette
