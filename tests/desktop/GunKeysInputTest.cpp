// The gun's aim keys through the window's key mapping: keys no control takes reach the aim,
// and losing the window's focus lets go of them.

#include <string>

#include "engine/input/KeyAim.h"
#include "engine/physics/Collider.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Must.h"

namespace desktoptest {
namespace {

using events::Key;

// Sends key events to the host with the gun shown in the play scene, then reads the outcome from
// the aim component on GunTapSurface and from the gun's sphere collider. SetUp has to hide the
// start panel, raise the gun flag and show the gun before it runs a frame, since the aim must be
// live before a test sends a key. From there a test either taps a key and checks the shot count,
// or holds one over several frames and compares the aim's x.
class GunKeysInputTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Boot("GamePlay");
        // No panel up, so no control has Return; the field stands still (time scale 0).
        Controller().StartGame->SetActive(false);
        game::GameManager::Instance().UseGun = true;
        Controller().Gun->SetActive(true);
        Frames(1);
        ASSERT_TRUE(Aim().live);
    }
    game::Game_Controllers& Controller() {
        return testsupport::Must(game::Game_Controllers::instance, "Game_Controllers");
    }
    engine::KeyAim& Aim() {
        return testsupport::Must(Object("GunTapSurface").GetComponent<engine::KeyAim>(), "KeyAim");
    }
    bool GunCatching() {
        return testsupport::Must(Controller().Gun->GetComponent<engine::SphereCollider>(), "sphere")
            .IsEnabled();
    }
    // Down and up both arrive before the frame runs, so the press must count even though the key
    // is already up by then.
    void Tap(SDL_Keycode key) {
        host_->HandleEvent(Key(SDL_KEYDOWN, key));
        host_->HandleEvent(Key(SDL_KEYUP, key));
        Frames(1);
    }
};

struct FireCase {
    const char* name;
    SDL_Keycode key;
};

class GunFireKeyTest : public GunKeysInputTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(GunFireKeyTest, FiresTheGunWhenNoControlHasTheKey) {
    ASSERT_FALSE(GunCatching());
    Tap(GetParam().key);
    EXPECT_TRUE(GunCatching());
    EXPECT_EQ(Aim().Shots(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, GunFireKeyTest,
                         ::testing::Values(FireCase{"F", SDLK_f}, FireCase{"Return", SDLK_RETURN},
                                           FireCase{"KeypadEnter", SDLK_KP_ENTER}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GunKeysInputTest, ReturnOnAShownPanelIsThePanelsAndFiresNothing) {
    Controller().StartGame->SetActive(true);
    Frames(1);
    Tap(SDLK_RETURN);
    // Shows that the key did arrive: without this, zero shots could just mean the press was lost.
    EXPECT_FALSE(Controller().StartGame->ActiveSelf());  // started
    EXPECT_EQ(Aim().Shots(), 0);
}

TEST_F(GunKeysInputTest, LosingFocusLetsGoOfAnAimKey) {
    const float start = Aim().Aim().x;
    // No key up follows. Six frames move the aim by more than 0.2, so at that pace ten more would
    // pass 0.3, well over the 0.1 allowed below.
    host_->HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
    Frames(6);
    const float moved = Aim().Aim().x;
    EXPECT_LT(moved, start - 0.2f);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    host_->HandleEvent(lost);
    // Focus comes back before any frame runs because the host pauses while it is lost, and an aim
    // standing still in a pause would prove nothing.
    lost.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    host_->HandleEvent(lost);
    Frames(10);
    EXPECT_NEAR(Aim().Aim().x, moved, 0.1f);  // at most the frame that let go
}

}  // namespace
}  // namespace desktoptest
