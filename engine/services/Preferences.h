#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace engine {

// The key-value preference store: a few small values that outlive a run of the game, kept as
// one JSON object in the data folder. Each key holds either an integer or a text. The keys
// change rarely, so every change is written at once (durably and atomically); a write that
// fails is logged, kept in memory and tried again at the next change or Save.
// Main thread only.
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";
    // A file that was read but not wholly taken (damaged, too large, a value of the wrong kind)
    // is renamed to its name plus this before the store first writes its place: the newest one.
    static constexpr const char* kRejectedSuffix = ".rejected";

    // Reads the file now, after removing the temporary files of earlier processes that died in
    // mid-write. A missing file is an empty store. A damaged one is logged as a warning and
    // treated as empty; a key holding a value of the wrong kind is left out with a warning
    // and the other keys are kept. Either way the file is kept aside (kRejectedSuffix) before
    // the next write takes its place. A file that cannot be read (after
    // brief retries) is never written over: changes stay in memory, and each Save reads it
    // again, so once it can be read the changes of this run are written over its values.
    Preferences(DataFolder folder, Log& log, std::string fileName = kFileName);

    bool HasKey(const std::string& key) const;

    void SetInt(const std::string& key, std::int32_t value);
    // The key's integer, or defaultValue when the key is missing or holds a text.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;

    void SetString(const std::string& key, const std::string& value);
    // The key's text, or defaultValue when the key is missing or holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Removes the key and its value; nothing happens when there is none.
    void DeleteKey(const std::string& key);

    // Every key with its integer or text, in the order first stored (state dumps).
    const nlohmann::ordered_json& Values() const { return values_; }

    // Writes any change that has not reached the file yet. False when that write fails.
    bool Save();

    // Runs change (which sets or deletes keys) with the writes held, then writes all of it at
    // once: a kill leaves the file with none of the change or all of it, never a part. False
    // when that write fails (the change is kept in memory and tried again, as any change).
    bool ChangeTogether(const std::function<void()>& change);

private:
    enum class LoadResult { Loaded, Unreadable };
    LoadResult Load();
    void Set(const std::string& key, nlohmann::ordered_json value);
    // Renames the rejected file aside; false (logged once) when it cannot be.
    bool KeepRejectedAside();

    DataFolder folder_;
    Log& log_;
    std::string fileName_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    bool unsaved_ = false;
    int holding_ = 0;  // ChangeTogether is running: changes wait for its one write
    // The file was read but not wholly taken: it goes aside before its place is written.
    bool rejected_ = false;
    std::optional<std::string> rejectedContent_;  // its bytes, when they were read
    // A failed write was logged and none has succeeded since: one line per failing spell.
    bool failureLogged_ = false;
    // The same for writes that landed but whose folder could not be synced.
    bool notDurableLogged_ = false;
    // The file could not be read: it is kept, and the keys set meanwhile wait here.
    bool unreadable_ = false;
    nlohmann::ordered_json setWhileUnreadable_ = nlohmann::ordered_json::object();
    std::set<std::string> deletedWhileUnreadable_;
};

}  // namespace engine
