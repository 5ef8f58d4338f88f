// The screens as a player meets them on a phone: controls big enough for a thumb and texts big
// enough to read, notices clear of what they speak of and the newest at once, prices out of
// reach marked by more than colour, a purchase in the shop confirmed, the game-over panel laid
// out for the case it shows, and the heads-up row telling the misses left.

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewLayout.h"
#include "game/field/Hook_Health.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PlayerSelection.h"
#include "game/frontend/TimeManage.h"
#include "game/play/Game_Controllers.h"
#include "game/state/GameManager.h"
#include "game/state/SaveData.h"
#include "game/tutorial/GameTutorial.h"
#include "tests/desktop/DrawnLayout.h"

namespace desktoptest {
namespace {

using game::SaveData;

// Both limits count in a view 1280 pixels high, so a box measured on the drawn frame has to be
// scaled to that height before it is held against this one.
constexpr float kThumbPx = 88;    // view pixels each way
constexpr float kLegiblePx = 24;  // view pixels

// The helpers are public because the openers in kScreens, plain lambdas outside the class, drive
// the fixture through a reference to it.
class PhoneScreensTest : public LayoutTest {
public:
    void Run(int frames) { Frames(frames); }
    // Cutting to whole frames would stop short of the time asked, so one frame is added: were a
    // frame 16,000 microseconds, 1.5 seconds would be 93.75 frames, cut to 93 and run as 94.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 1e6 / kFrameUs) + 1); }
    engine::GameObject& Named(const std::string& name) { return AnyObject(name); }
    game::Game_Controllers& Play() {
        return testsupport::Must(game::Game_Controllers::instance.Get(), "play");
    }
    // Starts play by calling the controller directly, with no tap, then lets 1.5 seconds pass. A
    // scene with a live Game_Controllers must be booted first, since Play() demands one.
    void StartPlaying() {
        Play().BallCounterDelay();
        RunSeconds(1.5);
    }
    // The game-over panel after a loss, its slides done and the full-screen ad closed.
    void LoseTheGame() {
        StartPlaying();
        game::Game_Controllers::LoseAttempt(game::Game_Controllers::Loss::ByMisses, Engine().Logger());
        // The loop below ends at once if no ad is up, so these frames have to come first: looking
        // too early could leave an ad to open over the panel later.
        Run(150);
        auto* service = Engine().FindService<engine::AdService>();
        engine::TestAdProvider* ads = service ? service->TestProvider() : nullptr;
        // A close tap that is not taken is tried again ten frames later, up to 120 times, so an ad
        // that never closes costs at most 1200 frames and cannot hang the test. With no service or
        // no test provider the loop is skipped.
        for (int i = 0; ads && ads->Overlay() && i < 120; ++i) {
            if (ads->TapClose()) break;
            Run(10);
        }
        Run(60);
    }

