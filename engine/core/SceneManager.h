#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The application's scene list: each scene has an index and a name and a builder that
// creates its objects. Loading destroys the old scene's objects (except survivors) at the end
// of the frame, builds the new one and wakes it.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(int index, std::string name, Builder builder);

    // Requests a switch at the end of the frame. False, with a warning, for an unknown scene.
    bool Load(int index);
    bool Load(std::string_view name);
    // Switches now (boot, tests). While the engine calls the old scene's objects (inside a
    // frame, or a wake-up of a scene being built) it waits instead, with a warning, for the end
    // of the frame: the one under way, or the next one when no frame is running.
    bool LoadImmediately(int index);
    bool LoadImmediately(std::string_view name);

    bool HasPending() const { return pending_.has_value(); }
    void ApplyPending();

    int CurrentIndex() const { return current_; }
    const std::string& CurrentName() const;
    std::optional<int> IndexOf(std::string_view name) const;
    std::optional<int> IndexOfNumberOrName(std::string_view text) const;

private:
    struct Entry {
        int index;
        std::string name;
        Builder builder;
    };
    const Entry* FindIndex(int index) const;
    void Switch(const Entry& entry);
    void SwitchNowIfSafe();

    Engine& engine_;
    std::vector<Entry> scenes_;
    std::optional<int> pending_;
    int current_ = -1;
};

}  // namespace engine
