#pragma once

// What a level asks: its number plus 2 catches complete it, its number plus 1 misses lose it.

namespace game {

constexpr int CatchTarget(int level) {
    return level + 2;
}

constexpr int MissLimit(int level) {
    return level + 1;
}

}  // namespace game
