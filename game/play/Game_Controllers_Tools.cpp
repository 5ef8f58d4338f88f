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

// Park writes these as local positions, but only to objects without a parent, for which local and
// world coordinates are the same.
constexpr engine::Vec3 kSawBallParking{-1.22f, 6.37f, 100.0f};
constexpr engine::Vec3 kStoneParking{-0.32f, 6.32f, 100.0f};
constexpr engine::Vec3 kFireBallParking{0.64f, 6.35f, 100.0f};

// Handed to AddWithin after each purchase: from the default prices, a second freeze costs 200 and
// a second gun 700.
constexpr int kTimedToolPriceStep = 100;
constexpr int kGunPriceStep = 200;
constexpr int kNetCounterStep = 2;
// Seconds added to the saved duration once a run is over, so the run in progress keeps its length:
// from the default 5, successive runs last 5, 10 and 15 seconds.
constexpr float kDurationStep = 5.0f;
constexpr float kWeakGravityY = -0.2f;
// Written outright when the tool ends, not restored from a remembered value, so play goes on with
// -6 whatever the gravity was before the purchase.
constexpr float kAfterDeaccelerationGravityY = -6.0f;
// Local y of the net at work and at rest: it travels 798 units up in one second and the same way
// back in 0.2.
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
    // A held ball follows its parent; switching its body to dynamic would let physics pull it away
    // from its holder.
    if (!Held(object)) SetKinematic(object, kinematic);
}

void Park(const engine::ObjectRef& object, engine::Vec3 at) {
    // For an object with a parent the same numbers would be an offset from the holder, not a place
    // above the field.
    if (!Held(object)) SetLocalPosition(object, at);
}

void PlayParticle(const engine::ObjectRef& object) {
    if (engine::GameObject* o = object.Get())
        if (auto* emitter = o->GetComponent<engine::ParticleEmitter>()) emitter->Play();
}

template <class C>
void SetColliderEnabled(const engine::ObjectRef& object, bool enabled) {
    if (engine::GameObject* o = object.Get())
        if (auto* collider = o->GetComponent<C>()) collider->SetEnabled(enabled);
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

void SetGravityY(engine::Engine& engine, float y) {
    auto& physics = engine.Service<engine::PhysicsWorld>();
    // The x component is read back and kept, so only the vertical pull changes. This is the
    // gravity of the whole physics world, not of one ball.
    physics.SetGravity({physics.Gravity().x, y});
}

}  // namespace

void Game_Controllers::PauseOnTool() {
    if (!InPlay()) return;
    SetActive(paused, true);
    Park(ball, kBallParking);
    Park(SmallBall, kSmallBallParking);
    Park(SpecialBall, kSpecialBallParking);
    Park(SawBall, kSawBallParking);
    Park(stone, kStoneParking);
    Park(FireBall, kFireBallParking);
    // Kinematic bodies ignore gravity, so the parked balls stay up instead of dropping back into
    // the field during the pause.
    for (const engine::ObjectRef* held : {&ball, &SmallBall, &SpecialBall, &SawBall, &stone, &FireBall})
        SetFreeKinematic(*held, true);
    SetActive(UnpauseBtn, true);
}

// Besides ending the pause, this runs at the start of each purchase, even one that is then
// refused. The saw ball, stone and fire ball stay kinematic: HazardFall uses them as templates and
// frees the copies it places.
void Game_Controllers::UnPauseOnTool() {
    SetActive(paused, false);
    SetActive(UnpauseBtn, false);
    SetFreeKinematic(ball, false);
    // At level 15 the small ball stays kinematic; from level 16 on it is released with the main
    // one.
    if (SaveData::Instance.Level > kSmallBallHeldUpTo) SetFreeKinematic(SmallBall, false);
}

// Only checks the balance and, when it is short, shows the warning that WarningDelay hides again.
// Taking the coins is left to the caller. A balance equal to the price is enough: 100 coins cover
// a price of 100.
bool Game_Controllers::CoinsCover(int price) {
    if (SaveData::Instance.Coins >= price) return true;
    SetActive(Warning, true);
    SetLocalScale(Warning, {1, 1, 1});
    StartSequence("WarningDelay");
    return false;
}

