#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

namespace engine {
class Preferences;
}

namespace game {

// The energy timer: one energy every msTowait of wall-clock time after the anchor, which is kept
// in the preference store so that it runs on while the game is closed; the countdown to the next
// refill; and energy bought with coins.
//
// A long absence gives one energy, not one per wait, and energy has no upper limit. A clock that
// is before the anchor (set back, or a time-zone change) and an anchor that cannot be read give
// nothing: the anchor moves to now, with a warning.
class TimeManage : public engine::Cloneable<TimeManage, engine::Behaviour> {
public:
    static constexpr const char* kFirstRunKey = "LifTim";
    static constexpr const char* kAnchorKey = "LastOpen";
    static constexpr int kCoinsPerEnergy = 10;

    float msTowait = 5000;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> CoinsTxt;
    engine::Ref<engine::Text> EnergyTxt;
    engine::ObjectRef SorryImg;
    engine::ObjectRef CongratsImg;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether the wait since the anchor is over; if so, grants one energy and re-anchors.
    bool isReady();
    // Sets the anchor to now and stores it.
    void Check();
    void ShowCoinEnergy();
    // Buys `energy` units for kCoinsPerEnergy coins each; bound to the pack buttons.
    void EnergyPack(int energy);
    void OpenRefillEnergy() {}
    void CloseRefillEnergy() {}

    std::uint64_t Anchor() const { return lastopen; }
    bool Stopped() const { return Go; }
    // The countdown text for that many seconds left: whole minutes and seconds, "MMm SSs".
    static std::string CountdownText(float remainingSeconds);

protected:
    engine::Sequence CreateSequence(std::string_view name) override;

private:
    engine::Sequence SaySorry();
    engine::Sequence SayCongo();
    engine::Preferences& Prefs() const;
    std::int64_t NowTicks() const;
    // Seconds left until the next refill, from the anchor and now.
    float Remaining(std::uint64_t now) const;
    void FirstRunSetUp();
    void SetText(const engine::Ref<engine::Text>& text, std::string value) const;

    std::uint64_t lastopen = 0;
    bool Go = false;
};

// The stored anchor: a decimal tick count without sign or separators, not after now; nullopt
// for anything else (missing, empty, not a number, out of range, in the future).
std::optional<std::uint64_t> ParseAnchor(const std::string& text, std::int64_t nowTicks);

}  // namespace game