    // Every shown control with a face: its box as drawn.
    struct Control {
        // Points at the scene's own object, so a Control must not be kept beyond the scene it was
        // gathered from.
        const engine::GameObject* object;
        desktop::ScreenRect box;
    };
    // Walks all the scene's objects and keeps those that are a button with an image, are active
    // along with their parents, and have a box that touches the view. A control parked off screen
    // is therefore not measured.
    std::vector<Control> ShownControls() {
        std::vector<Control> controls;
        Engine().Objects().ForEachObject([&](engine::GameObject& o) {
            const auto* face = o.GetComponent<engine::Image>();
            // The alpha limit lies below one step of an 8-bit channel (1/255 is about 0.0039), so
            // even the faintest face that could be painted counts, while a fully clear one does
            // not.
            if (!o.GetComponent<engine::Button>() || !face || !o.ActiveInHierarchy() ||
                face->color.a <= 0.003f)
                return;
            // The image's size does not include the object's scale: a 100-wide face at scale 0.8
            // has to be measured as 80.
            const engine::Vec3 s = o.transform().localScale;
            const desktop::ScreenRect box = BoxOf(o, {face->size.x * s.x, face->size.y * s.y});
            if (Overlap(box, View())) controls.push_back({&o, box});
        });
        return controls;
    }
    // Works from the object's size and place, not from what was painted, so it also serves for
    // objects that are hidden. An image's size wins over a text's, and an object with neither gets
    // an empty size. The scale is not multiplied in, as it is in ShownControls.
    desktop::ScreenRect Box(const std::string& name) {
        engine::GameObject& o = AnyObject(name);
        const auto* image = o.GetComponent<engine::Image>();
        const auto* text = o.GetComponent<engine::Text>();
        const engine::Vec2 size = image ? image->size : text ? text->size : engine::Vec2{};
        return BoxOf(o, size);
    }
    // Where a text was drawn, ink and icon together.
    desktop::ScreenRect DrawnBox(const std::string& name) {
        // Looks the text up among those last drawn, so Draw() has to come first. A text that was
        // not drawn gives an empty box, which callers must rule out before comparing edges.
        const auto* text = AnyObject(name).GetComponent<engine::Text>();
        const desktop::SceneDrawer::DrawnText* d = text ? Drawn(*text) : nullptr;
        if (!d) return {};
        desktop::ScreenRect r = d->ink;
        if (d->icon.w > 0) {
            // The smallest box round both parts: ink from x 50, 100 wide, with an icon from x 20,
            // 24 wide, gives left 20 and right max(150, 44) = 150, so a width of 130.
            const float left = std::min(r.x, d->icon.x), top = std::min(r.y, d->icon.y);
            r = {left, top, std::max(r.x + r.w, d->icon.x + d->icon.w) - left,
                 std::max(r.y + r.h, d->icon.y + d->icon.h) - top};
        }
        return r;
    }
    // The mean brightness of a band along a control's left and right edges, away from its caption.
    float FaceBrightness(const std::string& name) {
        // Reads the painted pixels, so Draw() must have run since the last change.
        const desktop::ScreenRect b = Box(name);
        long sum = 0, n = 0;
        // Takes two columns of pixels over the middle 40% of the height, which keeps clear of
        // rounded corners: a box at y 100, 50 high, is read from row 115 up to row 135.
        for (int y = static_cast<int>(b.y + b.h * 0.3f); y < static_cast<int>(b.y + b.h * 0.7f); ++y)
            for (int x : {static_cast<int>(b.x + 8), static_cast<int>(b.x + b.w - 9)}) {
                const Uint32 p = target_->Pixel(x, y);
                // The three channels are added and not averaged, so the result runs from 0 for
                // black to 765 for white. Only the ratio between two faces matters to the caller.
                sum += Red(p) + Green(p) + Blue(p);
                ++n;
            }
        return n ? static_cast<float>(sum) / static_cast<float>(n) : 0;
    }
};

// ---- Thumb-sized controls and legible texts on every screen ---------------------------------

struct Screen {
    const char* name;
    const char* scene;
    // Brings the booted scene to the state to be measured. Left empty where the scene is measured
    // as it boots, so it has to be tested before it is called.
    std::function<void(PhoneScreensTest&)> open;
};

class EveryScreenTest : public PhoneScreensTest, public ::testing::WithParamInterface<Screen> {};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside Screen.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// A new screen is covered by adding a row here. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
const Screen kScreens[] = {
    {"Menu", "MainMenu", {}},
    {"MenuDialogue", "MainMenu",
     [](PhoneScreensTest& t) { t.Named("MainMenu").GetComponent<game::MainMenu>()->AskResetSaveData(); }},
    {"Shop", "PlayerSelection", {}},
    {"LevelStart", "GamePlay", {}},
    {"InPlayWithRepairAndGun", "GamePlay",
     [](PhoneScreensTest& t) {
         t.StartPlaying();
         // The repair button is put straight at its slid-in place and the gun button is switched
         // on, so that both are measured without playing up to the moment that brings them.
         t.Named("HookRepairBtn").transform().localPosition.x = game::Hook_Health::kRepairButtonInX;
         t.Named("UseHookBtn").SetActive(true);
         t.Run(60);
     }},
    {"GameOver", "GamePlay", [](PhoneScreensTest& t) { t.LoseTheGame(); }},
    {"TutorialStart", "Tutorial", {}},
    {"TutorialGunMode", "Tutorial",
     [](PhoneScreensTest& t) {
         // The tutorial's instance is used directly, which relies on the scene having been booted
         // before the opener runs.
         game::GameTutorial::instance.Get()->UseGun();
         t.RunSeconds(3.2);
     }},
};

TEST_P(EveryScreenTest, EveryControlFitsAThumbAndEveryTextIsLegible) {
    const Screen& screen = GetParam();
    Boot(screen.scene);
    if (screen.open) screen.open(*this);
    Draw();
    // Turns drawn pixels into view pixels: on a frame 640 high the factor is 2, so a button drawn
    // 44 pixels wide just reaches the 88 asked for.
    const float toView = 1280.0f / static_cast<float>(desktop::kDefaultHeight);
    const std::vector<Control> controls = ShownControls();
    // An empty list would let the loop below pass without having checked a single control.
    ASSERT_FALSE(controls.empty());
    for (const Control& c : controls) {
        if (c.box.w >= static_cast<float>(desktop::kDefaultWidth))
            continue;  // a backdrop that takes stray taps
        // Half a pixel is allowed for rounding on the way from layout to frame, so 87.5 still
        // passes.
        EXPECT_GE(c.box.w * toView, kThumbPx - 0.5f) << c.object->name << " " << Describe(c.box);
        EXPECT_GE(c.box.h * toView, kThumbPx - 0.5f) << c.object->name << " " << Describe(c.box);
    }
    // Legibility is judged by the font size the layout gives, since the height of the ink changes
    // with the letters in the text. That size already belongs to the design view, so toView is not
    // applied to it.
    const engine::CameraView view = engine::DesignView(Engine());
    for (const auto& d : host_->Drawer().DrawnTexts()) {
        if (!Overlap(d.ink, View())) continue;
        const auto laid = engine::LayOut(view, d.text->Owner(), engine::FreeView(Engine()));
        // Has to stop the test and not just note a failure, because the next line reads the
        // layout.
        ASSERT_TRUE(laid.has_value()) << d.content;
        EXPECT_GE(laid->fontSize, kLegiblePx) << d.text->Owner().name << " \"" << d.content << "\"";
    }
}

// The last argument names each case after its screen, so a failure reads as Phone/EveryScreenTest
// with /Shop at its end and not a bare index.
INSTANTIATE_TEST_SUITE_P(Phone, EveryScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             return std::string(param.param.name);
                         });

// ---- Menu notices ------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, MenuNoticesStandClearOfWhatTheySpeakOfAndNameEveryWayToEnergy) {
    Boot("MainMenu");
    struct Case {
        const char* notice;
        std::vector<const char*> clearOf;
    };
    const Case cases[] = {
        {"EnergyPanel", {"EnergyBox", "EnergyText", "TimerText", "PlayButton", "VideoButton", "Pack1Button"}},
        {"SorryNotice", {"CoinsText", "Pack1Button", "Pack3Button", "Pack5Button"}},
        {"CongratsNotice", {"EnergyBox", "EnergyText", "CoinsText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // The notice is switched on directly, without the action that would bring it, and off
        // again at the end of the round, so that no case is measured with another's notice up.
        AnyObject(c.notice).SetActive(true);
        Run(1);
        Draw();
        const desktop::ScreenRect notice = Box(c.notice);
        for (const char* name : c.clearOf)
            EXPECT_FALSE(Overlap(notice, Box(name)))
                << c.notice << " " << Describe(notice) << " covers " << name << " " << Describe(Box(name));
        // Nothing the player reads lies under it.
        for (const auto& d : host_->Drawer().DrawnTexts()) {
            // The notice's own caption naturally lies on it. Only direct children are passed over,
            // so a text nested deeper in a notice would be reported as covered.
            if (d.text->Owner().transform().Parent() == &AnyObject(c.notice).transform()) continue;
            EXPECT_FALSE(Overlap(notice, d.ink)) << "\"" << d.content << "\" under " << c.notice;
        }
        AnyObject(c.notice).SetActive(false);
        Run(1);
    }
    const std::string out =
        testsupport::MustHave<engine::Text>(AnyObject("EnergyPanelText"), "notice text").text;
    // Both ways to more energy must be named, so either word missing from the notice is a failure.
    EXPECT_NE(out.find("VIDEO"), std::string::npos) << out;
    EXPECT_NE(out.find("PACK"), std::string::npos) << out;
}

TEST_F(PhoneScreensTest, TheNewestMenuNoticeShowsAtOnce) {
    Boot("MainMenu");
    SaveData::Instance.Coins = 10;  // +1 once, then +5 is out of reach
    Send(events::Key(SDL_KEYDOWN, SDLK_1));
    Send(events::Key(SDL_KEYUP, SDLK_1));
    ASSERT_TRUE(AnyObject("CongratsNotice").ActiveInHierarchy());
    // A short wait, so that the second answer comes while the first is still fresh and has to push
    // it out.
    RunSeconds(0.3);
    Send(events::Key(SDL_KEYDOWN, SDLK_3));
    Send(events::Key(SDL_KEYUP, SDLK_3));
    EXPECT_TRUE(AnyObject("SorryNotice").ActiveInHierarchy());
    EXPECT_FALSE(AnyObject("CongratsNotice").ActiveInHierarchy()) << "the older answer still shows";
    // Its own timer still ends it.
    RunSeconds(2.1);
    EXPECT_FALSE(AnyObject("SorryNotice").ActiveInHierarchy());
    EXPECT_TRUE(AnyObject("Tagline").ActiveInHierarchy());
}

// ---- Prices out of reach ---------------------------------------------------------------------

TEST_F(PhoneScreensTest, EnergyPacksOutOfReachShowALockAndADimmedFace) {
    Boot("MainMenu");
    SaveData::Instance.Coins = 20;  // +1 (10) is within reach, +3 (30) and +5 (50) are not
    // The captions and faces follow the coins as frames run, so the new amount needs frames before
    // the drawing.
    Run(2);
    Draw();
    struct Pack {
        const char* name;
        bool locked;
    };
    for (const Pack pack :
         {Pack{"Pack1Button", false}, Pack{"Pack3Button", true}, Pack{"Pack5Button", true}}) {
        SCOPED_TRACE(pack.name);
        // The caption is taken as the button's first child, so the order in which a pack's
        // children are built matters here.
        const auto& caption = testsupport::MustHave<engine::Text>(AnyObject(pack.name).Child(0), "caption");
        EXPECT_EQ(caption.look.locked, pack.locked);
    }
    // The locked face must be at least 15% darker: if the open one averages 400, the locked one
    // has to stay below 340.
    EXPECT_LT(FaceBrightness("Pack3Button"), FaceBrightness("Pack1Button") * 0.85f);
    // Exactly the price of +5, so this also holds the boundary: coins equal to the price are
    // enough.
    SaveData::Instance.Coins = 50;
    Run(2);
    Draw();
    EXPECT_FALSE(
        testsupport::MustHave<engine::Text>(AnyObject("Pack5Button").Child(0), "caption").look.locked);
}

TEST_F(PhoneScreensTest, ALockedPriceIsDrawnLightWithALockNotInRed) {
    Boot("GamePlay");
    StartPlaying();
    SaveData::Instance.Coins = 0;
    Run(2);
    Draw();
    const auto& price = testsupport::MustHave<engine::Text>(AnyObject("GunText"), "gun price");
    ASSERT_TRUE(price.look.locked);
    // This box holds the text alone and leaves out the lock, which is why the lock is looked for
    // outside it.
    const desktop::ScreenRect ink = testsupport::Must(Drawn(price), "gun price").ink;
    // The lock sits just left of the ink, on the dark plate.
    int lockInk = 0, redInk = 0;
    for (int y = static_cast<int>(ink.y); y < static_cast<int>(ink.y + ink.h); ++y) {
        // Searches a strip as wide as the ink is high and stops 2 pixels short, so that the soft
        // edge of the first letter is not taken for the lock. With ink from x 100, 20 high,
        // columns 80 to 97 are read.
        for (int x = static_cast<int>(ink.x - ink.h); x < static_cast<int>(ink.x - 2); ++x) {
            const Uint32 p = target_->Pixel(x, y);
            if (Red(p) > 190 && Green(p) > 190 && Blue(p) > 190) ++lockInk;
        }
        for (int x = static_cast<int>(ink.x); x < static_cast<int>(ink.x + ink.w); ++x) {
            const Uint32 p = target_->Pixel(x, y);
            // Red means a strong red channel with both others weak. A light text has all three
            // high and so does not count.
            if (Red(p) > 160 && Green(p) < 110 && Blue(p) < 110) ++redInk;
        }
    }
    // More than ten light pixels are asked for, so a few stray ones on the plate do not pass as a
    // lock.
    EXPECT_GT(lockInk, 10);
    EXPECT_EQ(redInk, 0);
}

// ---- Shop ------------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, ShopShowsTheLockOnAPriceOutOfReachAndConfirmsAPurchase) {
    Boot("PlayerSelection");
    SaveData::Instance.Coins = 100;
    auto& screen = testsupport::MustHave<game::PlayerSelection>(AnyObject("PlayerSelection"), "shop");
    screen.Next();  // the steel hook, 500
    Run(1);
    const auto& info = testsupport::MustHave<engine::Text>(AnyObject("InfoText"), "price");
    EXPECT_TRUE(info.look.locked);

    SaveData::Instance.Coins = 600;
    // Refreshes the price at once for the new coins, with no frame run. The reference taken above
    // still shows the same text component.
    screen.GetPlayerInfo();
    EXPECT_FALSE(info.look.locked);
    ASSERT_TRUE(AnyObject("BuyButton").ActiveInHierarchy());
    Send(events::Key(SDL_KEYDOWN, SDLK_b));
    Send(events::Key(SDL_KEYUP, SDLK_b));
    // The steel hook's 500 is taken once from the 600, which leaves 100.
    EXPECT_EQ(SaveData::Instance.Coins, 100);
    engine::GameObject& notice = AnyObject("UnlockNotice");
    EXPECT_TRUE(notice.ActiveInHierarchy());
    // Where the price was: clear of the hook's name, the bars and PLAY.
    Draw();
    for (const char* name : {"SteelHookName", "SpeedBarTrack", "SelectionPlayButton"})
        EXPECT_FALSE(Overlap(Box("UnlockNotice"), Box(name)))
            << name << " " << Describe(Box(name)) << " " << Describe(Box("UnlockNotice"));
    RunSeconds(2.1);
    EXPECT_FALSE(notice.ActiveInHierarchy());
}

TEST_F(PhoneScreensTest, TheShopsLoadingScreenHidesWhatIsUnderIt) {
    Boot("PlayerSelection");
    SaveData::Instance.Energy = 5;
    testsupport::MustHave<game::PlayerSelection>(AnyObject("PlayerSelection"), "shop").PlayLevel();
    Run(1);
    ASSERT_TRUE(AnyObject("LoadingScreen").ActiveInHierarchy());
    Draw();
    // The area is copied before the two captures, so both read the same pixels even though each of
    // them draws anew.
    const desktop::ScreenRect text =
        testsupport::Must(
            Drawn(testsupport::MustHave<engine::Text>(AnyObject("LoadingText"), "loading text")),
            "loading text")
            .ink;
    auto pixels = [&] {
        Draw();
        std::vector<Uint32> p;
        // Reaches 40 pixels above and below the caption, to take in what might show through around
        // the letters as well as behind them.
        for (int y = static_cast<int>(text.y) - 40; y < static_cast<int>(text.y + text.h) + 40; ++y)
            for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.w); ++x)
                p.push_back(target_->Pixel(x, y));
        return p;
    };
    const std::vector<Uint32> withName = pixels();
    // No frame is run between the two captures, only a drawing, so hiding the model is the one
    // change that could make them differ.
    AnyObject("ClassicHookModel").SetActive(false);
    EXPECT_EQ(Differing(withName, pixels()), 0) << "the hook's name shows through the loading screen";
}

