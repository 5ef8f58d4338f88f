#pragma once

namespace engine {

// Keys a scene can bind to its controls. A hold key holds its control while the key is down
// (Space, LeftShift); Return clicks the topmost shown control that has it: a panel's main
// button. The other keys click the topmost shown control that has them, like Return (the
// play scene's tools, the tool pause, the repair and the shower).
enum class Key { None, Space, LeftShift, Return, Digit1, Digit2, Digit3, Digit4, P, R, E };

}  // namespace engine
