// The tool pause offers the speaker control: shown with RESUME, hidden again when play goes on.

#include "engine/audio/AudioService.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

class PauseSoundTest : public PlaySceneTest {
protected:
    bool Muted() { return Engine().Service<engine::AudioService>().Muted(); }
    bool Shown(const char* name) { return Engine().Objects().Find(name) != nullptr; }
};

TEST_F(PauseSoundTest, TheToolPauseOffersTheSpeakerControl) {
    Boot(1);
    StartLevel();
    EXPECT_FALSE(Shown("SoundButton"));  // in play it would cover the field

    Press("ToolPauseButton");
    ASSERT_TRUE(Shown("SoundButton"));
    Press("SoundButton");
    EXPECT_TRUE(Muted());
    EXPECT_TRUE(Shown("UnpauseBtn"));  // the pause stays up

    Press("UnpauseBtn");
    EXPECT_FALSE(Shown("SoundButton"));
    EXPECT_TRUE(Muted());  // the choice outlives the pause
}

}  // namespace
}  // namespace playtest
