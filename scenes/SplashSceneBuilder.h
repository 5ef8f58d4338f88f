/*
 * Declares the splash scene's builder, with Engine only forward declared.
 */
#pragma once

namespace engine {
class Engine;
}

namespace scenes {
void BuildSplashScene(engine::Engine& engine);
}
