// The chip that tells whether the sound is on: where it sits and when it shows.

#include <algorithm>
#include <vector>

#include "app/host/HeadlessRunner.h"
#include "app/host/InputRecorder.h"
#include "app/host/RecordingFormat.h"
#include "tests/support/ReadFile.h"

#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "engine/ui/ViewLayout.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/ParamName.h"

namespace desktoptest {
namespace {

class SoundChipTest : public DesktopTest {
protected:
    void ToggleMute() {
        host_->HandleEvent(events::Key(SDL_KEYDOWN, SDLK_m));
        host_->HandleEvent(events::Key(SDL_KEYUP, SDLK_m));
        Frames(1);
    }
    // The chip's plate as laid out (the test surface is the design view), empty while hidden.
    desktop::ScreenRect Chip() {
        engine::GameObject* chip = Engine().Objects().Find("SoundChip");
        if (!chip) return {};
        const std::optional<engine::LaidOut> laid =
            engine::LayOut(engine::DesignView(Engine()), *chip, engine::FreeView(Engine()));
        if (!laid || !laid->shown || !laid->text) return {};
        const engine::ViewRect& r = laid->text->back;
        return {r.left, r.top, r.Width(), r.Height()};
    }

    // The on-screen rectangles of every shown control's images.
    std::vector<desktop::ScreenRect> Controls() {
        std::vector<desktop::ScreenRect> rects;
        float k = static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight;
        Engine().Service<engine::UiService>().ForEachElement([&](engine::UiElement& element) {
            if (!element.Owner().GetComponent<engine::Button>()) return;
            SDL_Point c = ScreenOf(element.Owner());
            engine::Vec3 s = element.Owner().transform().localScale;
            float w = element.size.x * s.x * k, h = element.size.y * s.y * k;
            rects.push_back({static_cast<float>(c.x) - w / 2, static_cast<float>(c.y) - h / 2, w, h});
        });
        return rects;
    }
};

class SoundChipSceneTest : public SoundChipTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundChipSceneTest, MutedChipCoversNoControlNorText) {
    Boot(GetParam());
    ToggleMute();
    Draw();
    desktop::ScreenRect chip = Chip();
    ASSERT_GT(chip.w, 20);
    std::vector<desktop::ScreenRect> controls = Controls();
    ASSERT_FALSE(controls.empty());
    for (const desktop::ScreenRect& r : controls) {
        bool overlap =
            chip.x < r.x + r.w && r.x < chip.x + chip.w && chip.y < r.y + r.h && r.y < chip.y + chip.h;
        EXPECT_FALSE(overlap) << "control at " << r.x << "," << r.y;
    }
    // Nor any text or its icon (the menu's coin pill sat under it).
    for (const auto& d : host_->Drawer().DrawnTexts())
        for (const desktop::ScreenRect& r : {d.ink, d.icon}) {
            if (r.w <= 0 || d.text->Owner().name == "SoundChip") continue;
            const bool overlap =
                chip.x < r.x + r.w && r.x < chip.x + chip.w && chip.y < r.y + r.h && r.y < chip.y + chip.h;
            EXPECT_FALSE(overlap) << "\"" << d.content << "\" at " << r.x << "," << r.y;
        }
    // It shows: white letters on the dark chip.
    int ink = 0;
    for (int y = static_cast<int>(chip.y); y < static_cast<int>(chip.y + chip.h); ++y)
        for (int x = static_cast<int>(chip.x); x < static_cast<int>(chip.x + chip.w); ++x) {
            Uint32 p = target_->Pixel(x, y);
            if (Red(p) > 220 && Green(p) > 220 && Blue(p) > 220) ++ink;
        }
    EXPECT_GT(ink, 80);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoundChipSceneTest, ::testing::Values("GamePlay", "MainMenu", "Tutorial"),
                         testsupport::ByValue{});

TEST_F(SoundChipTest, FreezePriceLooksTheSameMutedOrNot) {
    Boot("GamePlay");
    engine::GameObject& freeze = Object("FreezeButton");
    SDL_Point c = ScreenOf(freeze);
    auto face = [&] {
        Draw();
        std::vector<Uint32> pixels;
        for (int y = c.y - 45; y < c.y + 45; ++y)
            for (int x = c.x - 80; x < c.x + 80; ++x) pixels.push_back(target_->Pixel(x, y));
        return pixels;
    };
    std::vector<Uint32> sounding = face();
    ToggleMute();
    EXPECT_EQ(face(), sounding);
}

TEST_F(SoundChipTest, SoundComingBackOnShowsForAMomentThenFades) {
    Boot("MainMenu");
    Draw();
    EXPECT_EQ(Chip().w, 0);  // nothing to tell before the first toggle
    ToggleMute();
    Frames(120);
    Draw();
    EXPECT_GT(Chip().w, 0);  // muted: it stays
    ToggleMute();
    Draw();
    EXPECT_GT(Chip().w, 0);  // back on: said at once
    Frames(150);             // two and a half seconds
    Draw();
    EXPECT_EQ(Chip().w, 0);
}

// The speaker control clicked with the mouse and the M key share one state: the chip, the
// control's face (drawn differently) and the stored choice all follow either.
TEST_F(SoundChipTest, TheSpeakerControlAndTheKeyTurnTheSameSound) {
    Boot("MainMenu");
    const SDL_Point speaker = ScreenOf(Object("SoundButton"));
    const std::vector<Uint32> sounding = Square(speaker, 40);

    Send(events::MouseButton(SDL_MOUSEBUTTONDOWN, speaker));
    Send(events::MouseButton(SDL_MOUSEBUTTONUP, speaker));
    EXPECT_TRUE(host_->Muted());
    const std::vector<Uint32> silent = Square(speaker, 40);
    EXPECT_GT(Chip().w, 0);
    EXPECT_GT(Differing(sounding, silent), 40);  // the struck-through speaker

    ToggleMute();  // M: back on, and the face with it
    EXPECT_FALSE(host_->Muted());
    EXPECT_LT(Differing(sounding, Square(speaker, 40)), 10);
    EXPECT_EQ(Engine().Service<engine::PreferenceService>().Store().GetInt("SoundOff", -1), 0);
}

// M in the window is input the engine handles: the recording has it, and its replay (headless,
// in the scene the recording names) mutes at the same frame and ends muted, as the run did.
TEST_F(SoundChipTest, TheMKeyIsRecordedAndItsReplayEndsTheSame) {
    Boot("GamePlay");
    const std::string path = (folder_ / "muted.txt").string();
    host::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(Engine(), path, 1, &error, "2")) << error;
    ToggleMute();
    Frames(5);
    ASSERT_TRUE(host_->Muted());
    ASSERT_TRUE(recorder.Finish(static_cast<std::int64_t>(Engine().Time().FrameCount()), &error)) << error;
    const host::RecordingReadResult read = host::ReadRecordingFile(path);
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->firstScene, "2");
    const bool keyRecorded = std::any_of(
        read.recording->events.begin(), read.recording->events.end(), [](const host::RecordedEvent& e) {
            return e.kind == host::RecordedKind::KeyDown && e.key == engine::Key::M;
        });
    EXPECT_TRUE(keyRecorded) << host::FormatRecording(*read.recording);
    host_.reset();
    session_.reset();

    host::HostOptions options;
    options.dataDir = (folder_ / "replayed").string();
    options.replayFile = path;
    options.dumpStateFile = (folder_ / "dump.json").string();
    ASSERT_EQ(host::RunHeadless(options), 0);
    const std::string dump = testsupport::ReadFile(folder_ / "dump.json");
    EXPECT_NE(dump.find("\"muted\": true"), std::string::npos);
    EXPECT_NE(dump.find("GamePlay"), std::string::npos);
}

}  // namespace
}  // namespace desktoptest