// ---- Play: heads-up row, net, panels --------------------------------------------------------

TEST_F(PhoneScreensTest, TheHeadsUpRowShowsTheMissesLeftBesideTheCatches) {
    Boot("GamePlay");
    StartPlaying();
    const int level = SaveData::Instance.Level;
    const auto& missesLeft = testsupport::MustHave<engine::Text>(AnyObject("MissesLeftText"), "misses left");
    // The count starts at the level plus one: at level 3 the row reads 4 with no miss, 3 after one
    // and 1 after three, when the next miss is the last.
    for (int missed : {0, 1, level}) {
        game::GameManager::Instance().BallMissed = missed;
        Run(1);
        EXPECT_EQ(missesLeft.text, std::to_string(level + 1 - missed)) << missed << " missed";
    }
    Draw();
    // On the catches' row, each bar with its name before it.
    const desktop::ScreenRect catches = DrawnBox("BallShowText");
    const desktop::ScreenRect misses = DrawnBox("MissesLeftText");
    // Compares middles and not top edges, since the two texts may differ in ink height. Under 4
    // pixels counts as the same row.
    EXPECT_LT(std::abs((misses.y + misses.h / 2) - (catches.y + catches.h / 2)), 4);
    for (const auto& [caption, bar] :
         {std::pair{"ProgressCaption", "ProgressSlider"}, std::pair{"HealthCaption", "HealthBar"}}) {
        const desktop::ScreenRect c = DrawnBox(caption);
        // A caption that was not drawn has an empty box at the origin, which would pass the next
        // check by itself.
        ASSERT_GT(c.w, 0) << caption;
        EXPECT_LT(c.x + c.w, Box(bar).x + 1) << caption;
    }
}

