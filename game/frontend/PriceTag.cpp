#include "game/frontend/PriceTag.h"

#include "game/state/SaveData.h"

namespace game {

void PriceTag::Update() {
    if (engine::Text* t = label.Get()) t->look.locked = SaveData::Instance.Coins < price;
}

}  // namespace game
