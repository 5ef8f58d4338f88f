#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The SDK's gender codes.
enum class AdGender { Unknown = 0, Male = 1, Female = 2 };

struct AdDate {
    int year = 1;
    int month = 1;
    int day = 1;

    bool operator==(const AdDate&) const = default;
};

// What an ad load asks the network for. Built with chained calls:
//   AdRequest request = AdRequest().AddTestDevice(AdRequest::kTestDeviceSimulator).AddKeyword("game");
struct AdRequest {
    // The SDK's marker for "this simulator/emulator" in the test-device list.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<AdGender> gender;
    std::optional<AdDate> birthday;
    std::optional<bool> tagForChildDirectedTreatment;
    std::map<std::string, std::string> extras;

    AdRequest& AddTestDevice(std::string deviceId) {
        testDevices.push_back(std::move(deviceId));
        return *this;
    }
    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest& SetGender(AdGender value) {
        gender = value;
        return *this;
    }
    AdRequest& SetBirthday(int year, int month, int day) {
        birthday = AdDate{year, month, day};
        return *this;
    }
    AdRequest& TagForChildDirectedTreatment(bool childDirected) {
        tagForChildDirectedTreatment = childDirected;
        return *this;
    }
    // A later value for the same key replaces the earlier one.
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }

    bool operator==(const AdRequest&) const = default;
};

}  // namespace engine
