// The preference store, fed any bytes as its file.
//
// What must hold: a file the store does not take is left as it was until something is set;
// a file it takes keeps every value through a change of another key and a new start.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/services/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {

using fuzz::Require;
// Each run writes the input as the preference file, opens a store on it and notes what the store
// answers. It then sets one probe key and opens a second store on the same folder, which must give
// the same answers.
constexpr const char* kProbeKey = "fuzz.probe";

// isText says which of number and text was read; the other keeps its default.
struct Stored {
    std::string key;
    bool isText = false;
    std::int32_t number = 0;
    std::string text;
};

// What a store with these preferences must answer for every key it holds.
std::vector<Stored> Snapshot(const engine::Preferences& preferences, const std::string& fileText) {
    std::vector<Stored> stored;
    const auto parsed = nlohmann::ordered_json::parse(fileText, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return stored;
    for (const auto& [key, value] : parsed.items()) {
        // The file may hold entries the store did not take, and those are not expected to survive.
        if (!preferences.HasKey(key)) continue;
        Stored item{key, value.is_string(), 0, {}};
        if (item.isText) {
            item.text = preferences.GetString(key, "\x01missing");
        } else {
            item.number = preferences.GetInt(key, -7);
            // Two defaults expose a key that holds no integer: it would answer -7, then -8. With
            // one default, a stored -7 would look the same as a missing value.
            Require(preferences.GetInt(key, -8) == item.number,
                    "an integer key reads the same with any default");
        }
        stored.push_back(item);
    }
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder scratch("preferences");
    scratch.Clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    scratch.Write(engine::Preferences::kFileName, bytes);
    const engine::DataFolder folder(scratch.Path());
    engine::Log log;
    std::vector<Stored> stored;
    {
        engine::Preferences preferences(folder, log);
        Require(scratch.Read(engine::Preferences::kFileName) == bytes, "reading the store changes no byte");
        // The outcome is read from the log's wording, so a change to that message must be made
        // here and in the reopening check too, or a refused file would pass as taken.
        const bool taken = !fuzz::LogHas(log, "starting with no preferences");
        // Any log line counts, so a file taken only in part is both taken and rejected.
        const bool rejected = !log.Lines().empty();
        if (!taken) Require(!preferences.HasKey(kProbeKey), "a refused file gives an empty store");
        // The snapshot has to come before SetInt, which changes the store.
        stored = Snapshot(preferences, bytes);
        preferences.SetInt(kProbeKey, 41);
        Require(preferences.GetInt(kProbeKey) == 41, "a set value reads back");
        Require(scratch.HiddenFiles() == 0, "no temporary file is left behind");
        if (rejected && bytes.size() <= engine::DataFolder::kMaxReadBytes)
            Require(scratch.Read(std::string(engine::Preferences::kFileName) +
                                 engine::Preferences::kRejectedSuffix) == bytes,
                    "a file not wholly taken is kept aside byte for byte before it is written over");
    }
    // A fresh log keeps messages about the first load out of the check on the second.
    engine::Log again;
    const engine::Preferences reopened(folder, again);
    Require(!fuzz::LogHas(again, "starting with no preferences"), "the store reads what it wrote");
    Require(reopened.GetInt(kProbeKey) == 41, "the change reached the file");
    for (const Stored& item : stored) {
        // The input may hold the probe key itself: a file with 5 there gives a snapshot of 5, but
        // the store now answers 41.
        if (item.key == kProbeKey) continue;
        Require(reopened.HasKey(item.key), "a key survives a change of another key");
        if (item.isText) {
            Require(reopened.GetString(item.key, "\x01missing") == item.text, "a text survives a rewrite");
        } else {
            Require(reopened.GetInt(item.key, -7) == item.number, "an integer survives a rewrite");
        }
    }
    return 0;
}
