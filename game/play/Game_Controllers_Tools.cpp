// The tool pause and the four power-up tools: freeze, de-acceleration, net collector and gun.
// Each purchase is paid from the coins, raises the price and a counter, is saved at once and
// starts the tool's effect; the timed tools lengthen their next duration when they end.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/field/FieldMechanics.h"
#include "game/field/ParkingPlaces.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"
#include "game/util/ObjectMoves.h"

namespace game {

namespace {

constexpr float kDurationStep = 5.0f;
constexpr float kWeakGravityY = -0.2f;
constexpr float kAfterDeaccelerationGravityY = -6.0f;
constexpr double kWarningSeconds = 2.0;
constexpr int kSmallBallHeldUpTo = 15;  // above this level the pause's end frees it too

// A ball seated on the hook or lying in the net has a parent: it stays where it is held.
bool Held(const engine::ObjectRef& object) {
    engine::GameObject* o = object.Get();
    return o && o->transform().Parent() != nullptr;
}

void SetFreeKinematic(const engine::ObjectRef& object, bool kinematic) {
    // A held ball follows its parent; switching its body to dynamic would let physics pull it away
    // from its holder.
    if (!Held(object)) SetKinematic(object, kinematic);
}

void Park(const engine::ObjectRef& object, engine::Vec3 at) {
    // For an object with a parent the same numbers would be an offset from the holder, not a place
    // above the field.
    if (!Held(object)) SetLocalPosition(object, at);
}

engine::Text* TextOn(const engine::ObjectRef& object) {
    // Null stands both for a missing object and for one without a text, so callers need a single
    // check.
    engine::GameObject* o = object.Get();
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// A frozen ball wears an icy halo while it is held.
const engine::LookAnimation& FrostHalo() {
    // Built once, because SetFrost finds the halo again by comparing values: what it adds and what
    // it erases must be equal.
    static const engine::LookAnimation halo =
        engine::LookAnimation::Halo("glow", 1.7f, {0.6f, 0.9f, 1, 0.8f}, 3, 0.15f);
    return halo;
}

void SetFrost(const engine::ObjectRef& object, bool frozen) {
    engine::GameObject* o = object.Get();
    auto* renderer = o ? o->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    auto& animations = renderer->look.animations;
    // Erasing comes first so that repeated calls leave one halo at most, and so that a ball caught
    // during the freeze still loses its halo; being held only prevents adding one.
    std::erase(animations, FrostHalo());
    if (frozen && !Held(object)) animations.push_back(FrostHalo());
}

}  // namespace

// What a tool's purchase changes in the record, and the label that shows its next price.
struct Game_Controllers::ToolPurchase {
    int SaveData::*price;
    int priceStep;
    int SaveData::*counter;
    int counterStep;
    engine::Ref<engine::Text> Game_Controllers::*label;
};

namespace {

const Game_Controllers::ToolPurchase kFreezePurchase{&SaveData::FreezeCoins, 100, &SaveData::FreezeCount, 1,
                                                     &Game_Controllers::FreezeText};
const Game_Controllers::ToolPurchase kDeaccelerationPurchase{&SaveData::DeaccelerationCoins, 100,
                                                             &SaveData::DeaccelerationCount, 1,
                                                             &Game_Controllers::DeaccelerationText};
const Game_Controllers::ToolPurchase kNetPurchase{
    &SaveData::NetCollectorCoins, 100, &SaveData::NetCollectorCount, 2, &Game_Controllers::NetCollectorText};
const Game_Controllers::ToolPurchase kGunPurchase{&SaveData::GunCoins, 200, &SaveData::GunCount, 1,
                                                  &Game_Controllers::GunText};

}  // namespace

void Game_Controllers::PauseOnTool() {
    if (!InPlay()) return;
    SetActive(paused, true);
    Park(ball, BallParking);
    Park(SmallBall, parking::kSmallBall);
    Park(SpecialBall, parking::kSpecialBall);
    Park(SawBall, parking::kSawBall);
    Park(stone, parking::kStone);
    Park(FireBall, parking::kFireBall);
    for (const engine::ObjectRef* held : {&ball, &SmallBall, &SpecialBall, &SawBall, &stone, &FireBall})
        SetFreeKinematic(*held, true);
    SetActive(UnpauseBtn, true);
}

void Game_Controllers::UnPauseOnTool() {
    SetActive(paused, false);
    SetActive(UnpauseBtn, false);
    // A running freeze keeps what it holds: the pause's end is not the freeze's.
    if (freezeRunning_) return;
    SetFreeKinematic(ball, false);
    if (SaveData::Instance.Level > kSmallBallHeldUpTo) SetFreeKinematic(SmallBall, false);
}

bool Game_Controllers::BuyTool(const ToolPurchase& tool, bool running) {
    // On a panel, while the game stands still or while the tool already runs the press would
    // be charged for nothing or cut the running one short; the control shows as disabled then.
    if (!InPlay() || running) return false;
    SaveData& save = SaveData::Instance;
    // The banner shows the counter as it stood before the purchase.
    const int counter = save.*tool.counter;
    const bool paid = wallet::TryPay(
        save.*tool.price,
        [&tool](SaveData& record) {
            // Saturates, so a counter at its maximum never overflows into a save the store rejects.
            record.*tool.counter = AddWithin(record.*tool.counter, tool.counterStep, 0);
            record.*tool.price = AddWithin(record.*tool.price, tool.priceStep);
        },
        [this] { ShowCoinWarning(); });
    if (!paid) return false;
    UnPauseOnTool();
    ParkFreeBalls();
    ShowPurchaseBanner(counter);
    PlayParticle(Particle);
    SetText(this->*tool.label, std::to_string(save.*tool.price));
    return true;
}

bool Game_Controllers::ToolRunning(std::size_t index) const {
    switch (index) {
        case 0:
            return freezeRunning_;
        case 1:
            return deaccelerateRunning_;
        case 2:
            return netRunning_;
        case 3:
            return GameManager::Instance().UseGun;
        default:
            return false;
    }
}

void Game_Controllers::DropLooseFrost() {
    for (const engine::ObjectRef* held : {&ball, &SmallBall}) {
        engine::GameObject* o = held->Get();
        auto* body = o ? o->GetComponent<engine::RigidBody>() : nullptr;
        if (body && (!body->IsKinematic() || Held(*held))) SetFrost(*held, false);
    }
}

void Game_Controllers::ShowCoinWarning() {
    SetActive(Warning, true);
    SetLocalScale(Warning, {1, 1, 1});
    StartSequence("WarningDelay");
}

void Game_Controllers::ParkFreeBalls() {
    Park(ball, BallParking);
    Park(SmallBall, parking::kSmallBall);
}

// For the timed tools the banner stays up as long as the effect, since their end sequences hide
// it.
void Game_Controllers::ShowPurchaseBanner(int counter) {
    SetActive(UpgradePurchase, true);
    SetLocalScale(UpgradePurchase, {1, 1, 1});
    if (engine::Text* text = TextOn(UpgradePurchase))
        text->text = "PURCHASE SUCCESSFULL LEVEL " + std::to_string(counter);
}

void Game_Controllers::FreezeBall() {
    if (!BuyTool(kFreezePurchase, freezeRunning_)) return;
    freezeRunning_ = true;
    StartSequence("FreezeDelay");
}

engine::Sequence Game_Controllers::FreezeDelay() {
    co_await engine::WaitSeconds(static_cast<double>(Rng().Range(0.1f, 0.5f)));
    SetFreeKinematic(ball, true);
    SetFreeKinematic(SmallBall, true);
    SetFrost(ball, true);
    SetFrost(SmallBall, true);
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.FreezeTime));
    EndFreeze();
}