// Changes the position only, so a ball that is not kinematic starts falling from its parking place
// right away.
void Game_Controllers::ParkFreeBalls() {
    Park(ball, kBallParking);
    Park(SmallBall, kSmallBallParking);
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
    // A press on a panel or while the game stands still would be charged for an effect that
    // never runs; a second freeze while one holds would cut itself short.
    if (!InPlay()) return;
    UnPauseOnTool();
    if (freezeRunning_) return;
    SaveData& save = SaveData::Instance;
    if (!CoinsCover(save.FreezeCoins)) return;
    ParkFreeBalls();
    ShowPurchaseBanner(save.FreezeCount);
    PlayParticle(Particle);
    save.FreezeCount += 1;
    // The coins must drop before the price rises, so that the old price is what gets paid: 250
    // coins at a price of 100 leave 150, and the next freeze costs 200.
    save.Coins -= save.FreezeCoins;
    save.FreezeCoins = AddWithin(save.FreezeCoins, kTimedToolPriceStep);
    // Saving before the effect starts keeps the payment and the new price even if the scene is
    // left during the freeze; the longer duration is saved only when FreezeDelay ends.
    SaveLoad::SaveProgress();
    SetText(FreezeText, std::to_string(save.FreezeCoins));
    // Set here and not in the sequence, which first waits: a second press during that wait must
    // already be turned away.
    freezeRunning_ = true;
    StartSequence("FreezeDelay");
}

engine::Sequence Game_Controllers::FreezeDelay() {
    // The ball has just been parked above the field; this short random wait lets it drop, so it
    // does not hang at the same height each time.
    co_await engine::WaitSeconds(static_cast<double>(Rng().Range(0.1f, 0.5f)));
    SetFreeKinematic(ball, true);
    SetFreeKinematic(SmallBall, true);
    SetFrost(ball, true);
    SetFrost(SmallBall, true);
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.FreezeTime));

    SetActive(UpgradePurchase, false);
    // A ball hooked while frozen has a parent by now and is skipped, so its holder keeps it.
    SetFreeKinematic(ball, false);
    SetFreeKinematic(SmallBall, false);
    SetFrost(ball, false);
    SetFrost(SmallBall, false);
    SaveData::Instance.FreezeTime += kDurationStep;
    SaveLoad::SaveProgress();
    freezeRunning_ = false;
}

// Same purchase steps as FreezeBall, but the effect begins within this call: gravity and shade
// change at once, and the sequence only times their end.
void Game_Controllers::DeaccelerateBall() {
    if (!InPlay()) return;
    UnPauseOnTool();
    if (deaccelerateRunning_) return;
    SaveData& save = SaveData::Instance;
    if (!CoinsCover(save.DeaccelerationCoins)) return;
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
    SaveData::Instance.DeaccelerationTime += kDurationStep;
    SaveLoad::SaveProgress();
    deaccelerateRunning_ = false;
}

void Game_Controllers::NetCollector() {
    if (!InPlay()) return;
    UnPauseOnTool();
    if (netRunning_) return;
    SaveData& save = SaveData::Instance;
    if (!CoinsCover(save.NetCollectorCoins)) return;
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
    // NetEnd counts from the purchase, so the one-second rise is part of the duration: of the
    // default 5 seconds the net spends about 4 in place.
    StartSequence("NetEnd");
}

engine::Sequence Game_Controllers::NetEnd() {
    co_await engine::WaitSeconds(static_cast<double>(SaveData::Instance.NetCollectorTime));
    SetActive(UpgradePurchase, false);
    // Switched off before the net withdraws, so that its box touches no ball on the way down.
    SetColliderEnabled<engine::BoxCollider>(net, false);
    MoveLocal(GetEngine(), net, {0, kNetOutY, 0}, Y, 0.2f);
    GameManager::Instance().net = true;
    SaveData::Instance.NetCollectorTime += kDurationStep;
    SaveLoad::SaveProgress();
    netRunning_ = false;
}

// The gun has no duration and no end sequence. Instead of a running flag of this class, the shared
// UseGun flag blocks a second purchase for as long as it stays set.
void Game_Controllers::UseGun() {
    if (!InPlay()) return;
    UnPauseOnTool();
    GameManager& gm = GameManager::Instance();
    if (gm.UseGun) return;  // gun mode already showing: nothing to buy
    SaveData& save = SaveData::Instance;
    if (!CoinsCover(save.GunCoins)) return;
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
    // Only the axis passed after the target is moved; the zeros for y and z are not applied.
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
