#include "scenes/PlaySceneBuilder.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/field/BallWork.h"
#include "game/field/BgSoundScript.h"
#include "game/field/Hook_Health.h"
#include "game/field/ParkingPlaces.h"
#include "game/field/Sounds.h"
#include "game/frontend/AdManager.h"
#include "game/play/CountInCue.h"
#include "game/play/Game_Controllers.h"
#include "game/play/HoldCue.h"
#include "game/play/LevelCheer.h"
#include "game/run/RunControls.h"
#include "game/util/ObjectRotator.h"
#include "scenes/BuilderKit.h"
#include "scenes/FieldRig.h"
#include "scenes/Looks.h"
#include "scenes/PlaySceneHazards.h"

namespace scenes {

using engine::AnimationKind;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::LookAnimation;
using engine::LookShading;
using engine::Vec2;
using engine::Vec3;
using game::Game_Controllers;

using namespace kit;  // the builders' shared pieces

namespace {

// Places in canvas units (1080 x 1920 reference screen, origin at the centre).
// The start and level-complete panels sit under the heads-up row and clear of the hook's top
// at its resting place; the game-over panel too.
// Narrow enough to leave the resting hook at their right in sight, and under the banners.
constexpr Vec3 kPanelPlace{0, -66, 0};
constexpr Vec2 kPanelSize{540, 440};
constexpr Vec3 kGameOverPlace{0, -146, 0};
// The tool pause's card, around RESUME (at the canvas's centre) and the speaker under it.
constexpr Vec3 kPauseCardPlace{0, 0, 0};
constexpr Vec2 kPauseCardSize{620, 640};
constexpr Vec2 kGameOverSize{540, 600};
// The repair control slides to x = 424 of its slot, which sets it at the view's right edge,
// clear of the banners.
constexpr float kRepairSlotX = 40;
// The game-over controls slide to x = 5 (retry) and -5 (menu) of their slots; the slots take
// those five units back, so both stand on the panel's centre line.
constexpr float kGameOverSlide = 5;
// The bars' three preset places; a scene starts with them at the first.
constexpr Vec3 kSideBarPlaces[3] = {kSideBarPlace, {505, 100, 0}, {505, 400, 0}};
constexpr Vec3 kPushBarPlaces[3] = {kPushBarPlace, {-505, 260, 0}, {-505, 40, 0}};
// The banners stack under the heads-up row, clear of the repair control; a long one takes two
// lines rather than a size too small to read.
constexpr Vec2 kBannerSize{770, 110};
// SHARE under each panel's main controls; the watched run's banner at the top, over the
// heads-up row (a watcher plays nothing, and the banner says so).
constexpr Vec2 kShareSize{420, 132};
constexpr Vec3 kLevelUpSharePlace{0, kPanelPlace.y - kPanelSize.y / 2 - kShareSize.y / 2 - 4, 0};
constexpr Vec3 kGameOverSharePlace{0, kGameOverPlace.y - kGameOverSize.y / 2 - kShareSize.y / 2 - 2, 0};
// Just under the heads-up row, at the field's top: the view's top edge is the ad banner's, which
// would cover it.
constexpr Vec3 kWatchedRunPlace{0, 470, 0};
// MENU and II in the heads-up row's corners: 20 units (13 view px) clear of the view's side and of
// the ad banner along the top (150 units), their labels well inside them.
constexpr Vec2 kCornerControlSize{160, 132};
constexpr Vec3 kCornerControlPlace{-540 + 20 + 80, 960 - 150 - 20 - 66, 0};
// The label's box keeps 20 units from each side of the face.
constexpr Vec2 kCornerLabelSize{kCornerControlSize.x - 40, 64};
constexpr Vec2 kWatchedRunSize{1080, 144};
// The tools' caption, percentage and price: the smallest text a phone shows legibly.
constexpr float kToolFont = 36;
constexpr Color kHookWarningInk{1, 0.35f, 0.2f, 1};

// The heads-up row hides the view above this world y; a ball is in sight below it.
constexpr float kFieldTopY = 2.84f;
// Where a ball waits and comes back in: under the heads-up row, low enough that the bounce a
// miss leaves it with (the velocity it keeps at re-entry, about 2.5 upwards) lifts it no higher
// than the row's edge, so each fall is seen whole from its first moment.
constexpr float kEntryY = 1.85f;
constexpr float kBallRadius = 0.25f;
constexpr float kBounceRise = 0.62f;  // 0.3 of the speed a fall from kEntryY hits the floor with
static_assert(kEntryY + kBounceRise + kBallRadius < kFieldTopY, "a re-entering ball stays in sight");
// Drop points of the hazard waves and of the ball's placement at a level's start: nine lanes
// across the field. The waves drop from the first six in turn (stones from the first, fire and
// saw balls from the second), so those sweep over the lowered hook's reach (its head hangs
// over x = 0.7) and a wave threatens the hook as its banner warns; the last three are the
// left lanes, which only the ball's placement draws.
constexpr float kStoneSpawnX[9] = {-0.4f, 0.0f, 0.4f, 0.8f, 1.2f, 1.6f, -0.8f, -1.2f, -1.6f};
constexpr float kStoneSpawnY = kEntryY;
// Re-entry places of the balls: three lanes for the push bar, the rest within the hook's reach.
constexpr float kBallSpawnX[9] = {-1.6f, -1.25f, -0.9f, 0.1f, 0.4f, 0.7f, 1.0f, 1.2f, 1.3f};
// Where the main ball waits out of play: in sight at the entry height, above its first place.
constexpr Vec3 kBallParking{game::parking::kBall.x, kEntryY, game::parking::kBall.z};

// The colours a ball takes in turn after each miss.
std::vector<engine::Material> BallColours() {
    return {{"ball_red", {0.95f, 0.3f, 0.3f, 1}},     {"ball_orange", {1, 0.6f, 0.15f, 1}},
            {"ball_yellow", {0.95f, 0.9f, 0.25f, 1}}, {"ball_green", {0.35f, 0.85f, 0.4f, 1}},
            {"ball_blue", {0.3f, 0.55f, 1, 1}},       {"ball_violet", {0.7f, 0.4f, 0.95f, 1}}};
}

GameObject& SoundObject(Engine& engine, std::string name, GameObject* parent, std::string clip) {
    GameObject& object = Node(engine, std::move(name), parent, {});
    object.AddComponent<engine::AudioSource>().clip = std::move(clip);
    return object;
}

// What the pieces below make and later pieces wire together.
struct FieldParts {
    GameObject* ball = nullptr;
    GameObject* smallBall = nullptr;
    GameObject* particle = nullptr;
    GameObject* shower = nullptr;
};

struct HazardObjects {
    GameObject* specialBall = nullptr;
    GameObject* stone = nullptr;
    GameObject* fireBall = nullptr;
    GameObject* sawBall = nullptr;
    GameObject* gun = nullptr;
    GameObject* windR = nullptr;
    GameObject* windL = nullptr;
};

struct CanvasParts {
    GameObject* canvas = nullptr;
    engine::Image* bg = nullptr;
    GameObject* sidebar = nullptr;
    GameObject* pushbar = nullptr;
    GameObject* pushRod = nullptr;
    GameObject* pushOriginal = nullptr;
    GameObject* pushTarget = nullptr;
    GameObject* hookTarget = nullptr;
    GameObject* hookOriginal = nullptr;
    GameObject* hook = nullptr;
    GameObject* hookRound = nullptr;
    GameObject* ballSeat = nullptr;
    GameObject* crack = nullptr;
    GameObject* net = nullptr;
    GameObject* ballSlower = nullptr;
    GameObject* coinPopup = nullptr;
    GameObject* repairParticle = nullptr;
    GameObject* slowMotionShade = nullptr;
    GameObject* paused = nullptr;
};

struct HeadsUpParts {
    engine::Text* levelText = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* energyText = nullptr;
    GameObject* sliderObject = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* ballShowText = nullptr;
    engine::Text* missesLeftText = nullptr;
    engine::Image* healthBarImage = nullptr;
    GameObject* homeButton = nullptr;
};

struct ControlParts {
    GameObject* pushBg = nullptr;
    GameObject* hookBg = nullptr;
    GameObject* extinguisher = nullptr;
    engine::Text* extinguisherCoins = nullptr;
    GameObject* hookRepairBtn = nullptr;
    engine::Text* hookRepairText = nullptr;
    GameObject* useHookBtn = nullptr;
};

struct BannerParts {
    GameObject* hookWarning = nullptr;
    GameObject* warning = nullptr;
    GameObject* upgradePurchase = nullptr;
};

struct PanelParts {
    GameObject* unpauseBtn = nullptr;
    GameObject* startGame = nullptr;
    engine::Text* levelUpText = nullptr;
    engine::Text* ballCounterText = nullptr;
    GameObject* levelUp = nullptr;
    engine::Text* levelCompleteText = nullptr;
    GameObject* gameOverPanel = nullptr;
    GameObject* retry = nullptr;
    GameObject* menuBtn = nullptr;
    GameObject* outOfEnergyNote = nullptr;
};

// ---- Field (world units) ------------------------------------------------------------------
// Drop points, walls and the two balls.
FieldParts BuildFieldStart(Engine& engine, Game_Controllers& gc) {
    FieldParts parts;
    for (int i = 0; i < 9; ++i)
        gc.StoneSpawn.push_back(&Node(engine, "StoneSpawn" + std::to_string(i), nullptr,
                                      {kStoneSpawnX[i], kStoneSpawnY, kFieldZ}));
    std::vector<engine::ObjectRef> ballSpawns;
    for (int i = 0; i < 9; ++i)
        ballSpawns.push_back(
            &Node(engine, "BallSpawn" + std::to_string(i), nullptr, {kBallSpawnX[i], kEntryY, kFieldZ}));
    gc.BallParking = kBallParking;

    // A missed ball ends on the bottom wall; the bounds only keep shoved balls in the field.
    SolidWall(engine, "BottomWall", "wall", {0, -5.45f, kFieldZ}, {8, 0.5f});
    // A miss opens the bottom wall for 0.2 s, and a second ball arriving then would fall for
    // good (neither missed nor back in play, so the level could never end): a deep second wall
    // below counts it.
    SolidWall(engine, "LowerWall", "wall", {0, -7.0f, kFieldZ}, {8, 2.0f});
    FieldBounds(engine);

    // The balls hang kinematic until the count-in releases them.
    GameObject& ball = RoundBody(engine, "Ball", "ball", kBallParking, {0.5f, 0.5f, 0.5f},
                                 {0.95f, 0.3f, 0.3f, 1}, true, true);
    GameObject& smallBall = RoundBody(engine, "SmallBall", "smallball", game::parking::kSmallBall,
                                      {0.3f, 0.3f, 0.5f}, {0.3f, 0.8f, 0.95f, 1}, true, true);
    smallBall.SetActive(false);
    for (GameObject* b : {&ball, &smallBall}) {
        Picture(ShapeOf(*b), "ball", LookShading::Hue, true);
        auto& work = b->AddComponent<game::BallWork>();
        work.OriginalPosition = ballSpawns;
        work.BallTexture = BallColours();
    }
    parts.ball = &ball;
    parts.smallBall = &smallBall;
    return parts;
}

// ---- Hazards ------------------------------------------------------------------------------
// Objects of the hazards and tools wait hidden at their parking places, colliders off.
HazardObjects BuildHazardObjects(Engine& engine) {
    HazardObjects parts;
    GameObject& specialBall = RoundBody(engine, "SpecialBall", "special", game::parking::kSpecialBall,
                                        {0.5f, 0.5f, 0.5f}, {1, 0.85f, 0.1f, 1}, true, false);
    specialBall.SetActive(false);
    Picture(ShapeOf(specialBall), "ballspecial", LookShading::Hue, true)
        .look.animations.push_back(LookAnimation::Halo("glow", 1.8f, {1, 0.85f, 0.3f, 0.3f}, 4, 0.25f));
    GameObject& stone = RoundBody(engine, "Stone", "stone", game::parking::kStone, {0.35f, 0.35f, 0.5f},
                                  {0.45f, 0.4f, 0.35f, 1}, true, false);
    stone.SetActive(false);
    Picture(ShapeOf(stone), "stone", LookShading::Hue);
    GameObject& fireBall = RoundBody(engine, "FireBall", "fireball", game::parking::kFireBall,
                                     {0.35f, 0.35f, 0.5f}, {1, 0.45f, 0.05f, 1}, true, false);
    fireBall.SetActive(false);
    // A flickering flame behind the way it flies, its two frames in turn.
    Picture(ShapeOf(fireBall), "fireball", LookShading::AlphaOnly, true).look.animations = {
        LookAnimation::VelocityTrail("flame", {1.05f, 1.75f}, 0.55f, 31, 0.06f),
        LookAnimation::AlternateFrame("flamealt", 12)};
    GameObject& sawBall = RoundBody(engine, "SawBall", "sawball", game::parking::kSawBall,
                                    {0.35f, 0.35f, 0.5f}, {0.7f, 0.7f, 0.75f, 1}, true, false);
    // The saw turns its own transform, and so do its copies; its picture follows that turn.
    sawBall.AddComponent<game::ObjectRotator>().RotarSpeed = 420;
    sawBall.SetActive(false);
    Picture(ShapeOf(sawBall), "sawball", LookShading::Hue, false);

    GameObject& gun = Node(engine, "Gun", nullptr, {-859, -2.2f, kFieldZ});
    gun.transform().localScale = {0.5f, 0.5f, 0};
    gun.AddComponent<engine::SphereCollider>(0.5f).SetEnabled(false);
    auto& crosshair = Picture(AddShape(gun, engine::RenderShape::Circle, {0.2f, 1, 0.3f, 0.6f}, "gun", 5),
                              "crosshair", LookShading::Tint, true);
    crosshair.look.minAlpha = 0.85f;
    crosshair.look.animations.push_back(LookAnimation::Pulse(6, 0.05f));
    gun.SetActive(false);

    // The winds blow from just inside the bars, which would otherwise catch the stream.
    GameObject& windR = Node(engine, "windR", nullptr, {2.45f, 0.5f, kFieldZ});
    Emitter(windR, {-1, 0}, 6, 10, 60, 0.9f, {0.1f, 4}, {0.8f, 0.9f, 1, 0.5f}, engine::ParticleLook::Streak);
    windR.SetActive(false);
    GameObject& windL = Node(engine, "windL", nullptr, {-2.45f, 0.5f, kFieldZ});
    Emitter(windL, {1, 0}, 6, 10, 60, 0.9f, {0.1f, 4}, {0.8f, 0.9f, 1, 0.5f}, engine::ParticleLook::Streak);
    windL.SetActive(false);

    parts.specialBall = &specialBall;
    parts.stone = &stone;
    parts.fireBall = &fireBall;
    parts.sawBall = &sawBall;
    parts.gun = &gun;
    parts.windR = &windR;
    parts.windL = &windL;
    return parts;
}

// The field's particle effects: the celebration burst and the extinguisher's shower.
void BuildFieldEffects(Engine& engine, FieldParts& parts) {
    // Celebration particles: a burst at each level completion and purchase.
    GameObject& particle = Node(engine, "Particle", nullptr, {0, 1, kFieldZ});
    auto& celebration = Emitter(particle, {0, 1}, 4, 360, 0, 1.2f, {2, 0.5f}, {1, 0.9f, 0.2f, 1},
                                engine::ParticleLook::Confetti);
    celebration.burstOnPlay = 60;
    celebration.duration = 0.1f;
    celebration.gravityModifier = 0.5f;
    celebration.playOnAwake = false;
    celebration.realTime = true;  // the level-complete panel stops the game; the confetti falls on

    // The extinguisher's shower stays shown and idle: it is played, never shown, by a purchase.
    GameObject& shower = Node(engine, "ShowerParticle", nullptr, {0, 5.2f, kFieldZ});
    shower.tag = "fireEx";
    auto& showerEmitter = Emitter(shower, {0, -1}, 4, 20, 80, 2.5f, {5, 0.1f}, {0.5f, 0.8f, 1, 0.8f},
                                  engine::ParticleLook::Drop);
    showerEmitter.duration = 3;
    showerEmitter.playOnAwake = false;

    parts.particle = &particle;
    parts.shower = &shower;
}

// ---- Sound and advertising ----------------------------------------------------------------
game::Sounds& BuildSoundAndAds(Engine& engine) {
    GameObject& soundsObject = Node(engine, "Sounds", nullptr, {});
    auto& sounds = soundsObject.AddComponent<game::Sounds>();
    sounds.WinSound = &SoundObject(engine, "WinSound", &soundsObject, "win");
    sounds.LoseSound = &SoundObject(engine, "LoseSound", &soundsObject, "lose");
    sounds.BallCatchSound = &SoundObject(engine, "BallCatchSound", &soundsObject, "catch");

    // The music object survives scene loads; a reload of this scene keeps the one playing
    // instead of starting a second copy over it.
    if (!engine.Objects().Find("BgMusic")) {
        GameObject& music = Node(engine, "BgMusic", nullptr, {});
        auto& source = music.AddComponent<engine::AudioSource>();
        source.clip = "music";
        source.loop = true;
        source.volume = 0.6f;
        source.playOnAwake = true;
        music.AddComponent<game::BgSoundScript>();
    }

    Node(engine, "AdManager", nullptr, {}).AddComponent<game::AdManager>();
    return sounds;
}

// ---- Background and the canvas's field: bars, hook and net (canvas units) -----------------
CanvasParts BuildBarsAndHook(Engine& engine, Game_Controllers& gc) {
    CanvasParts parts;
    GameObject& backgroundCanvas = engine::CreateCanvas(engine, "BackgroundCanvas");
    backgroundCanvas.GetComponent<engine::Canvas>()->sortingOrder = -10;
    GameObject& bg = Node(engine, "Bg", &backgroundCanvas, {});
    parts.bg = &AddImage(bg, {1080, 1920}, "bg_0", Color::White(), false);

    GameObject& canvas = engine::CreateCanvas(engine, "Canvas");
    parts.canvas = &canvas;

    const kit::FieldBars bars = kit::MakeFieldBars(engine, canvas, kSideBarPlaces[0], kPushBarPlaces[0],
                                                   kit::HeadColliders::SwitchedByControls);
    parts.sidebar = &bars.sidebar;
    parts.pushbar = &bars.pushbar;
    parts.pushRod = &bars.pushRod;
    parts.pushOriginal = &bars.pushOriginal;
    parts.pushTarget = &bars.pushTarget;

    for (int i = 0; i < 3; ++i) {
        gc.SideBarPosition.push_back(
            &Node(engine, "SideBarPosition" + std::to_string(i), &canvas, kSideBarPlaces[i]));
        gc.PushBarPosition.push_back(
            &Node(engine, "PushBarPosition" + std::to_string(i), &canvas, kPushBarPlaces[i]));
    }

    const kit::FieldHook fieldHook =
        kit::MakeFieldHook(engine, canvas, kit::HeadColliders::SwitchedByControls);
    parts.hookTarget = &fieldHook.target;
    parts.hookOriginal = &fieldHook.original;
    parts.hook = &fieldHook.hook;
    parts.hookRound = &fieldHook.head;
    parts.ballSeat = &fieldHook.seat;
    GameObject& crack = Node(engine, "Crack", &fieldHook.head, {});
    // The crack's scale is the saved damage size (up to 1.2 after five hits): at its largest it
    // covers the hook's head, not the panels and controls around it.
    FieldImage(crack, {150, 150}, "crack", Color::White(), false);
    crack.transform().localScale = {0, 0, 0};
    parts.crack = &crack;

    parts.net = &kit::MakeNet(engine, canvas);

    GameObject& ballSlower = Node(engine, "BallSlower", &canvas, {1000, 300, 0});
    FieldImage(ballSlower, {260, 90}, "ballslower", {0.6f, 0.3f, 0.9f, 1}, false);
    ballSlower.SetActive(false);
    parts.ballSlower = &ballSlower;

    GameObject& coinPopup = Node(engine, "CoinPopup", &canvas, {});
    engine::Text& coinPopupText = Label(engine, "CoinPopupText", &coinPopup, {}, "", {200, 60}, 40);
    coinPopupText.look.decoration = IconBeforeDecoration("coin");
    coinPopupText.look.keepInView = true;  // over a ball near the top edge it would leave the view
    coinPopup.SetActive(false);
    parts.coinPopup = &coinPopup;

    GameObject& repairParticle = Node(engine, "RepairParticle", nullptr, {0.7f, -2.0f, kFieldZ});
    auto& repairEmitter = Emitter(repairParticle, {0, 1}, 2, 360, 0, 0.8f, {0.6f, 0.6f}, {0.4f, 1, 0.6f, 1},
                                  engine::ParticleLook::Spark);
    repairEmitter.burstOnPlay = 30;
    repairEmitter.duration = 0.1f;
    repairEmitter.playOnAwake = false;
    parts.repairParticle = &repairParticle;

    // Over the field, under the controls: the tool pause dims the field while the tools stay
    // bright, and weak gravity tints it.
    GameObject& slowMotionShade = Node(engine, "SlowMotionShade", &canvas, {});
    AddImage(slowMotionShade, {1080, 1920}, "", {0.55f, 0.4f, 1, 0.16f}, false);
    slowMotionShade.SetActive(false);
    GameObject& paused = Node(engine, "paused", &canvas, {});
    AddImage(paused, {1080, 1920}, "", {0, 0, 0, 0.45f}, false);
    // The card that says the game is paused; RESUME and the speaker stand on it.
    GameObject& pauseCard = Node(engine, "PausePanel", &paused, kPauseCardPlace);
    AddImage(pauseCard, kPauseCardSize, "panel", {0.05f, 0.07f, 0.15f, 1}, false);
    Label(engine, "PauseTitle", &pauseCard, {0, 235, 0}, "PAUSED", {540, 90}, 64);
    // Two lines on the card between the title and RESUME: one would run past the card's edges.
    Label(engine, "PauseHint", &pauseCard, {0, 140, 0}, "PICK A TOOL BELOW, OR RESUME", {560, 104}, 40);
    paused.SetActive(false);
    parts.slowMotionShade = &slowMotionShade;
    parts.paused = &paused;
    return parts;
}

// A heads-up corner control (MENU, II) with its label inside a margin of the face.
engine::Button& CornerControl(Engine& engine, const std::string& name, GameObject& canvas, Vec3 at,
                              std::string caption) {
    engine::Button& button = MakeButton(engine, name, &canvas, at, kCornerControlSize, std::move(caption));
    if (GameObject* label = button.Owner().Child(0))
        if (auto* text = label->GetComponent<engine::Text>()) text->size = kCornerLabelSize;
    return button;
}

// ---- Heads-up row -------------------------------------------------------------------------
// The heads-up row sits below the advertising banner at the top of the screen, on a bar that
// hides what waits above the field (balls at their re-entry and drop places, hazards).
HeadsUpParts BuildHeadsUpRow(Engine& engine, GameObject& canvas, Game_Controllers& gc) {
    HeadsUpParts parts;
    GameObject& headsUpBar = Node(engine, "HeadsUpBar", &canvas, {0, 752.5f, 0});
    AddImage(headsUpBar, {1080, 415}, "solid", {0.04f, 0.06f, 0.16f, 1}, false);
    AddImage(Node(engine, "HeadsUpBarEdge", &headsUpBar, {0, -207.5f, 0}), {1080, 4}, "solid",
             {0.45f, 0.6f, 0.95f, 0.35f}, false);
    engine::Text& levelText = Label(engine, "LevelText", &canvas, {-255, 740, 0}, "1", {190, 70});
    engine::Text& coinsText = Label(engine, "CoinsText", &canvas, {0, 740, 0}, "0", {240, 70});
    engine::Text& energyText = Label(engine, "EnergyText", &canvas, {255, 740, 0}, "0", {190, 70});
    levelText.look.decoration = ChipDecoration("star");
    coinsText.look.decoration = ChipDecoration("coin");
    energyText.look.decoration = ChipDecoration("energy");
    // The back key (Escape) leaves for the menu, as the MENU control does.
    auto& homeButton = CornerControl(engine, "HomeButton", canvas, kCornerControlPlace, "MENU");
    homeButton.key = engine::Key::Back;
    Bind(homeButton.onClick, gc, &Game_Controllers::Menu);
    parts.homeButton = &homeButton.Owner();
    // The level's two bars, each named: the catches towards the target with the misses left
    // beside them (misses decide the loss), and the hook's health.
    Label(engine, "ProgressCaption", &canvas, {-440, 632, 0}, "CATCH", {180, 56}, 36);
    GameObject& sliderObject = Node(engine, "ProgressSlider", &canvas, {-70, 632, 0});
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    slider.size = {500, 28};
    slider.fillColor = {0.3f, 0.9f, 0.4f, 1};
    slider.raycastTarget = false;
    engine::Text& ballShowText = Label(engine, "BallShowText", &canvas, {270, 632, 0}, "0/0", {150, 60}, 40);
    ballShowText.look.decoration = ChipDecoration();
    engine::Text& missesLeftText = Label(engine, "MissesLeftText", &canvas, {445, 632, 0}, "", {170, 60}, 40);
    missesLeftText.look.decoration = ChipDecoration("heart");
    Label(engine, "HealthCaption", &canvas, {-440, 574, 0}, "HOOK", {180, 56}, 36);
    GameObject& healthBar = Node(engine, "HealthBar", &canvas, {-70, 574, 0});
    auto& healthBarImage = AddImage(healthBar, {500, 24}, "healthbar", {0.3f, 0.85f, 0.95f, 1}, false);
    healthBarImage.fillMethod = engine::FillMethod::Horizontal;
    // Sound steel reads cool and full; it warms to amber and red as the hook wears.
    healthBarImage.look.fillColors = {{0.92f, 0.22f, 0.2f, 1}, {1, 0.72f, 0.2f, 1}, {0.3f, 0.85f, 0.95f, 1}};
    healthBarImage.look.decoration = TrackDecoration({0.04f, 0.05f, 0.14f, 0.7f});

    parts.levelText = &levelText;
    parts.coinsText = &coinsText;
    parts.energyText = &energyText;
    parts.sliderObject = &sliderObject;
    parts.slider = &slider;
    parts.ballShowText = &ballShowText;
    parts.missesLeftText = &missesLeftText;
    parts.healthBarImage = &healthBarImage;
    return parts;
}

// ---- Tools and the other controls ---------------------------------------------------------
ControlParts BuildControls(Engine& engine, GameObject& canvas, Game_Controllers& gc) {
    ControlParts parts;
    GameObject& pushBg =
        HoldControl(engine, "PushButton", "PushBg", canvas, {-360, -650, 0}, {300, 170}, "PUSH",
                    engine::Key::LeftShift, gc, &Game_Controllers::PushBarDown, &Game_Controllers::PushBarUp);
    // The push's highlight rests at a tenth of its width, hidden until it opens further.
    if (auto* image = pushBg.GetComponent<engine::Image>()) image->look.hiddenAtScale = 0.1f;
    pushBg.transform().localScale = {0.1f, 1, 1};
    GameObject& hookBg = HoldControl(engine, "HookButton", "hookBg", canvas, {360, -650, 0}, {300, 170},
                                     "HOOK", engine::Key::Space, gc, &Game_Controllers::HookCatcherDown,
                                     &Game_Controllers::HookCatcherUp);
    parts.pushBg = &pushBg;
    parts.hookBg = &hookBg;
    for (GameObject* bg : {&pushBg, &hookBg})
        gc.HoldControls.push_back(bg->transform().Parent()->Owner().GetComponent<engine::Button>());

    // Level 1's lesson: until the first catch, a pulsing HOLD over the hook's control.
    // Above the control, not on it: the control's own caption stays what it is.
    GameObject& holdCue = Node(engine, "HoldCue", &canvas, {360, -470, 0});
    auto& holdText = AddText(holdCue, "HOLD", {240, 84}, 52);
    holdText.color = {0.1f, 0.06f, 0.0f, 1};
    holdText.look.decoration = BannerDecoration(Color::Hex(0xffd34d, 1), 0);
    holdCue.SetActive(false);
    auto& cue = Node(engine, "HoldCueWatch", nullptr, {}).AddComponent<game::HoldCue>();
    cue.Cue = &holdCue;
    cue.Held = &hookBg;

    auto& extinguisher = MakeButton(engine, "ExtinguisherButton", &canvas, {0, -650, 0}, {180, 170}, "");
    if (auto* face = extinguisher.Owner().GetComponent<engine::Image>())
        face->look.decoration = IconOnFaceDecoration("water");
    parts.extinguisherCoins =
        &Label(engine, "ExtinguisherCoins", &extinguisher.Owner(), {0, -40, 0}, "50", {170, 60}, 36);
    Bind(extinguisher.onClick, gc, &Game_Controllers::FireExtinguish);
    extinguisher.key = engine::Key::E;
    parts.extinguisher = &extinguisher.Owner();

    // The tools take no press until the count-in enables them.
    struct ToolLayout {
        const char* name;
        float x;
        const char* caption;
        void (Game_Controllers::*purchase)();
        engine::Key key;
    };
    const ToolLayout toolLayouts[4] = {
        {"FreezeButton", -405, "FREEZE", &Game_Controllers::FreezeBall, engine::Key::Digit1},
        {"DeaccelerateButton", -135, "SLOW", &Game_Controllers::DeaccelerateBall, engine::Key::Digit2},
        {"NetButton", 135, "NET", &Game_Controllers::NetCollector, engine::Key::Digit3},
        {"GunButton", 405, "GUN", &Game_Controllers::UseGun, engine::Key::Digit4}};
    std::vector<GameObject*> toolObjects;
    for (const ToolLayout& tool : toolLayouts) {
        auto& button = MakeButton(engine, tool.name, &canvas, {tool.x, -860, 0}, {250, 170}, "", kToolColor);
        button.enabled = false;
        Bind(button.onClick, gc, tool.purchase);
        button.key = tool.key;
        Label(engine, std::string(tool.name) + "Caption", &button.Owner(), {0, 52, 0}, tool.caption,
              {240, 50}, kToolFont)
            .color = kToolInk;
        toolObjects.push_back(&button.Owner());
        gc.tools.push_back(&button.Owner());
    }
    gc.FreezeText = Label(engine, "FreezeText", toolObjects[0], {0, -46, 0}, "", {240, 50}, kToolFont);
    gc.DeaccelerationText =
        Label(engine, "DeaccelerationText", toolObjects[1], {0, -46, 0}, "", {240, 50}, kToolFont);
    gc.NetCollectorText =
        Label(engine, "NetCollectorText", toolObjects[2], {0, -46, 0}, "", {240, 50}, kToolFont);
    gc.GunText = Label(engine, "GunText", toolObjects[3], {0, -46, 0}, "", {240, 50}, kToolFont);
    gc.freezePercent = Label(engine, "freezePercent", toolObjects[0], {0, 4, 0}, "", {240, 46}, kToolFont);
    gc.deaccPercent = Label(engine, "deaccPercent", toolObjects[1], {0, 4, 0}, "", {240, 46}, kToolFont);
    gc.netPercent = Label(engine, "netPercent", toolObjects[2], {0, 4, 0}, "", {240, 46}, kToolFont);

    for (engine::Text* label :
         {gc.FreezeText.Get(), gc.DeaccelerationText.Get(), gc.NetCollectorText.Get(), gc.GunText.Get(),
          gc.freezePercent.Get(), gc.deaccPercent.Get(), gc.netPercent.Get()})
        if (label) label->color = kToolInk;

    GameObject& repairSlot = Node(engine, "RepairSlot", &canvas, {kRepairSlotX, 0, 0});
    auto& hookRepairBtn = MakeButton(engine, "HookRepairBtn", &repairSlot, {916, 480, 0}, {150, 140}, "");
    if (auto* face = hookRepairBtn.Owner().GetComponent<engine::Image>())
        face->look.decoration = IconOnFaceDecoration("wrench");
    parts.hookRepairText =
        &Label(engine, "HookRepairText", &hookRepairBtn.Owner(), {0, -30, 0}, "50", {140, 56}, 36);
    Bind(hookRepairBtn.onClick, gc, &Game_Controllers::HookRepair);
    hookRepairBtn.key = engine::Key::R;
    parts.hookRepairBtn = &hookRepairBtn.Owner();

    // Gun mode takes the push bar out: its side of the field is free, and the net below stays
    // in sight.
    auto& useHookBtn = MakeButton(engine, "UseHookBtn", &canvas, {-385, -250, 0}, {290, 140}, "USE HOOK");
    Bind(useHookBtn.onClick, gc, &Game_Controllers::UseHook);
    useHookBtn.key = engine::Key::H;
    useHookBtn.Owner().SetActive(false);
    parts.useHookBtn = &useHookBtn.Owner();
    return parts;
}

// ---- Banners ------------------------------------------------------------------------------
BannerParts BuildBanners(Engine& engine, GameObject& canvas) {
    BannerParts parts;
    GameObject& hookWarning = Node(engine, "HookWarning", &canvas, {0, 480, 0});
    auto& hookWarningText = AddText(hookWarning, "", kBannerSize, 40);
    hookWarningText.color = kHookWarningInk;
    hookWarningText.look.decoration = BannerDecoration(Color::Hex(0x1a0508, 0.92f), 0.28f);
    hookWarning.SetActive(false);
    GameObject& warning = Node(engine, "Warning", &canvas, {0, 220, 0});
    auto& warningText = AddText(warning, "NOT ENOUGH COINS", kBannerSize, 40);
    warningText.color = {1, 0.8f, 0.2f, 1};
    warningText.look.decoration = BannerDecoration(Color::Hex(0x1a1005, 0.92f), 0.26f);
    warning.SetActive(false);
    GameObject& upgradePurchase = Node(engine, "UpgradePurchase", &canvas, {0, 350, 0});
    AddText(upgradePurchase, "", kBannerSize, 40).look.decoration = BannerDecoration(kGoodNewsRibbon, 0);
    upgradePurchase.SetActive(false);
    parts.hookWarning = &hookWarning;
    parts.warning = &warning;
    parts.upgradePurchase = &upgradePurchase;
    return parts;
}

// ---- Runs ---------------------------------------------------------------------------------
// SHARE just under a panel, shown while the panel is (the panel's own controls keep their
// places); for a few seconds its caption says where the link went.
void ShareControl(Engine& engine, GameObject& canvas, GameObject& panel, Vec3 at) {
    GameObject& slot = Node(engine, panel.name + "Share", &canvas, at);
    auto& sharing = slot.AddComponent<game::RunShareButton>();
    auto& share = MakeButton(engine, "ShareButton", &slot, {}, kShareSize, "SHARE");
    share.key = engine::Key::S;
    Bind(share.onClick, sharing, &game::RunShareButton::Share);
    sharing.panel = &panel;
    sharing.button = &share.Owner();
    share.Owner().SetActive(false);
}

// The banner over a watched run, last on the canvas: drawn over all, and its keys win.
void BuildWatchedRunBanner(Engine& engine, GameObject& canvas) {
    GameObject& banner = Node(engine, "WatchedRun", &canvas, kWatchedRunPlace);
    AddImage(banner, kWatchedRunSize, "panel", kPanelColor, false);
    auto& behaviour = banner.AddComponent<game::WatchedRunBanner>();
    behaviour.title = Label(engine, "WatchedRunTitle", &banner, {-180, 34, 0}, "", {680, 56}, 40);
    behaviour.line = Label(engine, "WatchedRunLine", &banner, {-180, -34, 0}, "", {680, 56}, 36);
    auto& skip = MakeButton(engine, "WatchedRunSkip", &banner, {360, 0, 0}, {340, 132}, "SKIP");
    skip.key = engine::Key::Back;
    skip.forWatcher = true;
    Bind(skip.onClick, behaviour, &game::WatchedRunBanner::Skip);
    auto& playYourself =
        MakeButton(engine, "WatchedRunPlayYourself", &banner, {360, 0, 0}, {340, 132}, "PLAY YOURSELF");
    playYourself.key = engine::Key::Return;
    playYourself.forWatcher = true;
    Bind(playYourself.onClick, behaviour, &game::WatchedRunBanner::PlayYourself);
    behaviour.skip = &skip.Owner();
    behaviour.playYourself = &playYourself.Owner();
    playYourself.Owner().SetActive(false);
}

// ---- Overlays and panels ------------------------------------------------------------------
PanelParts BuildPanels(Engine& engine, GameObject& canvas, Game_Controllers& gc,
                       const ControlParts& controls) {
    PanelParts parts;
    auto& unpauseBtn = MakeButton(engine, "UnpauseBtn", &canvas, {0, 0, 0}, {400, 140}, "RESUME");
    unpauseBtn.key = engine::Key::Return;
    Bind(unpauseBtn.onClick, gc, &Game_Controllers::UnPauseOnTool);
    // Opens the tool pause: the field holds still while the player picks a tool.
    auto& toolPauseBtn = CornerControl(engine, "ToolPauseButton", canvas,
                                       {-kCornerControlPlace.x, kCornerControlPlace.y, 0}, "II");
    Bind(toolPauseBtn.onClick, gc, &Game_Controllers::PauseOnTool);
    toolPauseBtn.key = engine::Key::P;
    gc.playOnlyControls = {&toolPauseBtn.Owner(), controls.hookRepairBtn, controls.extinguisher};
    // The tool pause offers the sound too (a phone has no M key), shown and hidden with RESUME.
    SoundControl(engine, &unpauseBtn.Owner(), {0, -200, 0});
    unpauseBtn.Owner().SetActive(false);
    parts.unpauseBtn = &unpauseBtn.Owner();

    GameObject& startGame = Node(engine, "StartGame", &canvas, kPanelPlace);
    AddImage(startGame, kPanelSize, "panel", kPanelColor, false);
    Label(engine, "StartTitle", &startGame, {0, 165, 0}, "LEVEL", {500, 80}, 56);
    parts.levelUpText = &Label(engine, "LevelUpText", &startGame, {0, 80, 0}, "", {500, 90}, 72);
    parts.ballCounterText = &Label(engine, "BallCounterText", &startGame, {0, -5, 0}, "", {500, 80}, 52);
    auto& startButton = MakeButton(engine, "StartButton", &startGame, {0, -125, 0}, {420, 140}, "START");
    startButton.key = engine::Key::Return;
    // BallCounterDelay is the START control's handler: it runs the count-in.
    Bind(startButton.onClick, gc, &Game_Controllers::BallCounterDelay);
    parts.startGame = &startGame;

    // The count-in: READY over 3, 2, 1, then GO! as the balls are let go.
    GameObject& countIn = Node(engine, "CountIn", &canvas, kPanelPlace);
    AddImage(countIn, {420, 360}, "panel", kPanelColor, false);
    engine::Text& countCaption =
        Label(engine, "CountInCaption", &countIn, {0, 105, 0}, "READY", {380, 90}, 64);
    engine::Text& count = Label(engine, "CountInNumber", &countIn, {0, -45, 0}, "", {380, 200}, 170);
    count.color = {1.0f, 0.85f, 0.3f, 1};
    countIn.SetActive(false);
    auto& countCue = countIn.AddComponent<game::CountInCue>();
    countCue.Panel = &countIn;
    countCue.Count = &count;
    countCue.Caption = &countCaption;
    gc.CountIn = &countCue;

    GameObject& levelUp = Node(engine, "LevelUp", &canvas, kPanelPlace);
    AddImage(levelUp, kPanelSize, "panel", kPanelColor, false);
    Label(engine, "LevelCompleteTitle", &levelUp, {0, 165, 0}, "LEVEL COMPLETE", {500, 80}, 56).color = {
        1.0f, 0.85f, 0.3f, 1};
    parts.levelCompleteText = &Label(engine, "LevelCompleteText", &levelUp, {0, 78, 0}, "", {500, 90}, 72);
    parts.levelCompleteText->look.decoration = ChipDecoration("star");
    // What the level earned, and a burst over the panel as it comes up (the win sound is the
    // level loop's).
    engine::Text& earned = Label(engine, "LevelCoinsText", &levelUp, {0, -8, 0}, "", {400, 64}, 44);
    earned.color = {1.0f, 0.85f, 0.3f, 1};
    earned.look.decoration = IconBeforeDecoration("coin");
    GameObject& burst = Node(engine, "LevelBurst", nullptr, {0, 0.6f, kFieldZ});
    auto& burstEmitter = Emitter(burst, {0, 1}, 6, 360, 0, 1.4f, {2.6f, 0.4f}, {1, 0.85f, 0.3f, 1},
                                 engine::ParticleLook::Confetti);
    burstEmitter.burstOnPlay = 90;
    burstEmitter.duration = 0.1f;
    burstEmitter.gravityModifier = 0.6f;
    burstEmitter.playOnAwake = false;
    burstEmitter.realTime = true;  // the panel stops the game; the burst flies on
    // Kept on a node of its own: it counts the coins while the panel is hidden.
    auto& cheer = Node(engine, "LevelCheer", nullptr, {}).AddComponent<game::LevelCheer>();
    cheer.Panel = &levelUp;
    cheer.StartPanel = &startGame;
    cheer.CoinsText = &earned;
    cheer.Burst = &burst;
    auto& continueButton =
        MakeButton(engine, "ContinueButton", &levelUp, {0, -125, 0}, {420, 140}, "CONTINUE");
    continueButton.key = engine::Key::Return;
    Bind(continueButton.onClick, gc, &Game_Controllers::NextLevel);
    ShareControl(engine, canvas, levelUp, kLevelUpSharePlace);
    levelUp.SetActive(false);
    parts.levelUp = &levelUp;

    // The game-over controls wait off screen; the game-over steps slide them in.
    GameObject& gameOverPanel = Node(engine, "GameOverPanel", &canvas, kGameOverPlace);
    Label(engine, "GameOverText", &gameOverPanel, {0, 210, 0}, "", {500, 90}, 60);  // first child
    AddImage(gameOverPanel, kGameOverSize, "panel", kPanelColor, false);
    GameObject& retrySlot = Node(engine, "RetrySlot", &gameOverPanel, {-kGameOverSlide, 0, 0});
    GameObject& menuSlot = Node(engine, "MenuSlot", &gameOverPanel, {kGameOverSlide, 0, 0});
    auto& retry = MakeButton(engine, "RetryButton", &retrySlot, {1200, 60, 0}, {420, 140}, "RETRY");
    retry.key = engine::Key::Return;
    Bind(retry.onClick, gc, &Game_Controllers::Restart);
    auto& menuBtn = MakeButton(engine, "MenuButton", &menuSlot, {-1200, -120, 0}, {420, 140}, "MENU");
    menuBtn.key = engine::Key::Back;
    Bind(menuBtn.onClick, gc, &Game_Controllers::Menu);
    // Without energy there is no retry: the panel says why and where more comes from.
    GameObject& outOfEnergy = Node(engine, "OutOfEnergyNote", &gameOverPanel, {0, -140, 0});
    engine::Text& outOfEnergyText = AddText(
        outOfEnergy, "OUT OF ENERGY! WAIT, OR GET MORE IN THE MENU: A VIDEO OR A PACK", {500, 200}, 38);
    outOfEnergyText.color = {1, 0.85f, 0.3f, 1};
    outOfEnergy.SetActive(false);
    parts.outOfEnergyNote = &outOfEnergy;
    ShareControl(engine, canvas, gameOverPanel, kGameOverSharePlace);
    gameOverPanel.SetActive(false);
    parts.gameOverPanel = &gameOverPanel;
    parts.retry = &retry.Owner();
    parts.menuBtn = &menuBtn.Owner();
    return parts;
}

// ---- Wiring -------------------------------------------------------------------------------
// The ball and hook behaviours' scene values.
void WireBallsAndHook(const FieldParts& field, const HazardObjects& hazards, const CanvasParts& canvas,
                      const HeadsUpParts& headsUp, const ControlParts& controls, const PanelParts& panels) {
    for (GameObject* b : {field.ball, field.smallBall}) {
        auto* work = b ? b->GetComponent<game::BallWork>() : nullptr;
        if (!work) continue;
        work->ballPosition = canvas.ballSeat;
        work->Coin = canvas.coinPopup;
    }
    auto& hookHealth = canvas.hookRound->AddComponent<game::Hook_Health>();
    hookHealth.Healthbar = *headsUp.healthBarImage;
    hookHealth.hook = "hook";
    hookHealth.hookDamage = {"hook_damage1", "hook_damage2", "hook_damage3", "hook_broken"};
    hookHealth.Crack = canvas.crack;
    hookHealth.HookRepairBtn = controls.hookRepairBtn;
    hookHealth.RepairParticle = canvas.repairParticle;
    hookHealth.retry = panels.retry;
    hookHealth.Menubtn = panels.menuBtn;
    hookHealth.OutOfEnergyNote = panels.outOfEnergyNote;
    hookHealth.HomeBtn = headsUp.homeButton;
    hookHealth.specialball = hazards.specialBall;
    hookHealth.originalhook = canvas.hook;
    hookHealth.Mainslider = headsUp.sliderObject;
    hookHealth.shower = field.shower;
}

// The controller's fields.
void WireController(Game_Controllers& gc, const FieldParts& field, const HazardObjects& hazards,
                    const CanvasParts& canvas, const HeadsUpParts& headsUp, const ControlParts& controls,
                    const BannerParts& banners, const PanelParts& panels) {
    gc.BallPool = {field.ball, field.smallBall};
    gc.ball = field.ball;
    gc.SmallBall = field.smallBall;
    gc.levelup = *headsUp.levelText;
    gc.sidebar = canvas.sidebar;
    gc.pushbar = canvas.pushbar;
    gc.net = canvas.net;
    gc.coins = *headsUp.coinsText;
    gc.Gun = hazards.gun;
    gc.stone = hazards.stone;
    gc.BallSlower = canvas.ballSlower;
    gc.GameOverPanel = panels.gameOverPanel;
    gc.Hook = canvas.hook;
    gc.HookTarget = canvas.hookTarget;
    gc.HookOriginal = canvas.hookOriginal;
    gc.PushRod = canvas.pushRod;
    gc.PushTarget = canvas.pushTarget;
    gc.PushOriginal = canvas.pushOriginal;
    gc.WindR = hazards.windR;
    gc.WindL = hazards.windL;
    gc.hookBg = controls.hookBg;
    gc.UseHookBtn = controls.useHookBtn;
    gc.slider = *headsUp.slider;
    gc.LevelUp = panels.levelUp;
    gc.Warning = banners.warning;
    gc.PushBg = controls.pushBg;
    gc.HookRound = canvas.hookRound;
    gc.UpgradePurchase = banners.upgradePurchase;
    gc.FireBall = hazards.fireBall;
    gc.SawBall = hazards.sawBall;
    gc.ShowerParticle = field.shower;
    gc.ExtinguisherCoins = *controls.extinguisherCoins;
    gc.HookRepairText = *controls.hookRepairText;
    gc.HookWarning = banners.hookWarning;
    gc.HookWarningTone = {kHookWarningInk, BannerDecoration(Color::Hex(0x1a0508, 0.92f), 0.28f)};
    gc.HookRepairedTone = {Color::White(), BannerDecoration(kGoodNewsRibbon, 0)};
    gc.Particle = field.particle;
    gc.EnergyTxt = *headsUp.energyText;
    gc.BallShowTxt = *headsUp.ballShowText;
    gc.MissesLeftTxt = *headsUp.missesLeftText;
    gc.SpecialBall = hazards.specialBall;
    gc.BallCounterText = *panels.ballCounterText;
    // One number on the panel: the level loop's completion and the special ball's each set
    // their own text, and two texts there would always show one stale number.
    gc.LevelNum = *panels.levelCompleteText;
    gc.LevelUpText = *panels.levelUpText;
    gc.LevelCompleteText = *panels.levelCompleteText;
    gc.StartGame = panels.startGame;
    gc.paused = canvas.paused;
    gc.SlowMotionShade = canvas.slowMotionShade;
    gc.UnpauseBtn = panels.unpauseBtn;
    gc.RandomBg = {"bg_1", "bg_2", "bg_3", "bg_4", "bg_5"};
    gc.Bg = *canvas.bg;
}

}  // namespace

void BuildPlayScene(Engine& engine) {
    // Gravity is the physics world's and outlives scenes: a level left during a slow-motion
    // tool must not hand its weak gravity to the next visit.
    engine.Service<engine::PhysicsWorld>().SetGravity({0, kGravityY});

    Node(engine, "Main Camera", nullptr, {0, 0, -10}).AddComponent<engine::Camera>();
    auto& gc = Node(engine, "GameControllers", nullptr, {}).AddComponent<Game_Controllers>();

    FieldParts field = BuildFieldStart(engine, gc);
    const HazardObjects hazards = BuildHazardObjects(engine);
    BuildFieldEffects(engine, field);
    BuildSoundAndAds(engine);
    const CanvasParts canvas = BuildBarsAndHook(engine, gc);
    const HeadsUpParts headsUp = BuildHeadsUpRow(engine, *canvas.canvas, gc);
    const ControlParts controls = BuildControls(engine, *canvas.canvas, gc);
    const BannerParts banners = BuildBanners(engine, *canvas.canvas);
    const PanelParts panels = BuildPanels(engine, *canvas.canvas, gc, controls);

    WireBallsAndHook(field, hazards, canvas, headsUp, controls, panels);
    WireController(gc, field, hazards, canvas, headsUp, controls, banners, panels);
    AddHazardBehaviours(engine,
                        {hazards.gun, hazards.windR, hazards.windL, hazards.specialBall, canvas.ballSeat});
    BuildWatchedRunBanner(engine, *canvas.canvas);
}

}  // namespace scenes
