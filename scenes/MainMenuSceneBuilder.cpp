#include "scenes/MainMenuSceneBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/AdManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/NoticeStack.h"
#include "game/frontend/PriceTag.h"
#include "game/frontend/ProgressPanel.h"
#include "game/frontend/TimeManage.h"
#include "scenes/FrontEndWidgets.h"
#include "scenes/Looks.h"

namespace scenes {

using namespace frontend;
using engine::GameObject;
using game::MainMenu;
using game::TimeManage;

namespace {

// A dialogue: a dimmed screen, a box with its question and two buttons.
GameObject& Dialogue(engine::Engine& engine, const std::string& name, GameObject& canvas,
                     const std::string& question, const std::string& confirmName, const std::string& confirm,
                     const std::string& cancelName, engine::Button** confirmButton,
                     engine::Button** cancelButton) {
    // The backdrop is the dialogue's root, so showing or hiding this one object takes the box and
    // both buttons with it.
    GameObject& dialogue = Backdrop(engine, name, &canvas);
    GameObject& box = Node(engine, name + "Box", &dialogue, {0, 0, 0});
    AddImage(box, {900, 560}, "panel", kDialogueColor, false);
    Label(engine, name + "Question", &box, {0, 130, 0}, question, {820, 120}, 60);
    *confirmButton = &MakeButton(engine, confirmName, &box, {-200, -120, 0}, {340, 160}, confirm, kWarnColor);
    *cancelButton = &MakeButton(engine, cancelName, &box, {200, -120, 0}, {340, 160}, "CANCEL", kButtonColor);
    // Return on an open dialogue is its cancel: the safe answer; Y says yes.
    (*cancelButton)->key = engine::Key::Return;
    (*confirmButton)->key = engine::Key::Y;
    // Built complete, then hidden until a behaviour opens it through the pointer it is given.
    dialogue.SetActive(false);
    return dialogue;
}

// The progress panel: EXPORT and IMPORT (or how to bring a file where the host has no file
// picker), and, when a file or link arrives, both progresses side by side with REPLACE and KEEP.
game::ProgressPanel& BuildProgressPanel(engine::Engine& engine, GameObject& canvas) {
    GameObject& panel = Backdrop(engine, "ProgressPanel", &canvas);
    // On a node of its own that stays active: it takes the hosts' files while the panel is shut.
    auto& behaviour = Node(engine, "ProgressExchange", nullptr, {}).AddComponent<game::ProgressPanel>();
    behaviour.Panel = &panel;
    GameObject& box = Node(engine, "ProgressPanelBox", &panel, {0, 0, 0});
    AddImage(box, {1000, 1300}, "panel", kDialogueColor, false);
    Label(engine, "ProgressTitle", &box, {0, 545, 0}, "YOUR PROGRESS", {900, 110}, 72, kGold);
    Label(engine, "ProgressLine", &box, {0, 440, 0},
          "Take it to another phone or computer: no account needed", {900, 110}, 40);

    GameObject& choices = Node(engine, "ProgressChoices", &box, {0, 0, 0});
    behaviour.Choices = &choices;
    engine::Button& exportButton =
        MakeButton(engine, "ProgressExportButton", &choices, {0, 250, 0}, {640, 160}, "EXPORT", kButtonColor);
    exportButton.key = engine::Key::E;
    Bind(exportButton, behaviour, [](game::ProgressPanel& p) { p.Export(); });
    Label(engine, "ProgressExportLine", &choices, {0, 135, 0}, "Saves a file and copies a link", {900, 60},
          38);
    engine::Button& importButton =
        MakeButton(engine, "ProgressImportButton", &choices, {0, -10, 0}, {640, 160}, "IMPORT", kButtonColor);
    Bind(importButton, behaviour, [](game::ProgressPanel& p) { p.Import(); });
    behaviour.ImportButton = &importButton.Owner();
    behaviour.ImportHint = &Label(engine, "ProgressImportHint", &choices, {0, -10, 0},
                                  "To bring progress here, drop its file on this window", {900, 120}, 40)
                                .Owner();

    GameObject& compare = Node(engine, "ProgressCompare", &box, {0, 0, 0});
    behaviour.Compare = &compare;
    Label(engine, "ProgressHereCaption", &compare, {-235, 320, 0}, "THIS DEVICE", {440, 70}, 44, kGold);
    behaviour.HereText = &Label(engine, "ProgressHereText", &compare, {-235, 170, 0}, "", {440, 220}, 44);
    behaviour.IncomingCaption =
        &Label(engine, "ProgressIncomingCaption", &compare, {235, 320, 0}, "THE FILE", {440, 70}, 44, kGold);
    behaviour.IncomingText =
        &Label(engine, "ProgressIncomingText", &compare, {235, 170, 0}, "", {440, 220}, 44);
    behaviour.LossText = &Label(engine, "ProgressLossText", &compare, {0, -5, 0}, "", {900, 110}, 40);
    engine::Button& replace = MakeButton(engine, "ProgressReplaceButton", &compare, {-230, -160, 0},
                                         {400, 160}, "REPLACE", kWarnColor);
    replace.key = engine::Key::Y;
    Bind(replace, behaviour, [](game::ProgressPanel& p) { p.ConfirmReplace(); });
    // Return on the question is the safe answer, as in the other dialogues.
    engine::Button& keep =
        MakeButton(engine, "ProgressKeepButton", &compare, {230, -160, 0}, {400, 160}, "KEEP", kButtonColor);
    keep.key = engine::Key::Return;
    Bind(keep, behaviour, [](game::ProgressPanel& p) { p.KeepCurrent(); });
    compare.SetActive(false);

    behaviour.Status = &Label(engine, "ProgressStatus", &box, {0, -330, 0}, "", {900, 130}, 40, kGold);
    engine::Button& close =
        MakeButton(engine, "ProgressCloseButton", &box, {0, -520, 0}, {400, 150}, "CLOSE", kQuietColor, 48);
    Bind(close, behaviour, [](game::ProgressPanel& p) { p.Close(); });
    panel.SetActive(false);
    return behaviour;
}

// The tutorial offer: what the tutorial shows, with the tutorial (the answer a new player most
// likely wants, so Return takes it) and play as the two answers.
GameObject& TutorialOffer(engine::Engine& engine, GameObject& canvas, MainMenu& menu) {
    GameObject& dialogue = Backdrop(engine, "TutorialOfferDialogue", &canvas);
    GameObject& box = Node(engine, "TutorialOfferBox", &dialogue, {0, 0, 0});
    AddImage(box, {940, 720}, "panel", kDialogueColor, false);
    Label(engine, "TutorialOfferTitle", &box, {0, 250, 0}, "NEW TO HOOKFALL?", {820, 100}, 64, kGold);
    Label(engine, "TutorialOfferText", &box, {0, 80, 0},
          "THE TUTORIAL SHOWS THE HOOK, THE PUSH AND EVERY TOOL, ONE STEP AT A TIME, IN ABOUT A MINUTE.",
          {820, 200}, 46);
    engine::Button& take = MakeButton(engine, "TutorialOfferTakeButton", &box, {-220, -210, 0}, {380, 170},
                                      "TUTORIAL", kPlayColor);
    take.key = engine::Key::Return;
    Bind(take, menu, [](MainMenu& m) { m.TakeTutorialOffer(); });
    engine::Button& decline =
        MakeButton(engine, "TutorialOfferPlayButton", &box, {220, -210, 0}, {380, 170}, "PLAY", kButtonColor);
    decline.key = engine::Key::P;
    Bind(decline, menu, [](MainMenu& m) { m.DeclineTutorialOffer(); });
    dialogue.SetActive(false);
    return dialogue;
}

}  // namespace

void BuildMainMenuScene(engine::Engine& engine) {
    GameObject& camera = engine.Objects().Create("Main Camera");
    camera.transform().localPosition = {0, 0, -10};
    camera.AddComponent<engine::Camera>();
    engine.Time().timeScale = 1;

    // Its own advertising behaviour: the rewarded video must not depend on an earlier scene's.
    Node(engine, "AdManager", nullptr, {}).AddComponent<game::AdManager>();

    GameObject& canvas = engine::CreateCanvas(engine, "Canvas");
    GameObject& menuObject = Node(engine, "MainMenu", nullptr, {});
    MainMenu& menu = menuObject.AddComponent<MainMenu>();
    TimeManage& timer = menuObject.AddComponent<TimeManage>();
    timer.msTowait = kEnergyRefillMs;
    menu.TotalLives = 5;

    Label(engine, "Title", &canvas, {0, 722, 0}, "HOOKFALL", {900, 160}, 124, kGold);
    // The notices take the tagline's place, clear of the coins, the energy and PLAY they speak of.
    GameObject& tagline = Label(engine, "Tagline", &canvas, {0, 455, 0},
                                "CATCH THE FALLING BALLS WITH YOUR HOOK", {900, 80}, 44)
                              .Owner();

    // Coins and level under the title (the banner ad takes the top of the screen).
    // (Their chips, with the coin and the star, are drawn around the texts.)
    engine::Text& coinsText = Label(engine, "CoinsText", &canvas, {-330, 582, 0}, "", {280, 100}, 56, kGold);
    coinsText.look.decoration = ChipDecoration("coin");
    timer.CoinsTxt = &coinsText;
    Label(engine, "LevelCaption", &canvas, {190, 582, 0}, "LEVEL", {200, 90}, 44);
    engine::Text& levelText = Label(engine, "LevelText", &canvas, {390, 582, 0}, "", {220, 100}, 56, kGold);
    levelText.look.decoration = ChipDecoration("star");
    menu.LevelTxt = &levelText;

    // Energy with its countdown.
    GameObject& energy = Node(engine, "EnergyBox", &canvas, {0, 235, 0});
    AddImage(energy, {640, 280}, "panel", kPanelColor, false);
    Label(engine, "EnergyCaption", &energy, {0, 88, 0}, "ENERGY", {400, 60}, 44);
    engine::Text& energyText = Label(engine, "EnergyText", &energy, {0, 10, 0}, "", {440, 100}, 80, kGold);
    energyText.look.decoration = ChipDecoration("energy");
    menu.EnergyTxt = &energyText;
    timer.timerText = &Label(engine, "TimerText", &energy, {0, -88, 0}, "", {560, 64}, 46);

    // Play in the middle, large; the other choices below it.
    engine::Button& play =
        MakeButton(engine, "PlayButton", &canvas, {0, 0, 0}, {600, 190}, "PLAY", kButtonColor, 84);
    play.key = engine::Key::Return;
    Bind(play, menu, [](MainMenu& m) { m.PlayBtn(); });
    menu.PlayLabel = play.Owner().GetComponentInChildren<engine::Text>();
    // Between PLAY and the row below: why PLAY is locked.
    GameObject& playReason =
        Label(engine, "PlayReason", &canvas, {0, -128, 0}, "NO ENERGY LEFT", {560, 56}, 40, kGold).Owner();
    playReason.SetActive(false);
    menu.PlayReason = &playReason;
    // Keys by their first letters (T, S, V, R), the packs by their places (1, 2, 3).
    engine::Button& tutorial =
        MakeButton(engine, "TutorialButton", &canvas, {-255, -255, 0}, {470, 160}, "TUTORIAL", kButtonColor);
    tutorial.key = engine::Key::T;
    Bind(tutorial, menu, [](MainMenu& m) { m.Tutorial(); });
    engine::Button& shop =
        MakeButton(engine, "ShopButton", &canvas, {255, -255, 0}, {470, 160}, "SHOP", kButtonColor);
    shop.key = engine::Key::S;
    Bind(shop, menu, [](MainMenu& m) { m.OpenShop(); });
    engine::Button& video = MakeButton(engine, "VideoButton", &canvas, {0, -435, 0}, {980, 160},
                                       "WATCH A VIDEO: +1 ENERGY", kButtonColor, 48);
    video.key = engine::Key::V;
    Bind(video, menu, [](MainMenu& m) { m.RewardedShowAd(); });

    Label(engine, "PacksCaption", &canvas, {0, -565, 0}, "ENERGY PACKS", {900, 70}, 44);
    const float packX[] = {-340, 0, 340};
    const engine::Key packKey[] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
    for (int i = 0; i < 3; ++i) {
        const int amount = kEnergyPacks[i];
        std::string caption(1, '+');
        caption.append(std::to_string(amount))
            .append(" FOR ")
            .append(std::to_string(amount * TimeManage::kCoinsPerEnergy));
        engine::Button& pack = MakeButton(engine, "Pack" + std::to_string(amount) + "Button", &canvas,
                                          {packX[i], -675, 0}, {310, 140}, caption, kQuietColor, 44);
        pack.key = packKey[i];
        // A pack the coins do not cover shows its lock, not just another colour.
        auto& tag = pack.Owner().AddComponent<game::PriceTag>();
        tag.label = pack.Owner().GetComponentInChildren<engine::Text>();
        tag.price = amount * TimeManage::kCoinsPerEnergy;
        Bind(pack, timer, [amount](TimeManage& t) { t.EnergyPack(amount); });
    }
    // Reset only asks; its dialogue's ERASE (Y) does it.
    // The bottom row: RESET, the sound, PROGRESS and EXIT. A host that cannot quit (a page) shows
    // no EXIT, and the row keeps to the middle without it.
    const float rowShift = engine.Host().canQuit ? 0.0f : 140.0f;
    engine::Button& reset = MakeButton(engine, "ResetButton", &canvas, {-395 + rowShift, -872, 0}, {250, 140},
                                       "RESET", kQuietColor, 44);
    reset.key = engine::Key::R;
    Bind(reset, menu, [](MainMenu& m) { m.AskResetSaveData(); });
    engine::Button& exit =
        MakeButton(engine, "ExitButton", &canvas, {395, -872, 0}, {250, 140}, "EXIT", kQuietColor, 44);
    Bind(exit, menu, [](MainMenu& m) { m.ShowExitDialogue(); });
    if (!engine.Host().canQuit) exit.Owner().SetActive(false);
    // Beside them, in a thumb's reach: the sound on or off (M in a window), and the progress
    // panel (P) that moves the progress to another device.
    kit::SoundControl(engine, &canvas, {-185 + rowShift, -872, 0});
    engine::Button& progressButton = MakeButton(engine, "ProgressButton", &canvas, {80 + rowShift, -872, 0},
                                                {320, 140}, "PROGRESS", kQuietColor, 44);
    progressButton.key = engine::Key::P;

    // Notices in the tagline's place; the newest stands alone at once.
    const engine::Vec3 noticeAt{0, 455, 0};
    const engine::Vec2 noticeSize{980, 150};
    menu.EnergyPanel =
        &Notice(engine, "EnergyPanel", &canvas, noticeAt, noticeSize, kOutOfEnergyNotice, kWarnColor);
    timer.SorryImg =
        &Notice(engine, "SorryNotice", &canvas, noticeAt, noticeSize, "NOT ENOUGH COINS", kWarnColor);
    timer.CongratsImg =
        &Notice(engine, "CongratsNotice", &canvas, noticeAt, noticeSize, "ENERGY ADDED!", kPlayColor);
    auto& notices = Node(engine, "Notices", nullptr, {}).AddComponent<game::NoticeStack>();
    notices.notices = {menu.EnergyPanel, timer.SorryImg, timer.CongratsImg};
    notices.makeWay = {&tagline};

    // The dialogues, on top of everything.
    engine::Button* confirm = nullptr;
    engine::Button* cancel = nullptr;
    menu.ExitDialogue = &Dialogue(engine, "ExitDialogue", canvas, "QUIT HOOKFALL?", "ExitConfirmButton",
                                  "QUIT", "ExitCancelButton", &confirm, &cancel);
    Bind(*confirm, menu, [](MainMenu& m) { m.Exit(); });
    Bind(*cancel, menu, [](MainMenu& m) { m.CloseExitDialogue(); });
    menu.ResetDialogue = &Dialogue(engine, "ResetDialogue", canvas, "ERASE ALL PROGRESS?",
                                   "ResetConfirmButton", "ERASE", "ResetCancelButton", &confirm, &cancel);
    Bind(*confirm, menu, [](MainMenu& m) { m.ResetSaveData(); });
    Bind(*cancel, menu, [](MainMenu& m) { m.CancelResetSaveData(); });

    game::ProgressPanel& progress = BuildProgressPanel(engine, canvas);
    menu.Progress = &progress;
    Bind(progressButton, progress, [](game::ProgressPanel& p) { p.Open(); });
    menu.TutorialOfferDialogue = &TutorialOffer(engine, canvas, menu);
}

}  // namespace scenes
