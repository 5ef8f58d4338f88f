/*
 * Checks the data a renderer draws from: the back-to-front order of renderers, the final colour
 * made from sprite and material, and whether looks survive when an object is copied. The tests set
 * component fields directly and read them back from the object or its copy, without running a
 * frame. The copies go through Instantiate, so they depend on each component carrying its own
 * fields over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/Must.h"

using namespace engine;

namespace {

// Turns the collected renderers into their owners' names, so that a wrong order is readable in the
// failure message.
std::vector<std::string> DrawOrder(const World& world) {
    std::vector<std::string> names;
    for (const Renderer* r : CollectRenderers(world)) names.push_back(r->Owner().name);
    return names;
}

TEST(RenderData, RenderersAreListedBackToFront) {
    Engine engine(EngineOptions{"/tmp/hookfall-render-test", 1});
    // Returns the component as its base type, so a caller can change the renderer or its owner in
    // the same statement.
    auto add = [&engine](const char* name, float z, int order) -> Renderer& {
        GameObject& o = engine.Objects().Create(name);
        o.transform().localPosition = {0, 0, z};
        Renderer& r = o.AddComponent<SpriteRenderer>();
        r.sortingOrder = order;
        return r;
    };
    add("ball", 100, 0);
    add("background", 200, 0);
    // Shares its z with the ball and lies behind the stone, yet must come last, because
    // sortingOrder is compared before depth. Within equal order a larger z is further back: 200,
    // 100, 50.
    add("hand", 100, 5);
    // The next two cover both ways to be left out: an inactive owner, and a disabled renderer on
    // an active owner.
    add("hidden", 0, 0).Owner().SetActive(false);
    add("off", 0, 0).enabled = false;
    add("stone", 50, 0);
    EXPECT_EQ(DrawOrder(engine.Objects()), (std::vector<std::string>{"background", "ball", "stone", "hand"}));
}

TEST(RenderData, AMissedBallTakesTheNextMaterialAndACopyKeepsIt) {
    Engine engine(EngineOptions{"/tmp/hookfall-render-test", 1});
    const std::vector<Material> ballTexture = {{"red", {1, 0, 0, 1}}, {"green", {0, 1, 0, 1}}};
    GameObject& ball = engine.Objects().Create("ball");
    auto& sprite = ball.AddComponent<SpriteRenderer>();
    sprite.sprite = "ball";
    sprite.shape = RenderShape::Circle;
    sprite.color = {1, 1, 1, 0.5f};
    // Looking up the base type must find the derived SpriteRenderer, since the material is set
    // below through a plain Renderer pointer.
    Renderer* renderer = ball.GetComponent<Renderer>();
    ASSERT_EQ(renderer, &sprite);
    renderer->material = ballTexture[1];
    // The colours multiply per channel: (1, 1, 1, 0.5) times green (0, 1, 0, 1) gives (0, 1, 0,
    // 0.5), so the sprite's transparency stays when the material changes.
    EXPECT_EQ(renderer->FinalColor(), (Color{0, 1, 0, 0.5f}));

    GameObject& copy = engine.Objects().Instantiate(ball);
    EXPECT_EQ(testsupport::MustHave<Renderer>(copy, "copy's Renderer").material.name, "green");
    EXPECT_EQ(testsupport::MustHave<SpriteRenderer>(copy, "copy's SpriteRenderer").sprite, "ball");
}

TEST(RenderData, LooksSurviveCopying) {
    // The hazard waves copy their templates: a copy must look and answer keys as its template.
    Engine engine(EngineOptions{"/tmp/hookfall-render-test", 1});
    GameObject& fire = engine.Objects().Create("fire");
    auto& renderer = fire.AddComponent<Renderer>();
    renderer.sprite = "fireball";
    renderer.look.shading = LookShading::AlphaOnly;
    renderer.look.upright = true;
    renderer.look.minAlpha = 0.5f;
    // Five entries of different kinds make the copy of this list carry names, numbers and a
    // colour, and not just a count.
    renderer.look.animations = {LookAnimation::VelocityTrail("flame", {1.05f, 1.75f}, 0.55f, 31, 0.06f),
                                LookAnimation::AlternateFrame("flamealt", 12), LookAnimation::Spin(90),
                                LookAnimation::Pulse(6, 0.05f),
                                LookAnimation::Halo("glow", 1.8f, {1, 0.8f, 0.3f, 0.3f}, 4, 0.25f)};
    auto& emitter = fire.AddComponent<ParticleEmitter>();
    emitter.look = ParticleLook::Spark;

    GameObject& canvas = CreateCanvas(engine);
    GameObject& label = engine.Objects().Create("label", &canvas);
    auto& text = label.AddComponent<Text>();
    // Values are set on the label before it is copied, since the comparison below is made against
    // the template itself and untouched defaults would match even if nothing was copied.
    text.look.decoration.style = DecorationStyle::Banner;
    text.look.decoration.icon = "coin";
    text.look.decoration.color = {0.1f, 0.2f, 0.3f, 0.9f};
    text.look.decoration.inkShare = 0.25f;
    auto& button = label.AddComponent<Button>();
    button.key = Key::Return;

    GameObject& fireCopy = engine.Objects().Instantiate(fire);
    EXPECT_EQ(testsupport::MustHave<Renderer>(fireCopy, "fireCopy's Renderer").sprite, "fireball");
    EXPECT_EQ(testsupport::MustHave<Renderer>(fireCopy, "fireCopy's Renderer").look, renderer.look);
    EXPECT_EQ(testsupport::MustHave<ParticleEmitter>(fireCopy, "fireCopy's ParticleEmitter").look,
              ParticleLook::Spark);
    // The copy goes under the same canvas as its template.
    GameObject& labelCopy = engine.Objects().Instantiate(label, &canvas);
    EXPECT_EQ(testsupport::MustHave<Text>(labelCopy, "labelCopy's Text").look, text.look);
    EXPECT_EQ(testsupport::MustHave<Text>(labelCopy, "labelCopy's Text").look.clock,
              LookClock::Real);  // UI follows real time
    EXPECT_EQ(testsupport::MustHave<Button>(labelCopy, "labelCopy's Button").key, Key::Return);
    // The clock was set in neither look, so these two checks cover the defaults: real time for
    // Text, game time for a plain Renderer.
    EXPECT_EQ(renderer.look.clock, LookClock::Game);  // field objects, game time
}

}  // namespace
