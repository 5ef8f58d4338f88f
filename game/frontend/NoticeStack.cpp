#include "game/frontend/NoticeStack.h"

#include "engine/core/GameObject.h"

namespace game {

void NoticeStack::Update() {
    shownBefore_.resize(notices.size(), false);
    // The newest: the last in the list that has come up since the previous frame.
    int newest = -1;
    for (std::size_t i = 0; i < notices.size(); ++i) {
        engine::GameObject* n = notices[i].Get();
        const bool shown = n && n->ActiveSelf();
        if (shown && !shownBefore_[i]) newest = static_cast<int>(i);
    }
    bool any = false;
    for (std::size_t i = 0; i < notices.size(); ++i) {
        engine::GameObject* n = notices[i].Get();
        if (n && newest >= 0 && static_cast<int>(i) != newest && n->ActiveSelf()) n->SetActive(false);
        shownBefore_[i] = n && n->ActiveSelf();
        any = any || shownBefore_[i];
    }
    for (const engine::ObjectRef& ref : makeWay)
        if (engine::GameObject* o = ref.Get(); o && o->ActiveSelf() == any) o->SetActive(!any);
}

}  // namespace game
