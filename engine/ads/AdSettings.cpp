/*
 * Builds the ad identifiers in layers: the test identifiers first, then the settings file, then
 * the environment, each overwriting members of the one before. One table ties each JSON key and
 * variable suffix to a member of AdSettings, and both later layers walk it. File changes are
 * collected in a copy and taken over together, while each environment variable is applied on its
 * own.
 */
#include "engine/ads/AdSettings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct Member {
    const char* fileKey;
    const char* variable;  // after the application's name and "_ADS_"
    std::string AdSettings::*field;
};

// The order matters: the four public ...Variable functions pick their suffix by position, 0 for
// the application and 1 to 3 for the ad units.
constexpr Member kMembers[] = {
    {"appId", "APP_ID", &AdSettings::appId},
    {"bannerId", "BANNER_ID", &AdSettings::bannerId},
    {"interstitialId", "INTERSTITIAL_ID", &AdSettings::interstitialId},
    {"rewardedId", "REWARDED_ID", &AdSettings::rewardedId},
};

std::string Variable(std::string_view appName, std::string_view member) {
    std::string name;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    // Characters without a capital form stay: "my game" and "APP_ID" give "MY GAME_ADS_APP_ID".
    for (const char c : appName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "_ADS_" + std::string(member);
}

const Member* FindMember(const std::string& fileKey) {
    for (const Member& member : kMembers) {
        if (fileKey == member.fileKey) return &member;
    }
    return nullptr;
}

void ApplyFile(const DataFolder& folder, Log& log, AdSettings& settings) {
    const std::string name = AdSettings::kFileName;
    if (!folder.Exists(name)) return;
    const std::optional<std::string> text = folder.ReadAllText(name);
    if (!text) {
        log.Warning("Ad settings " + name + " cannot be read; using the other sources");
        return;
    }
    // With false as the third argument, malformed text yields a discarded value instead of an
    // exception.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log.Warning("Ad settings " + name + " is not a JSON object; using the other sources");
        return;
    }
    // Work on a copy, so that a bad member found late undoes the earlier ones: {"appId": "x",
    // "bannerId": 5} changes nothing, appId included.
    AdSettings fromFile = settings;
    for (const auto& [key, value] : parsed.items()) {
        const Member* member = FindMember(key);
        if (member == nullptr) {
            log.Warning("Ad settings " + name + " has an unknown member \"" + key + "\"; skipped");
            continue;
        }
        if (!value.is_string()) {
            log.Warning("Ad settings " + name + " has a non-text \"" + key + "\"; using the other sources");
            return;
        }
        const std::string& id = value.get_ref<const std::string&>();
        if (!id.empty()) fromFile.*(member->field) = id;
    }
    settings = fromFile;
}

}  // namespace

AdSettings AdSettings::TestIdentifiers() {
    AdSettings settings;
    settings.appId = "ca-app-pub-3940256099942544~3347511713";
    settings.bannerId = "ca-app-pub-3940256099942544/6300978111";
    settings.interstitialId = "ca-app-pub-3940256099942544/1033173712";
    settings.rewardedId = "ca-app-pub-3940256099942544/5224354917";
    return settings;
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string AdSettings::AppIdVariable(std::string_view appName) {
    return Variable(appName, kMembers[0].variable);
}
std::string AdSettings::BannerIdVariable(std::string_view appName) {
    return Variable(appName, kMembers[1].variable);
}
std::string AdSettings::InterstitialIdVariable(std::string_view appName) {
    return Variable(appName, kMembers[2].variable);
}
std::string AdSettings::RewardedIdVariable(std::string_view appName) {
    return Variable(appName, kMembers[3].variable);
}

AdSettings LoadAdSettings(const DataFolder& folder, Log& log, std::string_view appName,
                          const EnvironmentLookup& environment) {
    AdSettings settings = AdSettings::TestIdentifiers();
    ApplyFile(folder, log, settings);
    // An empty lookup function skips the environment; calling it would throw.
    if (environment) {
        for (const Member& member : kMembers) {
            const std::optional<std::string> value = environment(Variable(appName, member.variable));
            if (value && !value->empty()) settings.*(member.field) = *value;
        }
    }
    return settings;
}

}  // namespace engine
