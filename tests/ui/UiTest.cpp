/*
 * Checks the UI layer: canvas units, which button a point hits, visiting order, sliders and fill
 * amounts, button listeners, and which tweens go on while the game is paused. The fixture owns an
 * engine with one canvas, and its helpers place images and buttons on it in canvas units. HitAt
 * turns such a point into world units and reports the hit button by name. Tests that need no
 * canvas build what they use themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiService.h"
#include "tests/support/Must.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

constexpr std::int64_t kFrame = 50000;

class UiTest : public ::testing::Test {
protected:
    // The canvas is created in the body, after the engine member has been built. The engine owns
    // the object, and canvas only points to it.
    UiTest() : engine(EngineOptions{"/tmp/hookfall-ui-test", 2}) { canvas = &CreateCanvas(engine); }

    // Without a parent the object goes directly onto the canvas. With one, the position is
    // relative to that parent.
    GameObject& AddImage(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& object = engine.Objects().Create(name, parent ? parent : canvas);
        object.transform().localPosition = {at.x, at.y, 0};
        object.AddComponent<Image>().size = size;
        return object;
    }
    // The button shares its object with an Image, whose size forms the area that can be hit.
    Button& AddButton(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        return AddImage(name, at, size, parent).AddComponent<Button>();
    }
    std::string HitAt(Vec2 canvasPoint) {
        UiHit hit = engine.Service<UiService>().HitTest(canvasPoint * Canvas::kUnitScale);
        // Names the owner of the button that receives the hit, which can be a parent of the image
        // under the point. An empty string stands for no hit.
        return hit ? hit.button->Owner().name : "";
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(UiTest, TheCanvasCountsInReferenceScreenUnits) {
    EXPECT_FLOAT_EQ(canvas->transform().localScale.x, 10.0f / 1920.0f);
    GameObject& right = AddImage("right", {505, 0}, {10, 10});
    GameObject& top = AddImage("top", {0, 960}, {10, 10});
    // 505 * 10 / 1920 is about 2.63, and 960, half the reference height, comes to exactly 5, the
    // upper edge of a field 10 units high.
    EXPECT_NEAR(right.transform().Position().x, 2.63f, 1e-3);
    EXPECT_NEAR(top.transform().Position().y, 5.0f, 1e-5);
}

TEST_F(UiTest, TheLaterSiblingIsOnTop) {
    // The first covers x from -100 to 100 and the second from 0 to 200. At 50 they overlap and the
    // later one wins, at -50 there is only the first, and 400 is outside both.
    AddButton("first", {0, 0}, {200, 200});
    AddButton("second", {100, 0}, {200, 200});
    EXPECT_EQ(HitAt({50, 0}), "second");
    EXPECT_EQ(HitAt({-50, 0}), "first");
    EXPECT_EQ(HitAt({400, 0}), "");
}

TEST_F(UiTest, AChildIsAboveItsParentAndPassesHitsToItsButton) {
    Button& panel = AddButton("panel", {0, 0}, {800, 800});
    AddButton("retry", {100, 0}, {100, 100}, &panel.Owner());
    // The icon's image takes the hit at -100, and the search then goes up the parents until it
    // finds the panel's button.
    AddImage("icon", {-100, 0}, {100, 100}, &panel.Owner());  // no button of its own
    EXPECT_EQ(HitAt({100, 0}), "retry");
    EXPECT_EQ(HitAt({-100, 0}), "panel");
}

TEST_F(UiTest, AHigherCanvasSortingOrderIsOnTopWhateverTheCreationOrder) {
    GameObject& dialogCanvas = CreateCanvas(engine, "Dialog");
    // This canvas is created last, so by creation order it would be on top. Order -1 must put it
    // behind the fixture's canvas, and 1 must bring it in front again.
    testsupport::MustHave<Canvas>(dialogCanvas, "dialogCanvas's Canvas").sortingOrder = -1;
    AddButton("behind", {0, 0}, {200, 200}, &dialogCanvas);
    AddButton("front", {0, 0}, {200, 200});
    EXPECT_EQ(HitAt({0, 0}), "front");
    testsupport::MustHave<Canvas>(dialogCanvas, "dialogCanvas's Canvas").sortingOrder = 1;
    EXPECT_EQ(HitAt({0, 0}), "behind");
}

TEST_F(UiTest, HiddenDisabledAndCollapsedElementsAreNotHit) {
    // Lies below the four that follow. Each of them covers the point but is ruled out for a
    // different reason, so the hit must pass through all of them.
    Button& under = AddButton("under", {0, 0}, {400, 400});
    AddButton("hidden", {0, 0}, {200, 200}).Owner().SetActive(false);
    testsupport::MustHave<Image>(AddButton("graphicOff", {0, 0}, {200, 200}).Owner(), "graphicOff's Image")
        .enabled = false;
    testsupport::MustHave<Image>(AddButton("noRaycast", {0, 0}, {200, 200}).Owner(), "noRaycast's Image")
        .raycastTarget = false;
    // A scale of 0 cannot be inverted, so such an element has to count as having no area.
    AddButton("collapsed", {0, 0}, {200, 200}).Owner().transform().localScale = {0, 1,
                                                                                 1};  // a highlight at x 0
    EXPECT_EQ(HitAt({0, 0}), "under");
    under.Owner().SetActive(false);
    EXPECT_EQ(HitAt({0, 0}), "");
}

TEST_F(UiTest, HitsFollowScaleAndRotation) {
    GameObject& bar = AddButton("bar", {0, 0}, {400, 100}).Owner();
    EXPECT_EQ(HitAt({190, 0}), "bar");
    // The bar reaches 200 along its length and 50 across. Turned by 90 degrees its length points
    // along y, so 190 is now outside on x and inside on y.
    bar.transform().localEulerAngles = {0, 0, 90};
    EXPECT_EQ(HitAt({190, 0}), "");
    EXPECT_EQ(HitAt({0, 190}), "bar");
    // The scale applies to the bar's own x, its length, which now runs along y. It reaches 100
    // there, so 190 misses and 90 hits.
    bar.transform().localScale = {0.5f, 1, 1};
    EXPECT_EQ(HitAt({0, 190}), "");
    EXPECT_EQ(HitAt({0, 90}), "bar");
}

TEST_F(UiTest, ElementsAreVisitedBackToFront) {
    GameObject& panel = AddImage("panel", {0, 0}, {100, 100});
    AddImage("a", {0, 0}, {10, 10}, &panel);
    AddImage("b", {0, 0}, {10, 10}, &panel);
    AddImage("after", {0, 0}, {10, 10});
    AddImage("gone", {0, 0}, {10, 10}).SetActive(false);
    std::vector<std::string> order;
    engine.Service<UiService>().ForEachElement([&order](UiElement& e) { order.push_back(e.Owner().name); });
    // A parent comes before its children, and its whole subtree before the next sibling, so
    // painting in this order puts children over their parent. The inactive element is left out.
    EXPECT_EQ(order, (std::vector<std::string>{"panel", "a", "b", "after"}));
}

struct SliderCase {
    const char* name;
    float min, max, set, value, normalized;
};

class SliderTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderTest, ValueStaysInRangeAndFillsProportionally) {
    Engine engine(EngineOptions{"/tmp/hookfall-ui-test", 2});
    Slider& slider = engine.Objects().Create("slider").AddComponent<Slider>();
    // The range is set before the value, because SetValue fits the value into the range that holds
    // at that moment.
    slider.minValue = GetParam().min;
    slider.maxValue = GetParam().max;
    slider.SetValue(GetParam().set);
    EXPECT_FLOAT_EQ(slider.Value(), GetParam().value);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), GetParam().normalized);
}

// Halfway from 10 to 20, the value 15 gives (15 - 10) / (20 - 10) = 0.5. The empty range from 5 to
// 5 has no width to divide by, so it reports 0 while the value is held at 5.
INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         ::testing::Values(SliderCase{"LevelStart", 0, 1, 0, 0, 0},
                                           SliderCase{"TwoThirds", 0, 1, 2.0f / 3, 2.0f / 3, 2.0f / 3},
                                           SliderCase{"Completion", 0, 1, 1, 1, 1},
                                           SliderCase{"PastTheEnd", 0, 1, 1.5f, 1, 1},
                                           SliderCase{"BeforeTheStart", 0, 1, -1, 0, 0},
                                           SliderCase{"MidRangeAwayFromZero", 10, 20, 15, 15, 0.5f},
                                           SliderCase{"EmptyRange", 5, 5, 7, 5, 0}),
                         testsupport::ByName{});

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    Engine engine(EngineOptions{"/tmp/hookfall-ui-test", 2});
    Image& bar = engine.Objects().Create("Healthbar").AddComponent<Image>();
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1);
    bar.SetFillAmount(0.1f);
    // 0.1 - 0.18 would be -0.08, so the bar must stop at empty.
    bar.SetFillAmount(bar.FillAmount() - 0.18f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0);
    bar.SetFillAmount(1.4f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1);
}

TEST_F(UiTest, UiSlidesRunInRealTimeWhileFieldObjectsWaitForTheGame) {
    GameObject& panel = AddImage("panel", {0, 0}, {100, 100});
    GameObject& label = engine.Objects().Create("label", &panel);  // inside UI: follows its panel
    GameObject& net = AddImage("net", {0, 0}, {100, 100});
    // An image on an object with a collider counts as part of the field, so its tween waits for
    // game time.
    net.AddComponent<BoxCollider>(Vec2{100, 10});
    GameObject& banner = AddImage("banner", {0, 0}, {100, 100});
    testsupport::MustHave<Image>(banner, "banner's Image").realTimeTweens = false;
    GameObject& rod = engine.Objects().Create("rod", canvas);  // no UI element up to the root

    engine.Time().timeScale = 0;  // the game is paused
    TweenService& tweens = engine.Service<TweenService>();
    TweenOptions local;
    local.axes = TweenAxis::Y;
    for (GameObject* o : {&panel, &label, &net, &banner, &rod}) tweens.MoveTo(*o, {0, -686, 0}, 0.5f, local);
    // Twelve frames are 0.6 s of real time, enough for the 0.5 s slides that ignore the pause.
    for (int i = 0; i < 12; ++i) engine.RunFrame(kFrame);

    EXPECT_FLOAT_EQ(panel.transform().localPosition.y, -686);
    EXPECT_FLOAT_EQ(label.transform().localPosition.y, -686);
    EXPECT_FLOAT_EQ(net.transform().localPosition.y, 0);
    EXPECT_FLOAT_EQ(banner.transform().localPosition.y, 0);
    EXPECT_FLOAT_EQ(rod.transform().localPosition.y, 0);
}

TEST(UiEvent, ListenersRunInOrderAndMayRemoveThemselves) {
    UiEvent event;
    std::vector<int> calls;
    // Declared before the listener that captures it by reference. The id is assigned when Add
    // returns and read only later, when the event fires.
    ListenerId first = 0;
    first = event.Add([&] {
        calls.push_back(1);
        event.Remove(first);
    });
    event.Add([&] { calls.push_back(2); });
    // A null listener is not stored and gets the id 0, so the count at the end does not include
    // it.
    EXPECT_EQ(event.Add(nullptr), 0u);
    event.Invoke();
    event.Invoke();
    // The first listener removes itself during the first round, and the second must still be
    // called in that same round. The second round then calls only the second listener.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(UiTest, ACopiedButtonKeepsItsListeners) {
    int clicks = 0;
    Button& original = AddButton("retry", {0, 0}, {100, 100});
    original.onClick.Add([&clicks] { ++clicks; });
    GameObject& copy = engine.Objects().Instantiate(original.Owner(), canvas);
    // Invoked directly on the copy, without pointer input. The copied listener still refers to the
    // same clicks variable as the original's.
    testsupport::MustHave<Button>(copy, "copy's Button").onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
