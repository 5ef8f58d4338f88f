/*
 * Builds the ad identifiers by layering sources over one struct: built-in test values, then the
 * JSON file, then the environment. One table ties each identifier's file key and variable name to
 * its field, and both later layers go through it. A failure in the file leaves the earlier values
 * standing, so the result has no empty identifier.
 */
#include "engine/ads/AdSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The pointer to member lets one row name a field in whichever AdSettings is being filled.
struct Member {
    const char* fileKey;
    const char* variable;
    std::string AdSettings::*field;
};

// An identifier without a row here can be set by neither the file nor the environment.
constexpr Member kMembers[] = {
    {"appId", AdSettings::kAppIdVariable, &AdSettings::appId},
    {"bannerId", AdSettings::kBannerIdVariable, &AdSettings::bannerId},
    {"interstitialId", AdSettings::kInterstitialIdVariable, &AdSettings::interstitialId},
    {"rewardedId", AdSettings::kRewardedIdVariable, &AdSettings::rewardedId},
};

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
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the check below catches.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log.Warning("Ad settings " + name + " is not a JSON object; using the other sources");
        return;
    }
    // Changes go to a copy that replaces settings only at the end. With {"appId": "a", "bannerId":
    // 5} the return at bannerId drops the new appId as well.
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

AdSettings LoadAdSettings(const DataFolder& folder, Log& log, const EnvironmentLookup& environment) {
    AdSettings settings = AdSettings::TestIdentifiers();
    ApplyFile(folder, log, settings);
    // An empty function skips this layer; calling it would throw.
    if (environment) {
        for (const Member& member : kMembers) {
            const std::optional<std::string> value = environment(member.variable);
            if (value && !value->empty()) settings.*(member.field) = *value;
        }
    }
    return settings;
}

}  // namespace engine
