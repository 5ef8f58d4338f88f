#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace engine {

// The ad network's identifiers: the application's and one ad unit per kind of ad.
// They come from here only. Sources, later ones winning member by member: the ad network's
// public test identifiers, the settings file in the data folder, the environment variables
// (named after the application: APP_ADS_APP_ID and so on, APP its name from EngineOptions::appName
// in capitals).
// An empty value counts as not given.
//
// Settings file (every member optional):
//   {"appId": "...", "bannerId": "...", "interstitialId": "...", "rewardedId": "..."}
struct AdSettings {
    static constexpr const char* kFileName = "ads.json";
    static std::string AppIdVariable(std::string_view appName);
    static std::string BannerIdVariable(std::string_view appName);
    static std::string InterstitialIdVariable(std::string_view appName);
    static std::string RewardedIdVariable(std::string_view appName);

    std::string appId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;

    // The ad network's public test identifiers, which never serve paid ads.
    static AdSettings TestIdentifiers();

    bool operator==(const AdSettings&) const = default;
};

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

// A damaged settings file is logged as a warning and ignored as a whole; members it does not
// know are logged and skipped.
AdSettings LoadAdSettings(const DataFolder& folder, Log& log, std::string_view appName,
                          const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace engine
