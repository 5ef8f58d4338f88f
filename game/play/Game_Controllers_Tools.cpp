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
#include "game/field/ParkingPlaces.h"
#include "game/play/Game_Controllers.h"
#include "game/play/Game_Controllers_Util.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game {

using namespace play;
using engine::TweenAxis::X;
using engine::TweenAxis::Y;

namespace {

constexpr int kTimedToolPriceStep = 100;
constexpr int kGunPriceStep = 200;
constexpr int kNetCounterStep = 2;
constexpr float kDurationStep = 5.0f;
constexpr float kWeakGravityY = -0.2f;
constexpr float kAfterDeaccelerationGravityY = -6.0f;
constexpr float kNetInY = -686.0f;
constexpr float kNetOutY = -1484.0f;
constexpr double kWarningSeconds = 2.0;
constexpr int kSmallBallHeldUpTo = 15;  // above this level the pause's end frees it too

// A ball seated on the hook or lying in the net has a parent: it stays where it is held.
bool Held(const engine::ObjectRef& object) {
    engine::GameObject* o = object.Get();
    return o && o->transform().Parent() != nullptr;
}

void SetFreeKinematic(const engine::ObjectRef& object, bool kinematic) {
    if (!Held(object)) SetKinematic(object, kinematic);
}

void Park(const engine::ObjectRef& object, engine::Vec3 at) {
    if (!Held(object)) SetLocalPosition(object, at);
}

engine::Text* TextOn(const engine::ObjectRef& object) {
    engine::GameObject* o = object.Get();
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// A frozen ball wears an icy halo while it is held.
const engine::LookAnimation& FrostHalo() {
    static const engine::LookAnimation halo =
        engine::LookAnimation::Halo("glow", 1.7f, {0.6f, 0.9f, 1, 0.8f}, 3, 0.15f);
    return halo;
}

void SetFrost(const engine::ObjectRef& object, bool frozen) {
    engine::GameObject* o = object.Get();
    auto* renderer = o ? o->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    auto& animations = renderer->look.animations;
    std::erase(animations, FrostHalo());
    if (frozen && !Held(object)) animations.push_back(FrostHalo());
}

void SetGravityY(engine::Engine& engine, float y) {
    auto& physics = engine.Service<engine::PhysicsWorld>();
    physics.SetGravity({physics.Gravity().x, y});
}

}  // namespace

void Game_Controllers::PauseOnTool() {
    if (!InPlay()) return;
    SetActive(paused, true);
    Park(ball, parking::kBall);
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

bool Game_Controllers::TakeToolPress(bool running, int price) {
    // On a panel, while the game stands still or while the tool already runs the press would
    // be charged for nothing or cut the running one short; the control shows as disabled then.
    if (!InPlay() || running) return false;
    if (!CoinsCover(price)) return false;
    UnPauseOnTool();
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

bool Game_Controllers::CoinsCover(int price) {
    if (SaveData::Instance.Coins >= price) return true;
    SetActive(Warning, true);
    SetLocalScale(Warning, {1, 1, 1});
    StartSequence("WarningDelay");
    return false;
}

void Game_Controllers::ParkFreeBalls() {
    Park(ball, parking::kBall);
    Park(SmallBall, parking::kSmallBall);
}

void Game_Controllers::ShowPurchaseBanner(int counter) {
    SetActive(UpgradePurchase, true);
    SetLocalScale(UpgradePurchase, {1, 1, 1});
    if (engine::Text* text = TextOn(UpgradePurchase))
        text->text = "PURCHASE SUCCESSFULL LEVEL " + std::to_string(counter);
}

void Game_Controllers::FreezeBall() {
    SaveData& save = SaveData::Instance;
    if (!TakeToolPress(freezeRunning_, save.FreezeCoins)) return;
    ParkFreeBalls();
    ShowPurchaseBanner(save.FreezeCount);
    PlayParticle(Particle);
    save.FreezeCount += 1;
    save.Coins -= save.FreezeCoins;
    save.FreezeCoins = AddWithin(save.FreezeCoins, kTimedToolPriceStep);
    SaveLoad::SaveProgress();
    SetText(FreezeText, std::to_string(save.FreezeCoins));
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
    SaveData& save = SaveData::Instance;
    if (!TakeToolPress(deaccelerateRunning_, save.DeaccelerationCoins)) return;
    ParkFreeBalls();
    ShowPurchaseBanner(save.DeaccelerationCount);
    PlayParticle(Particle);
    save.DeaccelerationCount += 1;
    save.Coins -= save.DeaccelerationCoins;
    save.DeaccelerationCoins = AddWithin(save.DeaccelerationCoins, kTimedToolPriceStep);
    SaveLoad::SaveProgress();
    SetText(DeaccelerationText, std::to_string(save.DeaccelerationCoins));
    deaccelerateRunning_ = true;
    SetGravityY(GetEngine(), kWeakGravityY);
    SetActive(SlowMotionShade, true);
    StartSequence("DeaccelerateDelay");
}

engine::Sequence Game_Controllers::DeaccelerateDelay() {
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.DeaccelerationTime));
    SetActive(UpgradePurchase, false);
    SetGravityY(GetEngine(), kAfterDeaccelerationGravityY);
    SetActive(SlowMotionShade, false);
    SaveData::Instance.DeaccelerationTime =
        AddWithin(SaveData::Instance.DeaccelerationTime, kDurationStep, 0.0f, SaveLimits::kMaxToolSeconds);
    SaveLoad::SaveProgress();
    deaccelerateRunning_ = false;
}

void Game_Controllers::NetCollector() {
    SaveData& save = SaveData::Instance;
    if (!TakeToolPress(netRunning_, save.NetCollectorCoins)) return;
    ShowPurchaseBanner(save.NetCollectorCount);
    ParkFreeBalls();
    PlayParticle(Particle);
    save.NetCollectorCount += kNetCounterStep;
    save.Coins -= save.NetCollectorCoins;
    save.NetCollectorCoins = AddWithin(save.NetCollectorCoins, kTimedToolPriceStep);
    SaveLoad::SaveProgress();
    SetText(NetCollectorText, std::to_string(save.NetCollectorCoins));
    netRunning_ = true;
    SetColliderEnabled<engine::BoxCollider>(net, true);
    MoveLocal(GetEngine(), net, {0, kNetInY, 0}, Y, 1.0f);
    StartSequence("NetEnd");
}

engine::Sequence Game_Controllers::NetEnd() {
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.NetCollectorTime));
    SetActive(UpgradePurchase, false);
    SetColliderEnabled<engine::BoxCollider>(net, false);
    MoveLocal(GetEngine(), net, {0, kNetOutY, 0}, Y, 0.2f);
    GameManager::Instance().net = true;
    SaveData::Instance.NetCollectorTime =
        AddWithin(SaveData::Instance.NetCollectorTime, kDurationStep, 0.0f, SaveLimits::kMaxToolSeconds);
    SaveLoad::SaveProgress();
    netRunning_ = false;
}

