/*
 * Changes the shared record's coins and saves each change; a payment is checked first, so a
 * refused one saves nothing.
 */
#include "game/state/Wallet.h"

#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game::wallet {

void Earn(int coins) {
    SaveData::Instance.Coins = AddWithin(SaveData::Instance.Coins, coins);
    SaveLoad::SaveProgress();
}

bool Covers(int price) {
    return SaveData::Instance.Coins >= price;
}

bool TryPay(int price, const std::function<void(SaveData&)>& bought, const std::function<void()>& whenShort) {
    SaveData& save = SaveData::Instance;
    if (!Covers(price)) {
        if (whenShort) whenShort();
        return false;
    }
    save.Coins = AddWithin(save.Coins, -price);
    // The purchase goes in before the save, which then holds both it and its cost.
    if (bought) bought(save);
    SaveLoad::SaveProgress();
    return true;
}

}  // namespace game::wallet
