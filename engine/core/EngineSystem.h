#pragma once

namespace engine {

class Engine;

// A service that takes part in the frame (physics, particles, tweens, input...). Services are
// made on first use through Engine::Service<T>() and run within each phase in the order of the
// table in ServiceOrder.h, whatever order they were made in.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnFrameBegin() {}     // after queued main-thread work, before starts
    virtual void OnInput() {}          // after the starts due, so input meets started objects
    virtual void OnFixedStep() {}      // after the behaviours' fixed-step calls
    virtual void OnLateFrame() {}      // after timed sequences
    virtual void OnSceneUnloaded() {}  // after the old scene's objects are gone
};

}  // namespace engine
