#include "game/frontend/TimeManage.h"
#include "game/util/ObjectMoves.h"

#include <algorithm>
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
#include "game/state/Energy.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"

namespace game {

namespace {

constexpr std::uint64_t kTicksPerMs = 10000;

}  // namespace

std::optional<engine::BootTime> ParseBootAnchor(const std::string& text) {
    const std::size_t space = text.find(' ');
    if (space == 0 || space == std::string::npos || space > 64) return std::nullopt;
    const std::string id = text.substr(0, space);
    for (char c : id)
        if (c <= ' ' || c > '~') return std::nullopt;
    const std::string count = text.substr(space + 1);
    if (count.empty() || count.size() > 19) return std::nullopt;
    for (char c : count)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), ticks);
    if (ec != std::errc() || end != count.data() + count.size()) return std::nullopt;
    return engine::BootTime{id, ticks};
}

std::string FormatBootAnchor(const engine::BootTime& boot) {
    return boot.bootId + " " + std::to_string(boot.ticks);
}

engine::Preferences& TimeManage::Prefs() const {
    return GetEngine().Service<engine::PreferenceService>().Store();
}

std::int64_t TimeManage::NowTicks() const {
    return GetEngine().Service<engine::WallClockService>().NowTicks();
}

std::optional<engine::BootTime> TimeManage::BootNow() const {
    return GetEngine().Service<engine::WallClockService>().BootNow();
}

void TimeManage::SetText(const engine::Ref<engine::Text>& text, std::string value) const {
    if (engine::Text* t = text.Get()) t->text = std::move(value);
}

bool TimeManage::StoreAnchor(std::uint64_t ticks, const std::optional<engine::BootTime>& boot) {
    engine::Preferences& prefs = Prefs();
    // Every key in one write: an older anchor moved to UTC must never be read as UTC while it
    // still holds local time, nor an anchor beside another anchor's boot-time reading.
    return prefs.ChangeTogether([&prefs, ticks, &boot] {
        prefs.SetInt(kRealTimeKey, 1);
        prefs.SetString(kAnchorKey, std::to_string(ticks));
        if (boot)
            prefs.SetString(kBootKey, FormatBootAnchor(*boot));
        else
            prefs.DeleteKey(kBootKey);
    });
}

void TimeManage::FirstRunSetUp() {
    Prefs().SetInt(kFirstRunKey, 0);
    lastopen = static_cast<std::uint64_t>(std::max<std::int64_t>(NowTicks(), 0));
    bootAnchor_ = BootNow();
    StoreAnchor(lastopen, bootAnchor_);
}

void TimeManage::Awake() {
    if (Prefs().HasKey(kFirstRunKey)) return;
    Logger().Info("Life Time Ka Awake");
    FirstRunSetUp();
}

std::optional<std::uint64_t> TimeManage::StoredAnchor(std::int64_t nowTicks) {
    const std::string stored = Prefs().GetString(kAnchorKey, "");
    std::optional<std::uint64_t> anchor = ParseAnchor(stored);
    if (!anchor) {
        Logger().Warning("Energy timer: the stored anchor \"" + stored +
                         "\" is not a real time; the wait starts again from now");
        return std::nullopt;
    }
    bootAnchor_ = ParseBootAnchor(Prefs().GetString(kBootKey, ""));
    bool rewrite = false;
    if (!Prefs().HasKey(kRealTimeKey)) {
        // An older game's anchor, in the local time of its day: read with today's offset.
        const std::int64_t local = static_cast<std::int64_t>(*anchor);
        const std::int64_t offsetTicks =
            GetEngine().Service<engine::WallClockService>().UtcOffsetSeconds() * engine::kTicksPerSecond;
        anchor =
            static_cast<std::uint64_t>(std::clamp<std::int64_t>(local - offsetTicks, 0, engine::kMaxTicks));
        rewrite = true;
    }
    const auto latest =
        static_cast<std::uint64_t>(std::max<std::int64_t>(nowTicks, 0) + kMaxAnchorAheadTicks);
    if (*anchor > latest) {
        Logger().Warning(
            "Energy timer: the stored anchor is more than a day ahead of the clock; kept a day ahead");
        anchor = latest;
        rewrite = true;
    }
    if (rewrite) {
        bootAnchor_.reset();  // a moved anchor has no boot-time reading of its own
        StoreAnchor(*anchor, bootAnchor_);
    }
    return anchor;
}

