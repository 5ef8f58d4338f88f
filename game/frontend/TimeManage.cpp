/*
 * Gives one energy when a real-time wait has passed, and sells energy for coins. The wait runs
 * from lastopen, a tick count also kept in the preference store so that it goes on while the game
 * is closed; Awake writes it on the first run and Start reads it back. Until Go is set, Update
 * asks isReady in each frame, which makes the grant itself, saves the record and lets Check move
 * the anchor to now.
 */
#include "game/frontend/TimeManage.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceService.h"
#include "engine/services/WallClockService.h"
#include "game/frontend/Scenes.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

namespace {

constexpr std::uint64_t kTicksPerMs = 10000;

void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Accepts digits only, so a sign, a space or other text gives nullopt, as does a number too large
// for 64 bits. A time later than now is refused too: with nowTicks 1000, "900" gives 900 and
// "1001" gives nullopt.
std::optional<std::uint64_t> ParseAnchor(const std::string& text, std::int64_t nowTicks) {
    if (text.empty() || nowTicks < 0) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value > static_cast<std::uint64_t>(nowTicks)) return std::nullopt;
    return value;
}

engine::Preferences& TimeManage::Prefs() const {
    return GetEngine().Service<engine::PreferenceService>().Store();
}

std::int64_t TimeManage::NowTicks() const {
    return GetEngine().Service<engine::WallClockService>().NowTicks();
}

void TimeManage::SetText(const engine::Ref<engine::Text>& text, std::string value) const {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

void TimeManage::FirstRunSetUp() {
    Prefs().SetInt(kFirstRunKey, 0);
    lastopen = static_cast<std::uint64_t>(NowTicks());
    Prefs().SetString(kAnchorKey, std::to_string(lastopen));
}

void TimeManage::Awake() {
    if (Prefs().HasKey(kFirstRunKey)) return;
    Logger().Info("Life Time Ka Awake");
    FirstRunSetUp();
}

void TimeManage::Start() {
    // A grant saves the record: the player's file must have been read first, or the defaults
    // would be written over it.
    InitializeGameOnce();
    Go = false;
    const std::string stored = Prefs().GetString(kAnchorKey, "");
    if (auto anchor = ParseAnchor(stored, NowTicks())) {
        lastopen = *anchor;
        // A wait that ran out while the game was closed pays here, but only one energy however
        // long it was, because the anchor then moves to now.
        isReady();
    } else {
        Logger().Warning("Energy timer: the stored anchor \"" + stored +
                         "\" is not a time before now; the wait starts again from now");
        FirstRunSetUp();
    }
    ShowCoinEnergy();
}

// Seconds left, negative once the wait is over. now must not be before lastopen, as the unsigned
// difference would wrap. With msTowait at 300000, 600000000 elapsed ticks are 60000 ms, which
// leaves 240 seconds.
float TimeManage::Remaining(std::uint64_t now) const {
    const std::uint64_t elapsedMs = (now - lastopen) / kTicksPerMs;
    return (msTowait - static_cast<float>(elapsedMs)) / 1000.0f;
}

bool TimeManage::isReady() {
    const std::int64_t nowTicks = NowTicks();
    const auto now = static_cast<std::uint64_t>(nowTicks < 0 ? 0 : nowTicks);
    if (now < lastopen) {
        // Counted in unsigned ticks this would wrap round to a refill at once, again and again.
        Logger().Warning("Energy timer: the clock is before the last refill; the wait starts again from now");
        Check();
        return false;
    }
    if (!(Remaining(now) < 0)) return false;
    SetText(timerText, "Ready!");
    SaveData::Instance.Energy = AddWithin(SaveData::Instance.Energy, 1);
    // Saved before Check moves the anchor: being cut off in between may repeat the grant but does
    // not lose it.
    SaveLoad::SaveProgress();
    Logger().Info("Lives= " + std::to_string(SaveData::Instance.Energy));
    Check();
    return true;
}

void TimeManage::Check() {
    const std::int64_t now = NowTicks();
    // A negative clock is stored as 0; cast directly it would become an anchor far in the future.
    lastopen = static_cast<std::uint64_t>(now < 0 ? 0 : now);
    Logger().Info("Last Open= " + std::to_string(lastopen));
    Prefs().SetString(kAnchorKey, std::to_string(lastopen));
}

void TimeManage::ShowCoinEnergy() {
    SetText(CoinsTxt, std::to_string(SaveData::Instance.Coins));
    SetText(EnergyTxt, std::to_string(SaveData::Instance.Energy));
}

// Minutes are cut and the remainder is rounded to whole seconds: 125.4 gives "02m 05s".
std::string TimeManage::CountdownText(float remaining) {
    const int minutes = static_cast<int>(remaining) / 60;
    const long seconds = std::lround(std::fmod(remaining, 60.0f));
    char text[48];
    std::snprintf(text, sizeof text, "%02dm %02lds", minutes, seconds);
    return text;
}

void TimeManage::Update() {
    // Coins and energy also change outside this timer (a watched video, a reset).
    ShowCoinEnergy();
    if (Go) return;
    if (isReady()) {
        SetText(timerText, "Ready!");
        Go = true;
        return;
    }
    const std::int64_t now = NowTicks();
    SetText(timerText, CountdownText(Remaining(static_cast<std::uint64_t>(now < 0 ? 0 : now))));
}

void TimeManage::EnergyPack(int energy) {
    if (energy < 1) {
        Logger().Warning("Energy pack of " + std::to_string(energy) + " ignored");
        return;
    }
    SaveData& save = SaveData::Instance;
    // Worked out in 64 bits, since this product and the sum below could overflow an int for a
    // large pack.
    const std::int64_t cost = std::int64_t{energy} * kCoinsPerEnergy;
    const bool fits = std::int64_t{save.Energy} + energy <= std::numeric_limits<std::int32_t>::max();
    if (save.Coins < cost || !fits) {
        StartSequence("SaySorry");
        return;
    }
    // The narrowing loses nothing, because cost is known here to be no more than save.Coins.
    save.Coins -= static_cast<int>(cost);
    save.Energy += energy;
    SaveLoad::SaveProgress();
    StartSequence("SayCongo");
    ShowCoinEnergy();
}

engine::Sequence TimeManage::CreateSequence(std::string_view name) {
    if (name == "SaySorry") return SaySorry();
    if (name == "SayCongo") return SayCongo();
    return {};
}

engine::Sequence TimeManage::SaySorry() {
    Show(SorryImg, true);
    co_await engine::WaitSeconds(2);
    Show(SorryImg, false);
}

engine::Sequence TimeManage::SayCongo() {
    Show(CongratsImg, true);
    co_await engine::WaitSeconds(2);
    Show(CongratsImg, false);
    // A purchase also restarts the refill wait, and Go then stops the countdown until Start clears
    // it.
    Check();
    Go = true;
}

}  // namespace game
