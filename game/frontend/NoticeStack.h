#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace game {

// Notices that share one place on a screen: the one shown last stands alone at once (older
// ones are hidden, so a slow notice never hides a newer answer), and the objects that yield
// the place to them are hidden while any notice shows. Each notice's own timer still hides it.
class NoticeStack : public engine::Cloneable<NoticeStack, engine::Behaviour> {
public:
    std::vector<engine::ObjectRef> notices;
    std::vector<engine::ObjectRef> makeWay;

    void Update() override;

private:
    std::vector<bool> shownBefore_;
};

}  // namespace game
