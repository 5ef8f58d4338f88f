/*
 * Opens the store with the engine's data folder, its logger and the default file name.
 */
#include "engine/services/PreferenceService.h"

#include "engine/core/Engine.h"

namespace engine {

PreferenceService::PreferenceService(Engine& engine) : store_(engine.Data(), engine.Logger()) {}

}  // namespace engine
