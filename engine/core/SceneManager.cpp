/*
 * Keeps the scene list and carries out switches between scenes in two stages. Loading by index or
 * name checks the scene and records one pending index, so a later request replaces an earlier one.
 * ApplyPending then takes that index and Switch clears the old scene and builds the new one,
 * either at the end of Engine::RunFrame or straight away when no objects are being called.
 */
#include "engine/core/SceneManager.h"

#include <charconv>

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::Register(int index, std::string name, Builder builder) {
    for (Entry& e : scenes_)
        if (e.index == index) {
            // Registering an index again replaces its name and builder in place, so indexes stay
            // unique.
            e = {index, std::move(name), std::move(builder)};
            return;
        }
    scenes_.push_back({index, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindIndex(int index) const {
    for (const Entry& e : scenes_)
        if (e.index == index) return &e;
    return nullptr;
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
    for (const Entry& e : scenes_)
        if (e.name == name) return e.index;
    return std::nullopt;
}

std::optional<int> SceneManager::IndexOfNumberOrName(std::string_view text) const {
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "3" is looked up only as an index, while "3b" stops early
    // and is looked up as a name.
    if (ec == std::errc{} && end == text.data() + text.size()) {
        if (FindIndex(number)) return number;
        return std::nullopt;
    }
    return IndexOf(text);
}

const std::string& SceneManager::CurrentName() const {
    // Gives the returned reference something to point at before the first switch, when current_ is
    // -1.
    static const std::string none;
    const Entry* e = FindIndex(current_);
    return e ? e->name : none;
}

bool SceneManager::Load(int index) {
    if (!FindIndex(index)) {
        engine_.Logger().Warning("No scene with index " + std::to_string(index));
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::Load(std::string_view name) {
    auto index = IndexOf(name);
    if (!index) {
        engine_.Logger().Warning("No scene named " + std::string(name));
        return false;
    }
    pending_ = *index;
    return true;
}

bool SceneManager::LoadImmediately(int index) {
    if (!Load(index)) return false;
    SwitchNowIfSafe();
    return true;
}

bool SceneManager::LoadImmediately(std::string_view name) {
    if (!Load(name)) return false;
    SwitchNowIfSafe();
    return true;
}

// Needs pending_ to be set, which a successful Load has just done.
void SceneManager::SwitchNowIfSafe() {
    // Inside a frame (or a scene build) the old scene's objects are still being called.
    if (engine_.Objects().InCalls()) {
        engine_.Logger().Warning("LoadImmediately of scene " + std::to_string(*pending_) +
                                 (engine_.Objects().InFrame()
                                      ? " inside a frame: it switches at the end of the frame"
                                      : " while a scene is built: it switches at the end of the next frame"));
        return;
    }
    ApplyPending();
}

void SceneManager::ApplyPending() {
    if (!pending_) return;
    const Entry* entry = FindIndex(*pending_);
    // Cleared before the switch, so a Load made by the builder stays pending instead of being
    // wiped.
    pending_.reset();
    if (entry) Switch(*entry);
}

void SceneManager::Switch(const Entry& entry) {
    Builder builder = entry.builder;  // the list may change while building
    int index = entry.index;
    engine_.Objects().DestroyForSceneLoad();
    engine_.NotifySceneUnloaded();
    engine_.Host().backLeaves = false;
    // Set before the builder runs, so code called during the build already sees the new scene as
    // current.
    current_ = index;
    const World::CallScope build(engine_.Objects());
    engine_.Objects().BeginBuild();
    if (builder) builder(engine_);
    engine_.Objects().EndBuild();
}

}  // namespace engine
