// The keyboard aim as the window draws it: in gun mode its marker shows where the arrow keys
// point, and follows them.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/KeyAim.h"
#include "engine/render/Camera.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Must.h"

namespace desktoptest {
namespace {

using events::Key;

class GunAimDrawingTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
        // The start panel covers the upper field; the field stands still behind it (time scale 0).
        Controller().StartGame->SetActive(false);
    }
    game::Game_Controllers& Controller() {
        return testsupport::Must(game::Game_Controllers::instance, "Game_Controllers");
    }
    engine::KeyAim& Aim() {
        return testsupport::Must(Object("GunTapSurface").GetComponent<engine::KeyAim>(), "KeyAim");
    }
    SDL_Point ScreenAt(engine::Vec2 at) {
        const engine::Vec3 s = Engine().Service<engine::CameraService>().MainView().WorldToScreen(
            {at.x, at.y, 100},
            {static_cast<float>(desktop::kDefaultWidth), static_cast<float>(desktop::kDefaultHeight)});
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
};

TEST_F(GunAimDrawingTest, TheMarkerShowsWhereTheKeysAimAndFollowsThem) {
    const engine::Vec2 first{-0.6f, 2.0f};
    const SDL_Point p = ScreenAt(first);
    const auto empty = Square(p, 14);

    game::GameManager::Instance().UseGun = true;
    Controller().Gun->SetActive(true);
    Frames(1);
    Aim().PlaceAim(first);
    Frames(1);
    const auto aimed = Square(p, 14);
    EXPECT_GT(Differing(empty, aimed), 100) << "no marker drawn at the aim";

    // Right for half a second: the marker leaves that place and is drawn at the new one.
    host_->HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
    Frames(30);
    host_->HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT));
    Frames(1);
    ASSERT_GT(Aim().Aim().x, first.x + 1.5f);
    EXPECT_LT(Differing(empty, Square(p, 14)), 20) << "the marker stayed behind";
    const SDL_Point q = ScreenAt(Aim().Aim());
    const auto there = Square(q, 14);
    game::GameManager::Instance().UseGun = false;
    Frames(1);
    EXPECT_GT(Differing(Square(q, 14), there), 100) << "no marker drawn where the keys took it";
}

}  // namespace
}  // namespace desktoptest
