#pragma once

// The game's application icon, painted at build time from the game's own sprites: a ball
// caught on the hook over the first background, inside a rounded square.

#include <optional>
#include <string>

#include "app/content/Pixels.h"

namespace icon {

// The icon at size x size pixels (at least 8), or nothing with a reason in error when the
// size is out of range or a sprite it is made of is missing.
std::optional<desktop::Bitmap> PaintIcon(int size, std::string& error);

// The same for launchers that cut their own shape (a web app's "maskable" icon): the background
// fills the whole square and the ball and hook keep to its middle 80 %, the safe zone.
std::optional<desktop::Bitmap> PaintMaskableIcon(int size, std::string& error);

}  // namespace icon