void Game_Controllers::UseGun() {
    GameManager& gm = GameManager::Instance();
    SaveData& save = SaveData::Instance;
    // Gun mode already showing: nothing to buy.
    if (!TakeToolPress(gm.UseGun, save.GunCoins)) return;
    ParkFreeBalls();
    ShowPurchaseBanner(save.GunCount);
    PlayParticle(Particle);
    save.GunCount += 1;
    save.Coins -= save.GunCoins;
    save.GunCoins = AddWithin(save.GunCoins, kGunPriceStep);
    SaveLoad::SaveProgress();
    SetText(GunText, std::to_string(save.GunCoins));

    SetActive(Gun, true);
    SetColliderEnabled<engine::SphereCollider>(Gun, true);
    SetLocalScale(Gun, {0.5f, 0.5f, 0});
    MoveLocal(GetEngine(), sidebar, {864, 0, 0}, X, 0.1f);
    MoveLocal(GetEngine(), pushbar, {-1159, 0, 0}, X, 0.1f);
    MoveLocal(GetEngine(), Gun, {-1.76f, 0, 0}, X, 0.05f);
    gm.UseGun = true;
    SetActive(UseHookBtn, true);
    SetActive(UpgradePurchase, false);
}

engine::Sequence Game_Controllers::WarningDelay() {
    co_await engine::WaitSeconds(kWarningSeconds);
    SetActive(Warning, false);
}

}  // namespace game
