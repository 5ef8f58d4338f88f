// Every screen a player meets, as drawn: each text stays inside the view and each caption
// inside its control.

#include <functional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/Hook_Health.h"
#include "game/frontend/MainMenu.h"
#include "game/play/Game_Controllers.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

// Opens each screen in the real game, draws it, and measures the texts the drawer reports. The
// test is parameterised by a table: a row names a scene to boot and, where booting is not enough,
// a function that brings up the wanted dialogue or panel. That function takes the fixture, while
// the fixture takes the row type as its parameter, hence this declaration ahead of both. The order
// is boot, open, draw, then check, since the checks read what the last draw recorded.
class SceneTextLayoutTest;

struct Screen {
    const char* name;
    const char* scene;
    std::function<void(SceneTextLayoutTest&)> open;  // brings the scene to the screen
};

class SceneTextLayoutTest : public LayoutTest, public ::testing::WithParamInterface<Screen> {
public:
    // Public, like the other helpers here, because the table's lambdas stand outside the class and
    // can call nothing protected.
    void Run(int frames) { Frames(frames); }
    engine::GameObject& Named(const std::string& name) { return AnyObject(name); }
    // Waits for a full-screen ad's close control and takes it.
    void CloseFullScreenAd() {
        // Without a service or a test provider the loop is skipped. Otherwise it tries the close
        // control up to 120 times, 10 frames apart, so at most 1200 frames pass before it gives
        // up.
        auto* service = Engine().FindService<engine::AdService>();
        engine::TestAdProvider* ads = service ? service->TestProvider() : nullptr;
        for (int i = 0; ads && ads->Overlay() && i < 120; ++i) {
            if (ads->TapClose()) break;
            Frames(10);
        }
        Frames(5);
    }
};

// Dereferences the instance unchecked, so call it only once the GamePlay scene is up.
game::Game_Controllers& Play() {
    return *game::Game_Controllers::instance.Get();
}

// An empty {} leaves the function unset, and the test then draws the scene just as it booted.
const Screen kScreens[] = {
    {"Splash", "SplashScreen", {}},
    {"Menu", "MainMenu", {}},
    {"ExitDialogue", "MainMenu",
     [](SceneTextLayoutTest& t) { t.Named("MainMenu").GetComponent<game::MainMenu>()->ShowExitDialogue(); }},
    {"ResetDialogue", "MainMenu",
     [](SceneTextLayoutTest& t) { t.Named("MainMenu").GetComponent<game::MainMenu>()->AskResetSaveData(); }},
    {"Shop", "PlayerSelection", {}},
    {"LevelStart", "GamePlay", {}},
    {"ToolPause", "GamePlay",
     [](SceneTextLayoutTest& t) {
         Play().BallCounterDelay();
         t.Run(90);
         Play().PauseOnTool();
         t.Run(3);
         // Proves the pause was reached; otherwise the layout checks could pass on the wrong
         // screen.
         EXPECT_TRUE(t.Named("UnpauseBtn").ActiveInHierarchy());
     }},
    {"LevelComplete", "GamePlay",
     [](SceneTextLayoutTest& t) {
         // Swaps the panels directly, with no level played.
         t.Named("StartGame").SetActive(false);
         t.Named("LevelUp").SetActive(true);
     }},
    {"GameOver", "GamePlay",
     [](SceneTextLayoutTest& t) {
         Play().BallCounterDelay();
         t.Run(90);
         game::Hook_Health::instance.Get()->GameOver();
         t.Run(150);
         t.CloseFullScreenAd();
         t.Run(60);
         EXPECT_TRUE(t.Named("GameOverPanel").ActiveInHierarchy());
     }},
    {"Tutorial", "Tutorial", {}},
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it must stay in the same
// namespace as Screen.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

TEST_P(SceneTextLayoutTest, TextsStayInsideTheViewAndCaptionsInsideTheirControls) {
    const Screen& screen = GetParam();
    Boot(screen.scene);
    if (screen.open) screen.open(*this);
    Draw();
    // The splash is a picture alone.
    if (std::string(screen.name) != "Splash") {
        // With no texts drawn, the loop below would check nothing and pass.
        ASSERT_FALSE(host_->Drawer().DrawnTexts().empty());
    }
    for (const auto& d : host_->Drawer().DrawnTexts()) {
        // A control parked out of view (to slide in later) is not seen at all; what shows must
        // show whole.
        if (!Overlap(d.ink, View())) continue;
        EXPECT_TRUE(Inside(d.ink, View(), 1))
            << "\"" << d.content << "\" " << Describe(d.ink) << " leaves the view";
        const engine::Transform* parent = d.text->Owner().transform().Parent();
        if (!parent) continue;
        const engine::GameObject& control = parent->Owner();
        const auto* face = control.GetComponent<engine::Image>();
        // Only a text whose direct parent is a Button with the "button" sprite counts as a
        // caption; others are held to the view alone.
        if (!control.GetComponent<engine::Button>() || !face || face->sprite != "button") continue;
        const desktop::ScreenRect box = BoxOf(control, face->size);
        EXPECT_TRUE(Inside(d.ink, box)) << "\"" << d.content << "\" " << Describe(d.ink) << " overflows "
                                        << control.name << " " << Describe(box);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, SceneTextLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             // Becomes part of the test's name, so each row's name must be unique
                             // and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace desktoptest