void Game_Controllers::EndFreeze() {
    SetActive(UpgradePurchase, false);
    SetFreeKinematic(ball, false);
    SetFreeKinematic(SmallBall, false);
    SetFrost(ball, false);
    SetFrost(SmallBall, false);
    SaveData::Instance.FreezeTime =
        AddWithin(SaveData::Instance.FreezeTime, kDurationStep, 0.0f, SaveLimits::kMaxToolSeconds);
    SaveLoad::SaveProgress();
    freezeRunning_ = false;
}

void Game_Controllers::DeaccelerateBall() {
    if (!BuyTool(kDeaccelerationPurchase, deaccelerateRunning_)) return;
    deaccelerateRunning_ = true;
    field::SetGravityY(GetEngine(), kWeakGravityY);
    SetActive(SlowMotionShade, true);
    StartSequence("DeaccelerateDelay");
}

engine::Sequence Game_Controllers::DeaccelerateDelay() {
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.DeaccelerationTime));
    EndDeacceleration();
}

void Game_Controllers::EndDeacceleration() {
    SetActive(UpgradePurchase, false);
    field::SetGravityY(GetEngine(), kAfterDeaccelerationGravityY);
    SetActive(SlowMotionShade, false);
    SaveData::Instance.DeaccelerationTime =
        AddWithin(SaveData::Instance.DeaccelerationTime, kDurationStep, 0.0f, SaveLimits::kMaxToolSeconds);
    SaveLoad::SaveProgress();
    deaccelerateRunning_ = false;
}

