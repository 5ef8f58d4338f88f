#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/services/Preferences.h"

namespace engine {

class Engine;

// The engine's preference store: the Preferences file in the engine's data folder, opened on
// first use, shared by every behaviour of the run.
class PreferenceService : public EngineSystem {
public:
    explicit PreferenceService(Engine& engine);

    Preferences& Store() { return store_; }

private:
    Preferences store_;
};

}  // namespace engine
