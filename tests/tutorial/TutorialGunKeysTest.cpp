// The tutorial's gun step by keys: the same arrow keys and F as in play aim and fire its gun.

#include <algorithm>

#include "engine/input/InputService.h"
#include "engine/input/KeyAim.h"
#include "engine/physics/Collider.h"
#include "game/tutorial/GameTutorial.h"
#include "scenes/GunKeyAimKit.h"
#include "tests/tutorial/TutorialSceneFixture.h"

namespace tutorialtest {
namespace {

using engine::Key;

// Presses keys in the booted tutorial scene and checks that they move an aim point and fire the
// tutorial's gun there, but only while gun mode is on. The test goes through gun mode off, on and
// off again, switching GunModeOn directly and running a frame so that the key aim can follow.
class TutorialGunKeysTest : public TutorialSceneTest {
protected:
    void SetUp() override {
        TutorialSceneTest::SetUp();
        Boot();
    }
    engine::KeyAim& Aim() { return Comp<engine::KeyAim>(Obj("GunKeyAim")); }
    engine::InputService& Input() { return Engine().Service<engine::InputService>(); }
};

TEST_F(TutorialGunKeysTest, InGunModeTheKeysAimAndFireTheTutorialGun) {
    EXPECT_FALSE(Aim().live);
    Input().KeyDown(Key::F);
    Input().KeyUp(Key::F);
    Frame(2);
    EXPECT_EQ(Aim().Shots(), 0);

    Tut().GunModeOn = true;
    Frame();
    ASSERT_TRUE(Aim().live);
    const engine::Vec2 start = Aim().Aim();
    Input().KeyDown(Key::Down);
    RunSeconds(0.2);
    Input().KeyUp(Key::Down);
    Frame();
    // The aim moves down by speed times the 0.2 seconds held and stops at the area's lower edge,
    // hence the max. The tolerance covers the hold being measured in whole frames.
    EXPECT_NEAR(Aim().Aim().y, std::max(start.y - scenes::kit::kAimSpeed * 0.2f, scenes::kit::kAimAreaMin.y),
                0.06f);
    EXPECT_NEAR(Aim().Aim().x, start.x, 1e-4f);

    // Down and up arrive before the same frame, so even a press that short has to count as a shot.
    Input().KeyDown(Key::F);
    Input().KeyUp(Key::F);
    Frame();
    RunSeconds(0.1);
    engine::GameObject& gun = Of(Tut().Gun);
    EXPECT_NEAR(gun.transform().localPosition.x, Aim().Aim().x, 1e-3f);
    EXPECT_NEAR(gun.transform().localPosition.y, Aim().Aim().y, 1e-3f);
    EXPECT_TRUE(Comp<engine::SphereCollider>(gun).IsEnabled());
    // A shot by key ends like a tap: 0.1 + 0.45 seconds is past the half second the collider stays
    // on.
    RunSeconds(0.45);
    EXPECT_FALSE(Comp<engine::SphereCollider>(gun).IsEnabled());

    // The hook step again: the keys aim nothing.
    Tut().GunModeOn = false;
    Frame();
    EXPECT_FALSE(Aim().live);
    EXPECT_EQ(Object("GunKeyAimMarker"), nullptr);
}

}  // namespace
}  // namespace tutorialtest