TEST_F(PhoneScreensTest, TheBoughtNetAndTheBallsItHoldsAreInSight) {
    Boot("GamePlay");
    SaveData::Instance.Coins = 1000;
    StartPlaying();
    Play().NetCollector();
    RunSeconds(1.2);
    Draw();
    engine::GameObject& net = *Play().net.Get();
    desktop::ScreenRect held = BoxOf(net, testsupport::MustHave<engine::Image>(net, "net").size);
    // A ball's height of half a world unit, turned into canvas units by the scale and then into
    // drawn pixels.
    const float ballHeight = 0.5f / engine::Canvas::kUnitScale * CanvasPx();
    // Screen y grows downwards, so the box is raised by a ball and made taller by as much. Its
    // bottom edge stays where the net's is.
    held.y -= ballHeight;
    held.h += ballHeight;
    ASSERT_TRUE(Inside(held, View())) << Describe(held);
    for (const Control& c : ShownControls())
        EXPECT_FALSE(Overlap(held, c.box))
            << "the net " << Describe(held) << " is under " << c.object->name << " " << Describe(c.box);
}

TEST_F(PhoneScreensTest, ThePanelsLeaveTheHooksTopInSight) {
    Boot("GamePlay");
    Draw();
    const desktop::ScreenRect hook = Box("HookRound");
    for (const char* panel : {"StartGame", "LevelUp", "GameOverPanel"}) {
        // The panels are not switched off again, which does no harm: each is held only against the
        // hook's box, measured before the first was shown.
        AnyObject(panel).SetActive(true);
        EXPECT_FALSE(Overlap(Box(panel), hook))
            << panel << " " << Describe(Box(panel)) << " covers the hook " << Describe(hook);
    }
}

