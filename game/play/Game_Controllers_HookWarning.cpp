// The short hook messages ("HOOK REPAIRED"): shown by their caller, hidden 2 s later.

#include "game/play/Game_Controllers.h"
#include "game/play/Game_Controllers_Util.h"

namespace game {

engine::Sequence Game_Controllers::HookWarningDelay() {
    co_await engine::WaitSeconds(2.0);
    play::SetActive(HookWarning, false);
}

}  // namespace game
