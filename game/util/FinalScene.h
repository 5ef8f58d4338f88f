#pragma once

namespace engine {
class Engine;
}

namespace game {

// Stamps a copy of the scene's "DepthMask" object where the player tapped inside the eating
// rectangle and plays the "eatingsound" object's sound.
class FinalScene {
public:
    explicit FinalScene(engine::Engine& engine) : engine_(&engine) {}

    // The rectangle, in world units; its edges are outside.
    static constexpr float kHalfWidth = 2.4f;
    static constexpr float kBottom = -1.91f;
    static constexpr float kTop = 0.0f;

    void AddMask(float x, float y);

private:
    engine::Engine* engine_;
};

}  // namespace game
