// The advertising settings: ads.json and the HOOKFALL_ADS_* variables, from one input split at
// zero bytes: the file, then the four variables (a missing part is an unset variable).
//
// What must hold: every identifier is set; a variable with a value wins; a damaged file counts
// as no file; the same inputs give the same settings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdSettings.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

using engine::AdSettings;
using fuzz::Require;

// Each run turns one input into a settings file in a scratch folder and a map that stands in for
// the environment, then loads the settings from both. The later checks compare that first result
// with a second load, with the variables and, for a file that is no JSON object, with a load from
// another folder.
constexpr const char* kApp = "hookfall";
// The order matters twice: input parts are handed out in it, and index i here must name the same
// setting as index i in Members.
const std::array<std::string, 4> kVariables = {
    AdSettings::AppIdVariable(kApp), AdSettings::BannerIdVariable(kApp),
    AdSettings::InterstitialIdVariable(kApp), AdSettings::RewardedIdVariable(kApp)};

// The pointers lead into the caller's settings, which must outlive the array.
std::array<const std::string*, 4> Members(const AdSettings& settings) {
    return {&settings.appId, &settings.bannerId, &settings.interstitialId, &settings.rewardedId};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder scratch("ads");
    // The folder is static and shared by all runs, so without this an earlier run's file would
    // still be there when the file part is empty.
    scratch.Clear();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto nextPart = [&input]() -> std::optional<std::string> {
        // A null data pointer marks the input as used up, which differs from an empty part: "a"
        // and a zero byte give "a", then an empty part, then nothing.
        if (input.data() == nullptr) return std::nullopt;
        const std::size_t end = input.find('\0');
        std::string part(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        return part;
    };
    const std::string file = nextPart().value_or("");
    std::map<std::string, std::string> variables;
    for (const std::string& name : kVariables) {
        if (auto value = nextPart()) variables[name] = *value;
    }
    const engine::EnvironmentLookup environment =
        [&variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
    if (!file.empty()) scratch.Write(AdSettings::kFileName, file);
    const engine::DataFolder folder(scratch.Path());
    engine::Log log;
    const AdSettings settings = engine::LoadAdSettings(folder, log, kApp, environment);
    engine::Log secondLog;
    Require(engine::LoadAdSettings(folder, secondLog, kApp, environment) == settings,
            "the same inputs, the same settings");
    Require(scratch.Read(AdSettings::kFileName) == file, "reading the settings changes no byte");

    const auto members = Members(settings);
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
        Require(!members[i]->empty(), "every identifier is set");
        const auto variable = variables.find(kVariables[i]);
        // A variable can be set yet empty, and then it need not win.
        if (variable != variables.end() && !variable->second.empty()) {
            Require(*members[i] == variable->second, "a variable with a value wins");
        }
    }
    // With exceptions off, bad JSON comes back as discarded. Empty text does too, and valid JSON
    // such as [1] fails the object test.
    const auto parsed = nlohmann::json::parse(file, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log plainLog;
        const engine::DataFolder empty(scratch.Path() + "/none");
        Require(engine::LoadAdSettings(empty, plainLog, kApp, environment) == settings,
                "a damaged file counts as none");
    }
    return 0;
}
