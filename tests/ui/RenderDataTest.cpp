#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

std::vector<std::string> DrawOrder(const World& world) {
    std::vector<std::string> names;
    for (const Renderer* r : CollectRenderers(world)) names.push_back(r->Owner().name);
    return names;
}

TEST(RenderData, RenderersAreListedBackToFront) {
    Engine engine(EngineOptions{"/tmp/hookfall-render-test", 1});
    auto add = [&engine](const char* name, float z, int order) -> Renderer& {
        GameObject& o = engine.Objects().Create(name);
        o.transform().localPosition = {0, 0, z};
        Renderer& r = o.AddComponent<SpriteRenderer>();
        r.sortingOrder = order;
        return r;
    };
    add("ball", 100, 0);
    add("background", 200, 0);
    add("hand", 100, 5);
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
    Renderer* renderer = ball.GetComponent<Renderer>();
    ASSERT_EQ(renderer, &sprite);
    renderer->material = ballTexture[1];
    EXPECT_EQ(renderer->FinalColor(), (Color{0, 1, 0, 0.5f}));

    GameObject& copy = engine.Objects().Instantiate(ball);
    EXPECT_EQ(copy.GetComponent<Renderer>()->material.name, "green");
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite, "ball");
}

}  // namespace
