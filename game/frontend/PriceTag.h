#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

// Marks a price label as out of reach (its look's lock) while the coins do not cover it.
class PriceTag : public engine::Cloneable<PriceTag, engine::Behaviour> {
public:
    engine::Ref<engine::Text> label;
    int price = 0;

    void Update() override;
};

}  // namespace game
