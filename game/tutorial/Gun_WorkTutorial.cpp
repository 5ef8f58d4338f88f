#include "game/tutorial/Gun_WorkTutorial.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/state/GameManager.h"
#include "game/tutorial/GameTutorial.h"

namespace game {

void Gun_WorkTutorial::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* touched = collision.gameObject;
    if (!touched || (touched->tag != "ball" && touched->tag != "smallball")) return;
    // A ball seated on the hook or held in the net belongs to them: hiding it would end the
    // sequence that lets it go (and re-arms the hook).
    if (touched->transform().Parent()) return;
    // The caught-ball count is the play scene's: the tutorial's catches must not carry over.
    touched->SetActive(false);
    StartSequence(delay(engine::ObjectRef(touched)), "delay");
    GameManager::Instance().HookUse = true;
}

engine::Sequence Gun_WorkTutorial::delay(engine::ObjectRef ballObject) {
    GameTutorial* controller = GameTutorial::instance.Get();
    const int count =
        controller ? std::min(kSpawnPointsDrawn, static_cast<int>(controller->SpawnPoints.size())) : 0;
    engine::GameObject* point =
        count > 0 ? controller->SpawnPoints[static_cast<std::size_t>(Rng().Range(0, count - 1))].Get()
                  : nullptr;
    engine::GameObject* taken = ballObject.Get();
    if (point && taken)
        taken->transform().localPosition = point->transform().localPosition;
    else if (taken)
        Logger().Warning("Gun_WorkTutorial: no spawn point for " + taken->name +
                         "; it comes back where it was");
    co_await engine::WaitSeconds(kAwaySeconds);
    if (engine::GameObject* back = ballObject.Get()) back->SetActive(true);
}

}  // namespace game
