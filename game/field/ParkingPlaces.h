#pragma once

// Where the play field's objects wait out of play, above the view (world units, on the field's
// plane). The scene places them there and the behaviours put them back.

#include "engine/core/Math.h"

namespace game::parking {

inline constexpr engine::Vec3 kBall{1.25f, 5.33f, 100.0f};
inline constexpr engine::Vec3 kSmallBall{0.5f, 6.25f, 100.0f};
// The game-over steps put the small ball a little apart from the big one.
inline constexpr engine::Vec3 kSmallBallAfterLoss{1.5f, 5.53f, 100.0f};
inline constexpr engine::Vec3 kSpecialBall{1.44f, 6.36f, 100.0f};
inline constexpr engine::Vec3 kStone{-0.32f, 6.32f, 100.0f};
inline constexpr engine::Vec3 kFireBall{0.64f, 6.35f, 100.0f};
inline constexpr engine::Vec3 kSawBall{-1.22f, 6.37f, 100.0f};

}  // namespace game::parking
