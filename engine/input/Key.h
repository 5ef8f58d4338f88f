#pragma once

namespace engine {

// Keys a scene can bind to its controls. A hold key holds its control while the key is down
// (Space, LeftShift); Return clicks the topmost shown control that has it: a panel's main
// button.
enum class Key { None, Space, LeftShift, Return };

}  // namespace engine
