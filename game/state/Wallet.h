#pragma once

// The player's coins: everything that earns or spends them goes through here, so a catch's
// pay, a price's check and the save that follows are written once.

#include <functional>

namespace game {

class SaveData;

namespace wallet {

// What one catch pays: by the hook, the net, the gun or the special ball.
inline constexpr int kCatchCoins = 10;

// Adds the coins (held within the record's limits) and saves the record.
void Earn(int coins);

// Whether the coins cover the price.
bool Covers(int price);

// Pays a price the coins cover: takes the coins, applies what was bought to the record (a
// raised price, energy, an unlocked hook) and saves the record once. When the coins fall short
// nothing changes, `whenShort` shows the player why (where a notice is given) and the answer
// is false.
bool TryPay(int price, const std::function<void(SaveData&)>& bought = {},
            const std::function<void()>& whenShort = {});

}  // namespace wallet
}  // namespace game
