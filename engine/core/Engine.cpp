#include "engine/core/Engine.h"

#include "engine/platform/Files.h"

namespace engine {

namespace {
std::string ResolveDataFolder(const EngineOptions& options) {
    return options.dataFolder.empty() ? platform::DefaultDataFolder(options.appName) : options.dataFolder;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      random_(options.seed),
      data_(options.dataInMemory ? DataFolder::InMemory() : DataFolder(ResolveDataFolder(options))),
      sequences_(clock_),
      scenes_(*this),
      world_(std::make_unique<World>(*this)) {
    log_.SetAppName(options.appName);
}

Engine::~Engine() {
    // Objects first (their components unregister from the services), then the services.
    world_.reset();
    sequences_.StopAll();
    while (!systems_.empty()) systems_.pop_back();
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order) {
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [order](const SystemEntry& e) { return e.order > order; });
    systems_.insert(at, SystemEntry{type, std::move(system), order});
}

template <class Phase>
void Engine::RunPhase(Phase phase) {
    if (inPhase_) {  // a phase inside a phase (a scene switched from a service): its own list
        std::vector<EngineSystem*> nested;
        for (const SystemEntry& e : systems_) nested.push_back(e.system.get());
        for (EngineSystem* system : nested) (system->*phase)();
        return;
    }
    inPhase_ = true;
    phaseSystems_.clear();
    for (const SystemEntry& e : systems_) phaseSystems_.push_back(e.system.get());
    for (EngineSystem* system : phaseSystems_) (system->*phase)();
    inPhase_ = false;
}

void Engine::RunFrame(std::int64_t realDeltaUs) {
    {
        // Immediate destroys and scene loads made by any call of the frame wait for its end.
        const World::CallScope frame(*world_, true);
        dispatcher_.RunPending();
        const int fixedSteps = clock_.BeginFrame(realDeltaUs);
        RunPhase(&EngineSystem::OnFrameBegin);
        // Objects start before input reaches them: a scene's first frame would otherwise hand a
        // press to objects whose Start() then undoes what it did. What the input shows or makes
        // starts in the same frame.
        world_->RunStarts();
        RunPhase(&EngineSystem::OnInput);
        world_->RunStarts();
        // A start (or input) that paused the game runs no step this frame, and a step that
        // paused it ends the catch-up; either way the frame's game time ends with its last step.
        int stepsRun = 0;
        for (; stepsRun < fixedSteps && clock_.timeScale > 0.0f; ++stepsRun) {
            clock_.SetInFixedStep(true);
            world_->RunFixedUpdates();
            RunPhase(&EngineSystem::OnFixedStep);
            clock_.SetInFixedStep(false);
        }
        if (clock_.timeScale <= 0.0f) clock_.StopAfterSteps(stepsRun);
        world_->RunUpdates();
        sequences_.ResumeDue();
        RunPhase(&EngineSystem::OnLateFrame);
    }
    world_->FlushDestroys();
    scenes_.ApplyPending();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    {
        const World::CallScope quitCalls(*world_, true);
        world_->RunQuit();
    }
    world_->FlushDestroys();
}

void Engine::NotifySceneUnloaded() {
    RunPhase(&EngineSystem::OnSceneUnloaded);
}

}  // namespace engine