void TimeManage::Start() {
    // A grant saves the record: the player's file must have been read first, or the defaults
    // would be written over it.
    InitializeGameOnce();
    Go = false;
    aheadLogged_ = false;
    const std::int64_t now = NowTicks();
    if (auto anchor = StoredAnchor(now)) {
        lastopen = *anchor;
        isReady();
    } else {
        lastopen = static_cast<std::uint64_t>(std::max<std::int64_t>(now, 0));
        bootAnchor_ = BootNow();
        StoreAnchor(lastopen, bootAnchor_);
    }
    ShowCoinEnergy();
}

float TimeManage::Remaining(std::uint64_t now, const std::optional<engine::BootTime>& bootNow) const {
    // Signed: a clock behind the anchor adds what it lacks to the wait.
    std::int64_t elapsed = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(lastopen);
    // Within one boot, no more than the boot-time clock has counted: a wall clock set forward
    // does not shorten the wait. (A boot-time clock behind its anchor cannot be: wall alone.)
    if (bootAnchor_ && bootNow && bootNow->bootId == bootAnchor_->bootId &&
        bootNow->ticks >= bootAnchor_->ticks)
        elapsed = std::min(elapsed, bootNow->ticks - bootAnchor_->ticks);
    const std::int64_t elapsedMs = elapsed / static_cast<std::int64_t>(kTicksPerMs);
    return (msTowait - static_cast<float>(elapsedMs)) / 1000.0f;
}

bool TimeManage::isReady() {
    const std::int64_t nowTicks = NowTicks();
    const auto now = static_cast<std::uint64_t>(nowTicks < 0 ? 0 : nowTicks);
    if (now < lastopen) {
        // Set back, or an anchor from a clock that ran ahead: the anchor stays where it is, so
        // moving the clock back and forth gives nothing.
        if (!aheadLogged_)
            Logger().Warning(
                "Energy timer: the clock is before the last refill; nothing is granted until it passes it");
        aheadLogged_ = true;
        return false;
    }
    const std::optional<engine::BootTime> bootNow = BootNow();
    if (!(Remaining(now, bootNow) < 0)) return false;
    // The anchor is stored before the energy it grants: a kill in between loses this one grant
    // rather than giving it again at every start.
    lastopen = now;
    bootAnchor_ = bootNow;
    if (!StoreAnchor(now, bootAnchor_)) {
        Logger().Warning("Energy timer: the new anchor cannot be stored, so no energy is granted this time");
        return false;
    }
    SetText(timerText, "Ready!");
    energy::Grant(1);
    Logger().Info("Lives= " + std::to_string(SaveData::Instance.Energy));
    Logger().Info("Last Open= " + std::to_string(lastopen));
    return true;
}

void TimeManage::Check() {
    // Never backwards: an anchor ahead of the clock stays until the clock has passed it.
    const auto now = static_cast<std::uint64_t>(std::max<std::int64_t>(NowTicks(), 0));
    if (now >= lastopen) {
        lastopen = now;
        bootAnchor_ = BootNow();
    }
    Logger().Info("Last Open= " + std::to_string(lastopen));
    StoreAnchor(lastopen, bootAnchor_);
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
    SetText(timerText, CountdownText(Remaining(static_cast<std::uint64_t>(now < 0 ? 0 : now), BootNow())));
}

void TimeManage::EnergyPack(int energy) {
    if (energy < 1) {
        Logger().Warning("Energy pack of " + std::to_string(energy) + " ignored");
        return;
    }
    SaveData& save = SaveData::Instance;
    const std::int64_t cost = std::int64_t{energy} * kCoinsPerEnergy;
    const bool fits = std::int64_t{save.Energy} + energy <= std::numeric_limits<std::int32_t>::max();
    if (cost > std::numeric_limits<int>::max() || !fits ||
        !wallet::TryPay(static_cast<int>(cost),
                        [energy](SaveData& record) { game::energy::Add(record, energy); })) {
        StartSequence("SaySorry");
        return;
    }
    StartSequence("SayCongo");
    ShowCoinEnergy();
}

engine::Sequence TimeManage::CreateSequence(std::string_view name) {
    if (name == "SaySorry") return SaySorry();
    if (name == "SayCongo") return SayCongo();
    return {};
}

engine::Sequence TimeManage::SaySorry() {
    SetActive(SorryImg, true);
    co_await engine::WaitSeconds(2);
    SetActive(SorryImg, false);
}

engine::Sequence TimeManage::SayCongo() {
    SetActive(CongratsImg, true);
    co_await engine::WaitSeconds(2);
    SetActive(CongratsImg, false);
    Check();
    Go = true;
}

}  // namespace game
