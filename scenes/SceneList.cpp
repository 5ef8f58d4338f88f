#include "scenes/GameSession.h"
#include "scenes/SplashSceneBuilder.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
    engine.Scenes().Register(kSplashSceneIndex, "SplashScreen", BuildSplashScene);
}

}  // namespace scenes
