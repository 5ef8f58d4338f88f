// The speaker control: a tap mutes or unmutes as the M key does, its face shows which, and the
// choice is kept for the next run (read before the first scene starts its music).

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/input/InputService.h"
#include "engine/ui/Image.h"
#include "game/frontend/SoundSwitch.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/Must.h"
#include "tests/support/ReadFile.h"

namespace frontendtest {
namespace {

class SoundSwitchTest : public FrontEndTest {
protected:
    bool Muted() { return Engine().Service<engine::AudioService>().Muted(); }
    std::string Icon() {
        engine::GameObject* control = Shown("SoundButton");
        if (!control) return "<not shown>";
        return testsupport::MustHave<engine::Image>(*control, "speaker face").look.decoration.icon;
    }
    std::string StoredFile() { return testsupport::ReadFile(folder_ / engine::Preferences::kFileName); }
};

TEST_F(SoundSwitchTest, EachTapTurnsTheSoundTheOtherWayAndTheFaceShowsIt) {
    Boot("MainMenu");
    ASSERT_TRUE(Interactable("SoundButton"));
    EXPECT_FALSE(Muted());
    EXPECT_EQ(Icon(), "soundon");

    Tap("SoundButton");
    EXPECT_TRUE(Muted());
    EXPECT_EQ(Icon(), "soundoff");
    EXPECT_TRUE(LogHas("Sound muted"));
    EXPECT_NE(StoredFile().find("\"SoundOff\": 1"), std::string::npos) << StoredFile();

    Tap("SoundButton");
    EXPECT_FALSE(Muted());
    EXPECT_EQ(Icon(), "soundon");
    EXPECT_NE(StoredFile().find("\"SoundOff\": 0"), std::string::npos) << StoredFile();
}

// The M key of a window goes through the same toggle: the control's face follows it.
TEST_F(SoundSwitchTest, TheKeysToggleShowsOnTheControl) {
    Boot("MainMenu");
    game::SoundSwitch::Toggle(Engine());
    Frame();
    EXPECT_EQ(Icon(), "soundoff");
}

class SoundKeyTest : public SoundSwitchTest, public ::testing::WithParamInterface<const char*> {};

// M reaches the game through the engine's input in every scene, as a host presses it: it presses
// the speaker control where one is shown (the menu), else the session takes the key itself.
// Either way it is input the engine handled, so a recording has it.
TEST_P(SoundKeyTest, TheMKeyMutesAndUnmutesThroughTheEnginesInput) {
    Boot(GetParam());
    int recordedKeys = 0;
    int recordedPointers = 0;
    engine::InputObserver observer;
    observer.key = [&recordedKeys](engine::Key key, bool down) {
        recordedKeys += key == engine::Key::M && down;
    };
    observer.pointer = [&recordedPointers](const engine::PointerEvent&, engine::Vec2) { ++recordedPointers; };
    Input().SetObserver(observer);
    const bool controlShown = Shown("SoundButton") != nullptr;

    Input().PressKey(engine::Key::M, 902);
    EXPECT_FALSE(Muted()) << "muted before the frame that handles the key";
    Frame();
    EXPECT_TRUE(Muted());
    EXPECT_TRUE(LogHas("Sound muted"));
    Input().KeyUp(engine::Key::M);
    Input().PressKey(engine::Key::M, 902);
    Frame();
    EXPECT_FALSE(Muted());
    EXPECT_EQ(recordedKeys, controlShown ? 0 : 2);
    EXPECT_EQ(recordedPointers, controlShown ? 4 : 0);  // a press and a release on the control each time
    Input().SetObserver({});
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoundKeyTest,
                         ::testing::Values("MainMenu", "GamePlay", "3", "PlayerSelection"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "3" ? std::string("Tutorial")
                                                                : std::string(p.param);
                         });

TEST_F(SoundSwitchTest, TheChoiceIsKeptForTheNextRunFromItsStart) {
    Boot("MainMenu");
    Tap("SoundButton");
    ASSERT_TRUE(Muted());

    Launch();
    ASSERT_TRUE(session_->Boot(""));  // the splash: no menu yet, already silent
    EXPECT_TRUE(Muted());
    ASSERT_TRUE(session_->Boot("MainMenu"));
    Frame();
    EXPECT_EQ(Icon(), "soundoff");

    Tap("SoundButton");
    Launch();
    Boot("MainMenu");
    EXPECT_FALSE(Muted());
    EXPECT_EQ(Icon(), "soundon");
}

// A thumb's target (88 px of the 720-px-wide view is 132 canvas units) that overlaps no other
// control of the menu.
TEST_F(SoundSwitchTest, TheControlIsLargeEnoughAndCoversNoOtherControl) {
    Boot("MainMenu");
    engine::GameObject& speaker = testsupport::Must(Shown("SoundButton"), "SoundButton");
    const auto& face = testsupport::MustHave<engine::Image>(speaker, "speaker face");
    EXPECT_GE(face.size.x, 132.0f);
    EXPECT_GE(face.size.y, 132.0f);
    const engine::Vec2 at = speaker.transform().localPosition.XY();
    for (const char* other : {"ResetButton", "ExitButton", "Pack1Button", "Pack3Button", "Pack5Button"}) {
        engine::GameObject& control = testsupport::Must(Shown(other), other);
        const auto& image = testsupport::MustHave<engine::Image>(control, other);
        const engine::Vec2 c = control.transform().localPosition.XY();
        const bool apart = std::abs(c.x - at.x) >= (image.size.x + face.size.x) / 2 ||
                           std::abs(c.y - at.y) >= (image.size.y + face.size.y) / 2;
        EXPECT_TRUE(apart) << other;
    }
}

}  // namespace
}  // namespace frontendtest