struct GameOverCase {
    const char* name;
    // The loss itself uses energy up, so the case that starts with 1 ends with none and offers no
    // retry.
    int energy;  // before the loss
    bool retry;
};

class GameOverPanelTest : public PhoneScreensTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverPanelTest, ItsControlsStandOnTheCentreLineWithNoGapAndSayWhyThereIsNoRetry) {
    const GameOverCase& c = GetParam();
    Boot("GamePlay");
    // Has to be set before the loss, since the panel is laid out for the energy that remains after
    // it.
    SaveData::Instance.Energy = c.energy;
    LoseTheGame();
    Draw();
    const desktop::ScreenRect panel = Box("GameOverPanel");
    const float centre = panel.x + panel.w / 2;
    const desktop::ScreenRect menu = Box("MenuButton");
    EXPECT_NEAR(menu.x + menu.w / 2, centre, 1.0f);
    EXPECT_TRUE(Inside(menu, panel)) << Describe(menu);
    // What stands below MENU differs by case. The note is measured by its ink, the part a player
    // sees. The retry button's box can still be read when it is hidden, which the check of MENU's
    // row further down relies on.
    const desktop::ScreenRect under = c.retry ? Box("RetryButton") : DrawnBox("OutOfEnergyNote");
    if (c.retry) {
        EXPECT_NEAR(under.x + under.w / 2, centre, 1.0f);
        EXPECT_FALSE(AnyObject("OutOfEnergyNote").ActiveInHierarchy());
    } else {
        ASSERT_TRUE(AnyObject("OutOfEnergyNote").ActiveInHierarchy());
        const std::string note =
            testsupport::MustHave<engine::Text>(AnyObject("OutOfEnergyNote"), "note").text;
        EXPECT_NE(note.find("ENERGY"), std::string::npos);
        EXPECT_NE(note.find("MENU"), std::string::npos);
        // The menu control takes the retry's row: right under the panel's title, no gap.
        EXPECT_NEAR(menu.y, Box("RetryButton").y, 1.0f);
    }
    EXPECT_TRUE(Inside(under, panel)) << Describe(under);
    EXPECT_FALSE(Overlap(under, menu)) << Describe(under) << " " << Describe(menu);
}

INSTANTIATE_TEST_SUITE_P(Energy, GameOverPanelTest,
                         ::testing::Values(GameOverCase{"EnergyLeft", 3, true},
                                           GameOverCase{"NoEnergyLeft", 1, false}),
                         [](const ::testing::TestParamInfo<GameOverCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace desktoptest
