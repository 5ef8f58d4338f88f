#include "scenes/PlayerSelectionSceneBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/PlayerSelection.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/Looks.h"

namespace scenes {

using namespace frontend;
using engine::GameObject;
using game::PlayerSelection;

namespace {

// The action row under the ratings card: BUY, or the status line in its place.
constexpr float kActionRowY = -500;
const engine::Color kCardColor{0.06f, 0.08f, 0.2f, 0.85f};

// Each name is also the prefix of that entry's object names, so "SteelHook" yields
// "SteelHookModel" and "SteelHookName"; keep the names distinct. Only the first entry starts
// unlocked, at price 0.
const SelectionEntryDesign kEntries[] = {
    {"ClassicHook", "CLASSIC HOOK", {0.85f, 0.85f, 0.9f, 1}, 50, 60, 40, false, 0},
    {"SteelHook", "STEEL HOOK", {0.55f, 0.75f, 1.0f, 1}, 70, 70, 60, true, 500},
    {"GoldenHook", "GOLDEN HOOK", {1.0f, 0.8f, 0.3f, 1}, 90, 80, 85, true, 1500},
};

// Makes one rating row and returns the coloured bar, not the track, so the caller can store it and
// change its fill later. Caption and track share y; the bar is a child of the track with the same
// size and no offset, so a full bar covers the track exactly.
engine::Image& RatingBar(engine::Engine& engine, GameObject& canvas, const std::string& name,
                         const std::string& caption, float y) {
    Label(engine, name + "Caption", &canvas, {-300, y, 0}, caption, {360, 70}, 44);
    GameObject& track = Node(engine, name + "Track", &canvas, {150, y, 0});
    AddImage(track, {520, 50}, "track", kQuietColor, false);
    engine::Image& bar =
        AddImage(Node(engine, name, &track, {0, 0, 0}), {520, 50}, "healthbar", kPlayColor, false);
    bar.fillMethod = engine::FillMethod::Horizontal;
    return bar;
}

}  // namespace

void BuildPlayerSelectionScene(engine::Engine& engine) {
    // The array converts to a span over the whole table, so a row added to kEntries needs no count
    // changed here.
    BuildPlayerSelectionScene(engine, kEntries);
}

void BuildPlayerSelectionScene(engine::Engine& engine, std::span<const SelectionEntryDesign> entries) {
    GameObject& camera = engine.Objects().Create("Main Camera");
    camera.transform().localPosition = {0, 0, -10};
    camera.AddComponent<engine::Camera>();
    engine.Time().timeScale = 1;

    GameObject& canvas = engine::CreateCanvas(engine, "Canvas");
    PlayerSelection& screen = Node(engine, "PlayerSelection", nullptr, {}).AddComponent<PlayerSelection>();
    screen.PreviousScene = game::Scenes::MainMenu;
    screen.LoadingSequence = true;

    Label(engine, "Title", &canvas, {0, 620, 0}, "CHOOSE YOUR HOOK", {1000, 140}, 84, kGold);
    // Keys: Escape (or Backspace) back, Left and Right page, B buys, Return plays.
    engine::Button& back =
        MakeButton(engine, "BackButton", &canvas, {-340, 740, 0}, {300, 140}, "BACK", kQuietColor, 44);
    back.key = engine::Key::Back;
    Bind(back, screen, [](PlayerSelection& s) { s.BackBtn(); });
    engine::Text& coinsText = Label(engine, "CoinsText", &canvas, {320, 740, 0}, "", {300, 100}, 56, kGold);
    coinsText.look.decoration = ChipDecoration("coin");
    screen.Coins = &coinsText;

    // The entries' models, one shown at a time, each with its name.
    for (const SelectionEntryDesign& design : entries) {
        GameObject& model = Node(engine, std::string(design.name) + "Model", &canvas, {0, 350, 0});
        AddImage(model, {380, 380}, "hook", design.tint, false);
        Label(engine, std::string(design.name) + "Name", &model, {0, -250, 0}, design.title, {800, 90}, 60);
        game::PlayerAttributes entry;
        entry.Name = design.name;
        entry.Info = "LOCKED: " + std::to_string(design.price) + " COINS";
        entry.PlayerObject = &model;
        entry.Speed = design.speed;
        entry.Handling = design.handling;
        entry.Acceleration = design.acceleration;
        entry.Locked = design.locked;
        entry.CoinsRequired = design.price;
        screen.Players.push_back(entry);
    }
    // A locked hook wears a padlock badge at its lower right, clear of the hook's eye and bend.
    screen.lockedSprite = &Node(engine, "LockSymbol", &canvas, {150, 220, 0});
    AddImage(*screen.lockedSprite, {150, 150}, "lockbadge", engine::Color::White(), false);

    screen.Selection_UI.PrevBtn = &Node(engine, "PrevButton", &canvas, {-420, 350, 0});
    AddImage(*screen.Selection_UI.PrevBtn, {180, 220}, "button", kButtonColor);
    Label(engine, "PrevButtonLabel", screen.Selection_UI.PrevBtn.Get(), {0, 0, 0}, "<", {180, 220}, 110);
    engine::Button& previous = screen.Selection_UI.PrevBtn->AddComponent<engine::Button>();
    previous.key = engine::Key::Left;
    Bind(previous, screen, [](PlayerSelection& s) { s.Previous(); });
    screen.Selection_UI.NextBtn = &Node(engine, "NextButton", &canvas, {420, 350, 0});
    AddImage(*screen.Selection_UI.NextBtn, {180, 220}, "button", kButtonColor);
    Label(engine, "NextButtonLabel", screen.Selection_UI.NextBtn.Get(), {0, 0, 0}, ">", {180, 220}, 110);
    engine::Button& next = screen.Selection_UI.NextBtn->AddComponent<engine::Button>();
    next.key = engine::Key::Right;
    Bind(next, screen, [](PlayerSelection& s) { s.Next(); });

    // The locked entry's price, in its box (a price out of reach shows its lock).
    GameObject& infoBox = Node(engine, "InfoBox", &canvas, {0, -10, 0});
    AddImage(infoBox, {800, 110}, "pill", kQuietColor, false);
    screen.Selection_UI.InfoText = &Label(engine, "InfoText", &infoBox, {0, 0, 0}, "", {760, 90}, 52);

    // The ratings on a card of their own, so the screen reads as hook, price, ratings, action.
    AddImage(Node(engine, "RatingsCard", &canvas, {0, -235, 0}), {1000, 330}, "panel", kCardColor, false);
    screen.Selection_UI.Speed_Bar = &RatingBar(engine, canvas, "SpeedBar", "SPEED", -130);
    screen.Selection_UI.Handling_Bar = &RatingBar(engine, canvas, "HandlingBar", "HANDLING", -230);
    screen.Selection_UI.Acceleration_Bar =
        &RatingBar(engine, canvas, "AccelerationBar", "ACCELERATION", -330);

    // Under the ratings, one action row: BUY while the coins cover a locked hook's price, else a
    // line saying how far they are from it, or that the hook is ready; PLAY below it.
    GameObject& buy = Node(engine, "BuyButton", &canvas, {0, kActionRowY, 0});
    AddImage(buy, {560, 150}, "button", kGold);
    Label(engine, "BuyButtonLabel", &buy, {0, 0, 0}, "BUY", {560, 150}, 64, {0.2f, 0.12f, 0.02f, 1});
    engine::Button& buyButton = buy.AddComponent<engine::Button>();
    buyButton.key = engine::Key::B;
    Bind(buyButton, screen, [](PlayerSelection& s) { s.buyButtonPressed(); });
    screen.buybutton = &buy;

    engine::Text& status =
        Label(engine, "StatusText", &canvas, {0, kActionRowY, 0}, "", {900, 90}, 48, kGold);
    status.Owner().SetActive(false);
    screen.StatusText = &status;

    engine::Button& play =
        MakeButton(engine, "SelectionPlayButton", &canvas, {0, -730, 0}, {600, 190}, "PLAY", kPlayColor, 80);
    play.key = engine::Key::Return;
    Bind(play, screen, [](PlayerSelection& s) { s.PlayLevel(); });
    screen.Selection_UI.PlayBtn = &play;

    // Play without energy: the notice where the price and BUY were, clear of the hook's name
    // and of PLAY.
    screen.EnergyPanel = &Notice(engine, "EnergyPanel", &canvas, {0, kActionRowY, 0}, {980, 150},
                                 "OUT OF ENERGY! THE MENU HAS VIDEOS AND PACKS", kWarnColor);

    // A purchase: a notice where the price was, confetti over the hook and a fanfare.
    screen.UnlockNotice = &Notice(engine, "UnlockNotice", &canvas, {0, -10, 0}, {800, 110},
                                  "UNLOCKED! READY TO PLAY", kPlayColor);
    GameObject& burst = Node(engine, "UnlockBurst", nullptr, {0, 1.8f, kit::kFieldZ});
    auto& confetti = kit::Emitter(burst, {0, 1}, 4, 360, 0, 1.2f, {2.4f, 1.5f}, {1, 0.9f, 0.2f, 1},
                                  engine::ParticleLook::Confetti);
    confetti.burstOnPlay = 60;
    confetti.duration = 0.1f;
    confetti.gravityModifier = 0.5f;
    confetti.playOnAwake = false;
    confetti.realTime = true;
    screen.UnlockBurst = &burst;
    auto& fanfare = burst.AddComponent<engine::AudioSource>();
    fanfare.clip = "win";
    screen.UnlockSound = &fanfare;

    // The loading screen covers everything while the play scene is on its way: opaque, so the
    // hook's name under it does not show through. It shows the game's own picture: the field's
    // first background, the title, the hook with a ball on it, the bar and a tip for the level.
    GameObject& loading = Backdrop(engine, "LoadingScreen", &canvas);
    loading.GetComponent<engine::Image>()->color = {0.04f, 0.05f, 0.12f, 1};
    AddImage(Node(engine, "LoadingPicture", &loading, {0, 0, 0}),
             {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight}, "bg0",
             engine::Color::White(), false);
    // Deepened so the title and the card read on it.
    AddImage(Node(engine, "LoadingShade", &loading, {0, 0, 0}),
             {engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight}, "solid",
             {0.02f, 0.03f, 0.1f, 0.45f}, false);
    AddImage(Node(engine, "LoadingGlow", &loading, {0, 200, 0}), {760, 760}, "glow", {0.55f, 0.75f, 1, 0.45f},
             false);
    AddImage(Node(engine, "LoadingHook", &loading, {0, 230, 0}), {340, 340}, "hook", engine::Color::White(),
             false);
    AddImage(Node(engine, "LoadingBall", &loading, {-10, 120, 0}), {150, 150}, "ball", {1, 0.37f, 0.37f, 1},
             false);
    Label(engine, "LoadingTitle", &loading, {0, 560, 0}, "HOOKFALL", {1000, 190}, 150, kGold);
    GameObject& loadingCard = Node(engine, "LoadingCard", &loading, {0, -330, 0});
    AddImage(loadingCard, {900, 430}, "panel", kCardColor, false);
    Label(engine, "LoadingText", &loadingCard, {0, 130, 0}, "LOADING...", {800, 100}, 64, kGold);
    GameObject& fillTrack = Node(engine, "LoadingTrack", &loadingCard, {0, 30, 0});
    AddImage(fillTrack, {700, 60}, "track", kQuietColor, false);
    engine::Image& fill = AddImage(Node(engine, "LoadingFill", &fillTrack, {0, 0, 0}), {700, 60}, "healthbar",
                                   kPlayColor, false);
    fill.fillMethod = engine::FillMethod::Horizontal;
    Label(engine, "LoadingTip", &loadingCard, {0, -120, 0}, "TIP: HOLD HOOK TO DROP IT, LET GO TO PULL IT UP",
          {800, 130}, 44);
    screen.Selection_UI.FillBar = &fill;
    screen.Selection_UI.LoadingScreen = &loading;
    loading.SetActive(false);
}

}  // namespace scenes
