#include "scenes/TutorialSceneBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/tutorial/BallTutorial.h"
#include "game/tutorial/GameTutorial.h"
#include "game/tutorial/GunAimTutorial.h"
#include "game/tutorial/Gun_WorkTutorial.h"
#include "game/tutorial/Tutorial.h"
#include "game/util/ObjectRotator.h"
#include "scenes/BuilderKit.h"
#include "scenes/FieldRig.h"
#include "scenes/GunKeyAimKit.h"
#include "scenes/Looks.h"

namespace scenes {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::LookAnimation;
using engine::LookShading;
using engine::Vec2;
using engine::Vec3;
using game::GameTutorial;
using game::Tutorial;
using namespace kit;

namespace {

// Canvas units per world unit: the guide's layer is scaled by this so that the hand's places
// are in world units, as the guide's steps give them.
constexpr float kWorldToCanvas = 1.0f / engine::Canvas::kUnitScale;

constexpr float kBallSpawnX[9] = {-1.6f, -1.25f, -0.9f, 0.1f, 0.4f, 0.7f, 1.0f, 1.2f, 1.3f};
// Balls come back just under the title row, so no fall crosses the title chip.
constexpr float kBallSpawnY = 4.1f;
constexpr float kGunSpawnX[4] = {-1.2f, -0.4f, 0.4f, 1.2f};
// Where the balls hang at each step's start (world y), and how quickly a fall slows them.
constexpr float kBallStartY = 1.6f;
constexpr float kBallDrag = 2.5f;

// The guide's hand points at its steps' places lifted by this much (world units): the places
// are those of the scene's layout, and the lift keeps the bottom row of tall controls inside
// the view.
constexpr float kGuideLift = 0.3f;

// The guide's buttons, in canvas units. Each holds the point the hand shows for its step; the
// hand points down from just above that point, so each caption sits below it (or, on the wide
// USE HOOK, right of the finger), where the hand never covers it.
struct GuideButton {
    const char* name;
    Vec2 at;     // the button's centre
    Vec2 size;   // canvas units, at least 132 (88 view pixels) each way
    Vec2 label;  // the caption's centre, from the button's centre
    const char* caption;
};
// The tools in play's order, left to right, level and evenly spaced, clear of the view's edges.
constexpr float kRowY = -879;
constexpr float kRowStep = 260;
constexpr Vec2 kRowSize{200, 140};
constexpr Vec2 kRowLabel{0, -30};
constexpr GuideButton kFreeze{"FreezeBtn", {-1.5f * kRowStep, kRowY}, kRowSize, kRowLabel, "FREEZE"};
constexpr GuideButton kDeAcc{"DeAccBtn", {-0.5f * kRowStep, kRowY}, kRowSize, kRowLabel, "SLOW"};
constexpr GuideButton kNet{"NetBtn", {0.5f * kRowStep, kRowY}, kRowSize, kRowLabel, "NET"};
constexpr GuideButton kGun{"GunBtn", {1.5f * kRowStep, kRowY}, kRowSize, kRowLabel, "GUN"};
// Above the gun button; the finger comes down near its left end, so the button runs wide to
// the right and its caption sits centred, clear of the finger.
constexpr GuideButton kHook{"HookBtn", {-215, -742}, {640, 132}, {0, 0}, "USE HOOK"};
constexpr float kCaptionFont = 40;

// What each dispatch row of the guide asks of the player and why: the push-bar request, the
// seven step signals, the finish. The ball-size step's own hint says it, so its line is empty.
const char* const kStepCaptions[] = {
    "PUSH SHOVES A BALL SIDEWAYS TOWARDS THE HOOK",
    "STEP 1 OF 5: TAP FREEZE TO HOLD EVERY BALL STILL FOR A MOMENT",
    "STEP 2 OF 5: TAP NET TO CATCH THE FALLING BALLS IN A NET",
    "STEP 3 OF 5: TAP SLOW TO MAKE THE BALLS FALL GENTLY",
    "STEP 4 OF 5: TAP GUN, THEN AIM ITS CROSSHAIR AT A BALL",
    "TAP THE FIELD TO AIM: THE CROSSHAIR TAKES THE BALLS IT HITS",
    "STEP 5 OF 5: TAP USE HOOK TO GET HOOK AND PUSHER BACK",
    "",
    "HOLD HOOK TO LOWER IT ONTO A BALL, PUSH TO STEER. THEN SKIP",
};
// Every step done: what the tutorial's end says, over the practice that may follow.
constexpr const char* kDoneCaption = "TUTORIAL DONE! CATCH A BALL WITH HOOK, THEN TAP PLAY";

engine::Ref<engine::Button> GuideControl(Engine& engine, GameObject& canvas, const GuideButton& guide) {
    auto& button = MakeButton(engine, guide.name, &canvas, {guide.at.x, guide.at.y, 0}, guide.size,
                              guide.caption, kToolColor);
    // Only the guide unlocks a step.
    button.interactable = false;
    if (engine::GameObject* label = button.Owner().Child(0))
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->fontSize = kCaptionFont;
            text->color = kToolInk;
            label->transform().localPosition = {guide.label.x, guide.label.y, 0};
            text->size = {guide.size.x - 2 * std::abs(guide.label.x), guide.size.y};
        }
    return button;
}

GameObject& Dialogue(Engine& engine, const std::string& name, GameObject& layer) {
    GameObject& dialogue = Node(engine, name, &layer, {0, GameTutorial::kDialogueOut, 0});
    // The explanation is the first child.
    // Narrow enough to keep a margin from the view's edges at its right- and left-hand places;
    // long explanations take two lines of the smallest legible size, inside the panel.
    Label(engine, name + "Text", &dialogue, {0, 0, 0}, "", {560, 100}, 36);
    AddImage(dialogue, {600, 116}, "panel", kPanelColor, false);
    return dialogue;
}

// ---- The scene's pieces, in the order they are made ---------------------------------------

// The balls' spawn markers and the gun's, the walls, the two balls and the gun (world units).
struct TutorialField {
    std::vector<engine::ObjectRef> ballSpawns;
    GameObject* ball;
    GameObject* smallBall;
    GameObject* ballLayout;
    GameObject* gun;
    game::GunAimTutorial* aim;
};

// The canvas with the gun's tap area, the bars, the hook, the net and the coin pop-up.
struct TutorialCanvas {
    GameObject* canvas;
    const kit::FieldBars bars;
    const kit::FieldHook hook;
    GameObject* net;
};

// The held controls, the guide's five step buttons and the skip control.
struct TutorialControls {
    engine::Button* skipButton;
    GameObject* pushBg;
    GameObject* hookBg;
    engine::Ref<engine::Button> freezeBtn;
    engine::Ref<engine::Button> netBtn;
    engine::Ref<engine::Button> deAccBtn;
    engine::Ref<engine::Button> gunBtn;
    engine::Ref<engine::Button> hookBtn;
};

// The step's banner, the two description dialogues, the step line and the ball-size hint.
struct TutorialTexts {
    GameObject* purchased;
    GameObject* dialogue1;
    GameObject* dialogue2;
    engine::Text* caption;
    GameObject* balltext;
};

TutorialField BuildTutorialField(Engine& engine, GameTutorial& gt) {
    TutorialField field;
    for (int i = 0; i < 9; ++i)
        field.ballSpawns.push_back(
            &Node(engine, "BallSpawn" + std::to_string(i), nullptr, {kBallSpawnX[i], kBallSpawnY, kFieldZ}));
    for (int i = 0; i < 4; ++i)
        gt.SpawnPoints.push_back(
            &Node(engine, "GunSpawn" + std::to_string(i), nullptr, {kGunSpawnX[i], kBallSpawnY, kFieldZ}));

    // A ball that reaches the bottom comes back at a spawn marker; nothing is counted.
    SolidWall(engine, "BottomWall", "wall", {0, -5.45f, kFieldZ}, {8, 0.5f});
    FieldBounds(engine);

    // Both balls hang at their start until the first step lets them fall (the guide puts them
    // there as it starts). A ball's first frame brings a spawn marker to where it was made; the
    // small ball, made over the title chip's column, is made at the markers' height, so a ball
    // that comes back at that marker enters under the title row too.
    GameObject& ball = RoundBody(engine, "Ball", "ball", Tutorial::kBallStart, {0.5f, 0.5f, 0.5f},
                                 {0.95f, 0.3f, 0.3f, 1}, true, true);
    GameObject& smallBall =
        RoundBody(engine, "SmallBall", "smallball", {Tutorial::kSmallBallStart.x, kBallSpawnY, kFieldZ},
                  {0.3f, 0.3f, 0.5f}, {0.3f, 0.8f, 0.95f, 1}, true, true);
    for (GameObject* b : {&ball, &smallBall}) {
        Picture(ShapeOf(*b), "ball", LookShading::Hue, true);
        // Demonstration balls fall slowly, so each tool acts on balls in plain view.
        if (auto* body = b->GetComponent<engine::RigidBody>()) body->SetDrag(kBallDrag);
    }
    field.ball = &ball;
    field.smallBall = &smallBall;
    // The balls' start places, in this layout, hang them in view under the banner.
    field.ballLayout = &Node(engine, "BallLayout", nullptr, {0, kBallStartY - Tutorial::kBallStart.y, 0});

    // The gun waits out of the field, shown, until the gun step brings it in.
    GameObject& gun = Node(engine, "Gun", nullptr, {-859, -2.2f, kFieldZ});
    gun.transform().localScale = {0.5f, 0.5f, 0};
    gun.AddComponent<engine::SphereCollider>(0.5f).SetEnabled(false);
    auto& crosshair = Picture(AddShape(gun, engine::RenderShape::Circle, {0.2f, 1, 0.3f, 0.6f}, "gun", 5),
                              "crosshair", LookShading::Tint, true);
    crosshair.look.minAlpha = 0.85f;
    crosshair.look.animations.push_back(LookAnimation::Pulse(6, 0.05f));
    gun.AddComponent<game::Gun_WorkTutorial>();
    field.aim = &gun.AddComponent<game::GunAimTutorial>();
    field.gun = &gun;
    return field;
}

void BuildTutorialBackground(Engine& engine) {
    GameObject& backgroundCanvas = engine::CreateCanvas(engine, "BackgroundCanvas");
    backgroundCanvas.GetComponent<engine::Canvas>()->sortingOrder = -10;
    AddImage(Node(engine, "Bg", &backgroundCanvas, {}), {1080, 1920}, "bg_0", Color::White(), false);
}

// Canvas units from here on.
TutorialCanvas BuildTutorialCanvas(Engine& engine, const TutorialField& field) {
    GameObject& canvas = engine::CreateCanvas(engine, "Canvas");
    game::GunAimTutorial& aim = *field.aim;

    // Under every other control: shown only in gun mode, when a tap anywhere aims the gun.
    GameObject& gunArea = Node(engine, "GunArea", &canvas, {0, 0, 0});
    AddImage(gunArea, {1080, 1500}, "", {1, 1, 1, 0});
    Bind(gunArea.AddComponent<engine::Button>().onPointerDown, aim, &game::GunAimTutorial::Aim);
    gunArea.SetActive(false);
    aim.Area = &gunArea;
    // Keyboard players aim with the arrow keys and fire with F onto the same area.
    aim.Keys = engine::Ref<engine::KeyAim>(
        &AddGunKeyAim(engine, Node(engine, "GunKeyAim", nullptr, {0, 0, kFieldZ}), &gunArea));

    // The tutorial's controls switch no collider: the rod always pushes and the hook is armed
    // from the start (a catch disarms it and the caught ball's release re-arms it).
    const kit::FieldBars bars = kit::MakeFieldBars(engine, canvas, kit::kSideBarPlace, kit::kPushBarPlace,
                                                   kit::HeadColliders::AlwaysOn);
    const kit::FieldHook fieldHook = kit::MakeFieldHook(engine, canvas, kit::HeadColliders::AlwaysOn);
    GameObject& net = kit::MakeNet(engine, canvas);

    GameObject& coinPopup = Node(engine, "CoinPopup", &canvas, {});
    engine::Text& coinPopupText = Label(engine, "CoinPopupText", &coinPopup, {}, "FREE", {200, 60}, 40);
    coinPopupText.look.decoration = IconBeforeDecoration("star");
    coinPopupText.look.keepInView = true;  // over a ball near the top edge it would leave the view
    coinPopup.SetActive(false);

    for (GameObject* b : {field.ball, field.smallBall}) {
        auto& work = b->AddComponent<game::BallTutorial>();
        work.OriginalPosition = field.ballSpawns;
        work.ballPosition = &fieldHook.seat;
        work.Coin = &coinPopup;
    }
    return {&canvas, bars, fieldHook, &net};
}

TutorialControls BuildTutorialControls(Engine& engine, GameObject& canvas, GameTutorial& gt) {
    TutorialControls controls;
    // The title row at the top, above where the balls come back into the field.
    Label(engine, "TutorialTitle", &canvas, {-20, 885, 0}, "TUTORIAL", {480, 80}, 56).look.decoration =
        ChipDecoration("star");
    controls.skipButton = &MakeButton(engine, "SkipButton", &canvas, {400, 865, 0}, {200, 140}, "SKIP");

    controls.pushBg =
        &HoldControl(engine, "PushButton", "PushBg", canvas, {-360, -588, 0}, {300, 140}, "PUSH",
                     engine::Key::LeftShift, gt, &GameTutorial::PushBarDown, &GameTutorial::PushBarUp);
    controls.hookBg =
        &HoldControl(engine, "HookButton", "hookBg", canvas, {360, -588, 0}, {300, 140}, "HOOK",
                     engine::Key::Space, gt, &GameTutorial::HookCatcherDown, &GameTutorial::HookCatcherUp);
    for (GameObject* bg : {controls.pushBg, controls.hookBg})
        gt.HoldControls.push_back(bg->transform().Parent()->Owner().GetComponent<engine::Button>());

    controls.freezeBtn = GuideControl(engine, canvas, kFreeze);
    controls.netBtn = GuideControl(engine, canvas, kNet);
    controls.deAccBtn = GuideControl(engine, canvas, kDeAcc);
    controls.gunBtn = GuideControl(engine, canvas, kGun);
    // The guide's USE HOOK is also the control the gun step offers (one control, shown from
    // the gun step until it is used).
    controls.hookBtn = GuideControl(engine, canvas, kHook);
    controls.hookBtn->Owner().SetActive(false);
    Bind(controls.freezeBtn->onClick, gt, &GameTutorial::FreezeBall);
    Bind(controls.netBtn->onClick, gt, &GameTutorial::NetCollector);
    Bind(controls.deAccBtn->onClick, gt, &GameTutorial::DeaccelerateBall);
    Bind(controls.gunBtn->onClick, gt, &GameTutorial::UseGun);
    Bind(controls.hookBtn->onClick, gt, &GameTutorial::UseHook);
    return controls;
}

TutorialTexts BuildTutorialTexts(Engine& engine, GameObject& canvas) {
    TutorialTexts texts;
    GameObject& purchased = Node(engine, "purchased", &canvas, {0, 480, 0});
    AddText(purchased, "", {900, 90}, 56).look.decoration = BannerDecoration(kGoodNewsRibbon, 0);
    purchased.SetActive(false);
    texts.purchased = &purchased;
    // The dialogues slide in to where the guide's steps say, on a layer lifted so that they
    // rest clear above PUSH and HOOK.
    GameObject& tips = Node(engine, "TipLayer", &canvas, {0, 26, 0});
    texts.dialogue1 = &Dialogue(engine, "DescriptionDialogue1", tips);
    texts.dialogue2 = &Dialogue(engine, "DescriptionDialogue2", tips);
    // Each step's line of what to press and why, at the top, where neither the hand nor a
    // dialogue ever comes; the ball-size hint takes the same place.
    GameObject& captionObject = Node(engine, "GuideCaption", &canvas, {0, 640, 0});
    auto& caption = AddText(captionObject, "", {1000, 140}, kCaptionFont);
    caption.look.decoration = BannerDecoration(Color::Hex(0x0b1230, 0.9f), 0);
    texts.caption = &caption;
    GameObject& balltext = Node(engine, "balltext", &canvas, {0, 640, 0});
    auto& hint =
        AddText(balltext, "TAP A SMALL BALL TO MAKE IT BIG ENOUGH TO CATCH", {1000, 140}, kCaptionFont);
    hint.color = {1, 0.9f, 0.3f, 1};
    hint.look.decoration = BannerDecoration(Color::Hex(0x1a1005, 0.92f), 0.26f);
    balltext.SetActive(false);
    texts.balltext = &balltext;
    return texts;
}

// The guide: its hand above everything, in world units, and the guide's behaviour. Returns
// the hand.
GameObject& BuildGuide(Engine& engine, const TutorialField& field, const TutorialControls& controls,
                       const TutorialTexts& texts) {
    GameObject& guideCanvas = engine::CreateCanvas(engine, "GuideCanvas");
    guideCanvas.GetComponent<engine::Canvas>()->sortingOrder = 10;
    GameObject& guideLayer = Node(engine, "GuideLayer", &guideCanvas, {});
    guideLayer.transform().localScale = {kWorldToCanvas, kWorldToCanvas, 1};
    guideLayer.transform().localPosition = {0, kGuideLift * kWorldToCanvas, 0};
    // The hand's place is the point it shows: the hand points down at it from just above, so it
    // covers little of the control and the pulse draws it towards the point.
    GameObject& hand = Node(engine, "Hand", &guideLayer, {-2.03f, -4.75f, kFieldZ});
    AddImage(hand, {0.05f, 0.05f}, "", {0, 0, 0, 0}, false);  // makes the hand UI: it pulses in real time
    GameObject& handPicture = Node(engine, "HandPicture", &hand, {0, 0.5f, 0});
    AddImage(handPicture, {0.75f, 1.0f}, "hand", Color::White(), false);

    GameObject& guideObject = Node(engine, "TutorialGuide", nullptr, {});
    auto& guide = guideObject.AddComponent<Tutorial>();
    guide.Hand = &hand;
    guide.balltext = texts.balltext;
    guide.Freezebtn = controls.freezeBtn;
    guide.Netbtn = controls.netBtn;
    guide.DeAccbtn = controls.deAccBtn;
    guide.Gunbtn = controls.gunBtn;
    guide.Hookbtn = controls.hookBtn;
    guide.ball = field.ball;
    guide.smallball = field.smallBall;
    guide.BallLayout = field.ballLayout;
    guide.Caption = texts.caption;
    guide.StepCaptions.assign(std::begin(kStepCaptions), std::end(kStepCaptions));
    guide.DoneCaption = kDoneCaption;
    if (engine::GameObject* label = controls.skipButton->Owner().Child(0))
        guide.SkipLabel = label->GetComponent<engine::Text>();
    Bind(controls.skipButton->onClick, guide, &Tutorial::skip);
    return hand;
}

void WireTutorialController(GameTutorial& gt, const TutorialField& field, const TutorialCanvas& canvas,
                            const TutorialControls& controls, const TutorialTexts& texts, GameObject& hand) {
    gt.ball = field.ball;
    gt.SmallBall = field.smallBall;
    gt.purchased = texts.purchased;
    gt.DescriptionDialogue1 = texts.dialogue1;
    gt.DescriptionDialogue2 = texts.dialogue2;
    gt.Hand = &hand;
    gt.skip = &controls.skipButton->Owner();
    gt.net = canvas.net;
    gt.sidebar = &canvas.bars.sidebar;
    gt.pushbar = &canvas.bars.pushbar;
    gt.Gun = field.gun;
    gt.UseHookBtn = &controls.hookBtn->Owner();
    gt.Hook = &canvas.hook.hook;
    gt.HookTarget = &canvas.hook.target;
    gt.HookOriginal = &canvas.hook.original;
    gt.hookBg = controls.hookBg;
    gt.PushRod = &canvas.bars.pushRod;
    gt.PushTarget = &canvas.bars.pushTarget;
    gt.PushOriginal = &canvas.bars.pushOriginal;
    gt.PushBg = controls.pushBg;
}

}  // namespace

void BuildTutorialScene(Engine& engine) {
    // Gravity outlives scenes: a weak one left by the play scene's tools must not slow this one.
    engine.Service<engine::PhysicsWorld>().SetGravity({0, kGravityY});
    // Nor may a play scene left while paused freeze this one's timed steps.
    engine.Time().timeScale = 1;

    Node(engine, "Main Camera", nullptr, {0, 0, -10}).AddComponent<engine::Camera>();

    // The controller comes first, so it wakes (and lowers stale signals) before the guide starts.
    GameObject& controllerObject = Node(engine, "TutorialController", nullptr, {});
    auto& gt = controllerObject.AddComponent<GameTutorial>();

    const TutorialField field = BuildTutorialField(engine, gt);
    BuildTutorialBackground(engine);
    const TutorialCanvas canvas = BuildTutorialCanvas(engine, field);
    const TutorialControls controls = BuildTutorialControls(engine, *canvas.canvas, gt);
    const TutorialTexts texts = BuildTutorialTexts(engine, *canvas.canvas);
    GameObject& hand = BuildGuide(engine, field, controls, texts);
    WireTutorialController(gt, field, canvas, controls, texts, hand);
}

}  // namespace scenes
