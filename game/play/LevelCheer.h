#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace game {

// The level-complete panel's celebration: the coins the level earned (every credit from the
// level's start panel on; purchases are spending, not earning) and a burst of confetti over
// the panel as it shows. The win sound is the level loop's.
class LevelCheer : public engine::Cloneable<LevelCheer, engine::Behaviour> {
public:
    engine::ObjectRef Panel;       // the level-complete panel
    engine::ObjectRef StartPanel;  // a level starts afresh while it shows
    engine::Ref<engine::Text> CoinsText;
    engine::ObjectRef Burst;  // a particle emitter, played as the panel shows

    void Start() override;
    void Update() override;
    int Earned() const { return earned_; }

private:
    int earned_ = 0;
    int lastCoins_ = 0;
    bool panelWasShown_ = false;
};

}  // namespace game
