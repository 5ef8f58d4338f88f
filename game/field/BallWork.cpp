#include "game/field/BallWork.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/field/Sounds.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"
#include "game/state/Wallet.h"

namespace game {

namespace {

void SetSidebarDepthScale() {
    Game_Controllers* controller = Game_Controllers::instance.Get();
    if (!controller) return;
    if (engine::GameObject* sidebar = controller->sidebar.Get()) sidebar->transform().localScale.z = 1.0f;
}

void ShowCoins() {
    Game_Controllers* controller = Game_Controllers::instance.Get();
    if (!controller) return;
    if (engine::Text* text = controller->coins.Get()) text->text = std::to_string(SaveData::Instance.Coins);
}

}  // namespace

// The colour counter is shared by the balls, so each ball that starts sets it back to 0 for them
// all. The base start must still run, as it moves a marker and works out whether the ball is
// catchable.
void BallWork::Start() {
    GameManager::Instance().BallMaterial = 0;
    FieldBall::Start();
}

void BallWork::Update() {
    KeepTouchReach();
    GameManager& manager = GameManager::Instance();
    if (!manager.net) return;
    // Every ball polls; the first to see the flag hands the whole net back.
    StartSequence(resetnet(Game_Controllers::instance), "resetnet");
    manager.net = false;
}

void BallWork::OnMouseDown() {
    if (GameManager::Instance().BallCatch) return;
    if (AcurateSize) return;
    // A tap the coins do not cover changes nothing and says nothing.
    const int price = SaveData::Instance.SizeCoins;
    if (!wallet::TryPay(price,
                        [](SaveData& save) { save.SizeCoins = AddWithin(save.SizeCoins, kResizePriceStep); }))
        return;
    if (engine::GameObject* coin = Coin.Get())
        if (engine::GameObject* label = coin->Child(0))
            if (auto* text = label->GetComponent<engine::Text>())
                text->text = std::string(1, '-').append(std::to_string(price));
    GrowToCatchableSize();
}

void BallWork::FixedUpdate() {
    fellThisStep_ = false;
    FieldBall::FixedUpdate();
}

void BallWork::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    // One fall is one miss, however many walls it touches in the step: falling through the
    // bottom wall opened by another ball's miss it meets the deep wall below in the same step.
    if (collision.gameObject->tag == "wall") {
        if (fellThisStep_) return;
        fellThisStep_ = true;
    }
    StartSequence(ContactSequence(engine::ObjectRef(collision.gameObject)), "OnCollisionEnter");
}

engine::Sequence BallWork::ContactSequence(engine::ObjectRef other) {
    GameManager& manager = GameManager::Instance();
    engine::GameObject* touched = other.Get();
    if (!touched) co_return;

    if (touched->tag == "wall") {
        // Once the attempt is decided a fall no longer counts; the ball still goes back up.
        Game_Controllers::CountMiss();
        WallReopen::SwitchOffFor(*touched, kWallOpenSeconds);
        if (!BallTexture.empty()) {
            // Several misses within one wall wait can carry the counter past the last colour.
            const std::size_t colour = static_cast<std::size_t>(manager.BallMaterial) % BallTexture.size();
            if (auto* renderer = gameObject().GetComponent<engine::Renderer>())
                renderer->material = BallTexture[colour];
        }
        MoveToRandomMarker(gameObject());
        manager.BallMaterial += 1;
        co_await engine::WaitSeconds(kWallOpenSeconds);
        if (engine::GameObject* wall = other.Get())
            if (auto* box = wall->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
        GameManager& later = GameManager::Instance();
        if (later.BallMaterial == kColourCount) later.BallMaterial = 0;
        if (gameObject().tag == "smallball" && !AcurateSize)
            transform().localScale = {kSmallBallScale, kSmallBallScale, kSmallBallScale};
    } else if (touched->tag == "hook" && AcurateSize) {
        if (!Game_Controllers::HookCatch(gameObject())) co_return;
        Sounds::PlayBallCatchSound(Logger());
        SetSidebarDepthScale();
        SeatOnHook(gameObject(), *touched, ballPosition);
        StartSequence(reset(engine::ObjectRef(&gameObject())), "reset");
    } else if (touched->tag == "pushbar") {
        Logger().Info("azab");
        Shove(kPushForce);
    } else if (touched->tag == "net") {
        if (!Game_Controllers::CountCatch()) co_return;
        HangInNet();
        if (Game_Controllers* controller = Game_Controllers::instance.Get())
            controller->NetBalls.push_back(engine::ObjectRef(&gameObject()));
        wallet::Earn(wallet::kCatchCoins);
        ShowCoins();
    }
}

engine::Sequence BallWork::reset(engine::ObjectRef ballObject) {
    co_await engine::WaitSeconds(kReleaseSeconds);
    engine::GameObject* released = ballObject.Get();
    if (released) LetGoFromHook(*released);
    // The attempt's owner pays what the catch still owes (a completion or a leave may have
    // paid it already).
    Game_Controllers::HookRelease(released);
    SetSidebarDepthScale();
}

engine::Sequence BallWork::resetnet(engine::Ref<Game_Controllers> controller) {
    co_await engine::WaitSeconds(kNetHandBackSeconds);
    // The controller's own list, read after the wait: balls that entered meanwhile go too.
    if (Game_Controllers* live = controller.Get()) LetGoOfNet(live->NetBalls);
}

// A null result leaves the ball or marker where it is, since the callers move something only when
// they get a marker.
engine::GameObject* BallWork::DrawMarker(int drawnFrom) const {
    const int i = Rng().Range(0, drawnFrom - 1);
    if (i >= 0 && i < static_cast<int>(OriginalPosition.size()))
        if (engine::GameObject* marker = OriginalPosition[static_cast<std::size_t>(i)].Get()) return marker;
    Logger().Warning("BallWork on " + Owner().name + ": no spawn marker " + std::to_string(i));
    return nullptr;
}

void WallReopen::SwitchOffFor(engine::GameObject& wall, double seconds) {
    auto* box = wall.GetComponent<engine::BoxCollider>();
    if (!box) return;
    box->SetEnabled(false);
    // The component is added on the wall's first miss and reused for later ones.
    WallReopen* reopen = wall.GetComponent<WallReopen>();
    if (!reopen) reopen = &wall.AddComponent<WallReopen>();
    // Started through the wall's component, which makes the wall the owner of the wait.
    reopen->StartSequence(reopen->Reopen(seconds), "Reopen");
}

engine::Sequence WallReopen::Reopen(double seconds) {
    co_await engine::WaitSeconds(seconds);
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

}  // namespace game
