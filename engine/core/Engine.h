#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/ServiceOrder.h"
#include "engine/core/World.h"

namespace engine {

struct EngineOptions {
    std::string dataFolder;  // empty: the platform's default data folder for appName
    std::uint64_t seed = 1;
    // The application's name, given by the game: its default data folder's name, its lock file,
    // the word its error lines start with and the prefix of the environment variables it reads.
    std::string appName{};
    // What the built-in ad network pays for a watched rewarded video, named by the game.
    std::string adRewardType = "reward";
    double adRewardAmount = 10.0;
    bool dataInMemory = false;  // a data folder of its own in memory (dataFolder unused)
};

// What the host around the game can do, for scenes that offer it to the player. A page cannot
// end itself, only be left: it shows no quit control and asks no quit question.
struct HostCapabilities {
    bool canQuit = true;
    // Set by the scene: the back key would now leave the game (the main menu with nothing open
    // on it), so a page lets the browser's own back act. Every scene switch clears it.
    bool backLeaves = false;
};

// The engine object: owns the clock, random generator, log, data folder, objects, timed
// sequences, scenes and every service. A test makes a fresh one; nothing here is global.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Clock& Time() { return clock_; }
    Random& Rng() { return random_; }
    Log& Logger() { return log_; }
    const DataFolder& Data() const { return data_; }
    const EngineOptions& Options() const { return options_; }
    World& Objects() { return *world_; }
    SequenceScheduler& Sequences() { return sequences_; }
    SceneManager& Scenes() { return scenes_; }
    MainThreadDispatcher& Dispatcher() { return dispatcher_; }

    // The service of that type, made on first use with T(Engine&); it takes its place in the
    // phases from the table in ServiceOrder.h.
    template <class T>
    T& Service() {
        const std::type_index type(typeid(T));
        for (auto& s : systems_)
            if (s.type == type) return static_cast<T&>(*s.system);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        AddSystem(type, std::move(made), ServiceOrder<T>::value);
        return ref;
    }
    template <class T>
    T* FindService() {
        const std::type_index type(typeid(T));
        for (auto& s : systems_)
            if (s.type == type) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // One frame in the documented order, advancing real time by realDeltaUs.
    void RunFrame(std::int64_t realDeltaUs);

    // Asks the host to end the application; quit calls run at Shutdown.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // A host that could not end the application (a page the player stays on) lets it play on.
    void CancelQuit() { quitRequested_ = false; }
    // Set by the host before the first scene is built.
    HostCapabilities& Host() { return host_; }
    const HostCapabilities& Host() const { return host_; }
    // Runs every behaviour's quit call once.
    void Shutdown();

    void NotifySceneUnloaded();

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
        int order;
    };
    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order);
    template <class Phase>
    void RunPhase(Phase phase);

    EngineOptions options_;
    Clock clock_;
    Random random_;
    Log log_;
    DataFolder data_;
    MainThreadDispatcher dispatcher_;
    SequenceScheduler sequences_;
    SceneManager scenes_;
    std::vector<SystemEntry> systems_;
    // The systems of the running phase: a service made during a phase joins from the next one.
    std::vector<EngineSystem*> phaseSystems_;
    bool inPhase_ = false;
    std::unique_ptr<World> world_;  // last member: objects go before the services they use
    bool quitRequested_ = false;
    bool shutDown_ = false;
    HostCapabilities host_;
};

}  // namespace engine
