#include "app/bot/AutoPlayerFrontEnd.h"

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/TimeManage.h"
#include "game/state/SaveData.h"

namespace host {

namespace {

constexpr float kReadMin = 0.3f;
constexpr float kReadMax = 0.9f;
constexpr float kHoldMin = 0.04f;
constexpr float kHoldMax = 0.1f;
constexpr double kCooldown = 0.5;
// Chances, per visit of the menu with energy, of going through the shop (more with coins to
// spend) and of opening a dialogue only to cancel it.
constexpr float kShopChance = 0.2f;
constexpr float kRichShopChance = 0.6f;
constexpr int kRichCoins = 500;
constexpr float kPokeChance = 0.1f;
// The speaker control is tried on every this many visits of the menu.
constexpr int kSoundVisitEvery = 4;
// The progress panel: a look on the third visit and every fifth after it.
constexpr int kProgressVisitEvery = 5;
// How long a video asked for is given to open before the bot looks again.
constexpr double kVideoPatience = 3.0;

bool Interactable(const engine::GameObject* object) {
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Receives();
}

}  // namespace

FrontEndPlayer::FrontEndPlayer(std::uint64_t seed)
    : rng_(seed * 0xD1B54A32D192ED03ull + 0xF0Eull), takesTutorial_(seed % 2 == 1) {}

double FrontEndPlayer::ReadDelay() {
    return rng_.Range(kReadMin, kReadMax);
}

bool FrontEndPlayer::TapNamed(engine::Engine& engine, const char* name, double now) {
    if (stage_ != 0 || now < due_) return false;
    engine::GameObject* control = engine.Objects().Find(name);
    if (!Interactable(control)) return false;
    target_ = control;
    stage_ = 1;
    due_ = now + ReadDelay();
    return true;
}

void FrontEndPlayer::RunTap(engine::Engine& engine, double now) {
    auto& input = engine.Service<engine::InputService>();
    if (stage_ == 1 && now >= due_) {
        engine::GameObject* control = target_.Get();
        if (!control || !control->ActiveInHierarchy()) {
            stage_ = 0;
            return;
        }
        at_ = control->transform().Position().XY();
        // Every third press of a control with a click key goes by its key, as a keyboard
        // player's would: the key path of a window (the topmost shown control bound to it).
        const auto* button = control->GetComponent<engine::Button>();
        const engine::Key key = button ? button->key : engine::Key::None;
        byKey_ = key != engine::Key::None && key != engine::Key::Space && key != engine::Key::LeftShift &&
                 presses_++ % 3 == 2;
        if (byKey_) {
            if (input.PressKey(key, kFinger)) ++stats_.keyPresses;
            input.KeyUp(key);
        } else {
            input.PointerDownWorld(kFinger, at_);
        }
        stage_ = 2;
        due_ = now + rng_.Range(kHoldMin, kHoldMax);
    } else if (stage_ == 2 && now >= due_) {
        if (!byKey_) input.PointerUpWorld(kFinger, at_);
        stage_ = 0;
        due_ = now + kCooldown;
    }
}

bool FrontEndPlayer::BeforeFrame(engine::Engine& engine, double now) {
    RunTap(engine, now);
    if (PlayAd(engine, now)) return true;
    if (engine.Objects().Find("PlayButton") && engine.Objects().Find("MainMenu")) {
        PlayMenu(engine, now);
        return true;
    }
    if (engine.Objects().Find("PlayerSelection")) {
        PlayShop(engine, now);
        return true;
    }
    return false;
}

bool FrontEndPlayer::PlayAd(engine::Engine& engine, double now) {
    auto* ads = engine.FindService<engine::AdService>();
    engine::TestAdProvider* provider = ads ? ads->TestProvider() : nullptr;
    const auto overlay = provider ? provider->Overlay() : std::nullopt;
    if (!overlay) {
        closeDue_ = -1;
        return false;
    }
    // A player reads the ad's close control before reaching for it.
    if (!overlay->closeVisible) return true;
    if (closeDue_ < 0) closeDue_ = now + ReadDelay();
    if (now >= closeDue_ && ads->TapClose()) {
        ++stats_.adsClosed;
        closeDue_ = -1;
    }
    return true;
}

void FrontEndPlayer::PlayMenu(engine::Engine& engine, double now) {
    engine::GameObject* menu = engine.Objects().Find("MainMenu");
    if (!(visit_ == engine::ObjectRef(menu))) {
        visit_ = menu;
        const bool rich = game::SaveData::Instance.Coins >= kRichCoins;
        toShop_ = rng_.Range(0.0f, 1.0f) < (rich ? kRichShopChance : kShopChance);
        poke_ = rng_.Range(0.0f, 1.0f) < kPokeChance;
        waitUntil_ = 0;
        // Counted, not drawn: the seeded choices of every other visit stay as they were.
        progressSteps_ = menuVisits_ % kProgressVisitEvery == 2 ? 3 : 0;
        soundPresses_ = menuVisits_++ % kSoundVisitEvery == 0 ? 2 : 0;
    }
    if (stage_ != 0) return;
    // The tutorial offer: one answer or the other, as the seed says.
    if (engine.Objects().Find("TutorialOfferDialogue")) {
        if (TapNamed(engine, takesTutorial_ ? "TutorialOfferTakeButton" : "TutorialOfferPlayButton", now))
            ++(takesTutorial_ ? stats_.tutorialOffersTaken : stats_.tutorialOffersDeclined);
        return;
    }
    // A dialogue is open: cancel it.
    for (const char* cancel : {"ExitCancelButton", "ResetCancelButton"})
        if (TapNamed(engine, cancel, now)) {
            ++stats_.dialoguesCancelled;
            return;
        }
    if (engine.Objects().Find("ExitDialogue") || engine.Objects().Find("ResetDialogue")) return;
    // The progress panel: open it, export, close it; anything it offers is kept, not taken.
    if (TapNamed(engine, "ProgressKeepButton", now)) return;
    if (engine.Objects().Find("ProgressPanel")) {
        if (progressSteps_ == 2 && TapNamed(engine, "ProgressExportButton", now)) {
            --progressSteps_;
            return;
        }
        if (TapNamed(engine, "ProgressCloseButton", now)) {
            if (progressSteps_ > 0) ++stats_.progressLooks;
            progressSteps_ = 0;
        }
        return;
    }
    if (progressSteps_ == 3 && TapNamed(engine, "ProgressButton", now)) {
        --progressSteps_;
        return;
    }
    if (soundPresses_ > 0 && TapNamed(engine, "SoundButton", now)) {
        --soundPresses_;
        ++stats_.soundPresses;
        return;
    }
    if (poke_) {
        poke_ = false;
        // The back key asks to quit, as Escape does in the window; or the reset asks to wipe.
        if (rng_.Range(0.0f, 1.0f) < 0.5f)
            engine.Service<engine::InputService>().BackKey();
        else
            TapNamed(engine, "ResetButton", now);
        return;
    }
    const game::SaveData& save = game::SaveData::Instance;
    if (save.Energy >= 1) {
        if (toShop_ && TapNamed(engine, "ShopButton", now)) {
            ++stats_.shopVisits;
            return;
        }
        if (TapNamed(engine, "PlayButton", now)) ++stats_.plays;
        return;
    }
    if (now < waitUntil_) return;
    // No energy: a pack when the coins allow (every other time), else a video.
    if (save.Coins >= game::TimeManage::kCoinsPerEnergy && rng_.Range(0.0f, 1.0f) < 0.5f) {
        if (TapNamed(engine, "Pack1Button", now)) ++stats_.packs;
        return;
    }
    if (TapNamed(engine, "VideoButton", now)) {
        ++stats_.videos;
        waitUntil_ = now + kVideoPatience;
    }
}

void FrontEndPlayer::PlayShop(engine::Engine& engine, double now) {
    engine::GameObject* shopObject = engine.Objects().Find("PlayerSelection");
    auto* shop = shopObject ? shopObject->GetComponent<game::PlayerSelection>() : nullptr;
    if (!shop) return;
    if (!(visit_ == engine::ObjectRef(shopObject))) {
        visit_ = shopObject;
        // What it can afford and has not got yet, else a look at any entry.
        const int count = static_cast<int>(shop->Players.size());
        shopTarget_ = count > 0 ? rng_.Range(0, count - 1) : 0;
        for (int i = 0; i < count; ++i) {
            const game::PlayerAttributes& entry = shop->Players[static_cast<std::size_t>(i)];
            if (entry.Locked && entry.CoinsRequired <= game::SaveData::Instance.Coins) {
                shopTarget_ = i;
                break;
            }
        }
    }
    if (stage_ != 0 || engine.Objects().Find("LoadingScreen")) return;
    if (shop->Current() < shopTarget_ && TapNamed(engine, "NextButton", now)) return;
    if (shop->Current() > shopTarget_ && TapNamed(engine, "PrevButton", now)) return;
    if (shop->Current() != shopTarget_) shopTarget_ = shop->Current();  // the way there is closed
    if (TapNamed(engine, "BuyButton", now)) {
        ++stats_.buys;
        return;
    }
    if (game::SaveData::Instance.Energy >= 1 && TapNamed(engine, "SelectionPlayButton", now)) {
        ++stats_.plays;
        return;
    }
    if (!engine.Objects().Find("EnergyPanel")) TapNamed(engine, "BackButton", now);
}

}  // namespace host