void Game_Controllers::NetCollector() {
    if (!BuyTool(kNetPurchase, netRunning_)) return;
    netRunning_ = true;
    SetColliderEnabled<engine::BoxCollider>(net, true);
    field::SlideNet(GetEngine(), net, true, 1.0f);
    StartSequence("NetEnd");
}

engine::Sequence Game_Controllers::NetEnd() {
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.NetCollectorTime));
    EndNet();
}

void Game_Controllers::EndNet() {
    SetActive(UpgradePurchase, false);
    SetColliderEnabled<engine::BoxCollider>(net, false);
    field::SlideNet(GetEngine(), net, false, 0.2f);
    GameManager::Instance().net = true;
    SaveData::Instance.NetCollectorTime =
        AddWithin(SaveData::Instance.NetCollectorTime, kDurationStep, 0.0f, SaveLimits::kMaxToolSeconds);
    SaveLoad::SaveProgress();
    netRunning_ = false;
}

void Game_Controllers::UseGun() {
    GameManager& gm = GameManager::Instance();
    // Gun mode already showing: nothing to buy.
    if (!BuyTool(kGunPurchase, gm.UseGun)) return;

    SetActive(Gun, true);
    SetColliderEnabled<engine::SphereCollider>(Gun, true);
    SetLocalScale(Gun, {0.5f, 0.5f, 0});
    field::SlideIntoGunMode(GetEngine(), sidebar, pushbar, Gun, 0.1f, 0.05f);
    gm.UseGun = true;
    SetActive(UseHookBtn, true);
    SetActive(UpgradePurchase, false);
}

void Game_Controllers::EndRunningTools() {
    // Each ends as it would at the end of its time (released balls, gravity back, the net out
    // and its balls handed back, +5 s saved): a tool bought for this level must not run on over
    // the next count-in, nor lose its longer next time when the scene is left.
    if (freezeRunning_) {
        StopSequences("FreezeDelay");
        EndFreeze();
    }
    if (deaccelerateRunning_) {
        StopSequences("DeaccelerateDelay");
        EndDeacceleration();
    }
    if (netRunning_) {
        StopSequences("NetEnd");
        EndNet();
    }
}

engine::Sequence Game_Controllers::WarningDelay() {
    co_await engine::WaitSeconds(kWarningSeconds);
    SetActive(Warning, false);
}

}  // namespace game
