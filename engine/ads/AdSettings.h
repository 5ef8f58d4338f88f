#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace engine {

// The ad network's identifiers: the application's and one ad unit per kind of ad.
// They come from here only. Sources, later ones winning member by member: the ad network's
// public test identifiers, the settings file in the data folder, the environment variables.
// An empty value counts as not given.
//
// Settings file (every member optional):
//   {"appId": "...", "bannerId": "...", "interstitialId": "...", "rewardedId": "..."}
struct AdSettings {
    static constexpr const char* kFileName = "ads.json";
    static constexpr const char* kAppIdVariable = "HOOKFALL_ADS_APP_ID";
    static constexpr const char* kBannerIdVariable = "HOOKFALL_ADS_BANNER_ID";
    static constexpr const char* kInterstitialIdVariable = "HOOKFALL_ADS_INTERSTITIAL_ID";
    static constexpr const char* kRewardedIdVariable = "HOOKFALL_ADS_REWARDED_ID";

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
AdSettings LoadAdSettings(const DataFolder& folder, Log& log,
                          const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace engine
