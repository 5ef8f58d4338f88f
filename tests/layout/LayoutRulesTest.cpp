// The layout rules on small hand-made screens: each fault is found and named, and what a panel
// hides or a veil puts behind is judged as the player sees it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/layout/LayoutRules.h"
#include "tests/support/Must.h"

namespace layouttest {
namespace {

// Canvas units: 1080 x 1920 over the 720 x 1280 view, so 1.5 units a pixel; (0, 0) is the centre.
class Screen {
public:
    // The canvas has to exist before a builder runs, because Text and Image attach to it whenever
    // no parent is given.
    Screen() : canvas_(nullptr) {
        engine::GameObject& camera = engine_.Objects().Create("Main Camera");
        camera.transform().localPosition = {0, 0, -10};
        camera.AddComponent<engine::Camera>();
        canvas_ = &engine::CreateCanvas(engine_);
    }
    // The position is local to the parent, or to the canvas when none is given. The box stays 600
    // x 80 whatever the words need, so a long text can run past it. The default 48 units come to
    // 32 pixels.
    engine::GameObject& Text(const std::string& name, engine::Vec3 at, const std::string& words, float fontSize = 48,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine_.Objects().Create(name, parent ? parent : canvas_);
        o.transform().localPosition = at;
        auto& text = o.AddComponent<engine::Text>();
        text.text = words;
        text.fontSize = fontSize;
        text.size = {600, 80};
        text.color = {1, 1, 1, 1};
        return o;
    }
    // Builds an opaque plate with a Button on it and returns the plate, not the label. A caption
    // becomes a child named after the control plus "Label", the name a finding on the caption
    // carries.
    engine::GameObject& Control(const std::string& name, engine::Vec3 at, engine::Vec2 size, const std::string& caption) {
        engine::GameObject& o = Image(name, at, size, 1);
        o.AddComponent<engine::Button>();
        // The label's box is made as large as the plate, so a text-on-plate finding on a caption
        // comes from the words themselves. An empty caption creates no label, which keeps text
        // rules out of a case about the plate alone.
        if (!caption.empty())
            testsupport::MustHave<engine::Text>(Text(name + "Label", {0, 0, 0}, caption, 40, &o), "label").size = size;
        return o;
    }
    engine::GameObject& Image(const std::string& name, engine::Vec3 at, engine::Vec2 size, float alpha,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& o = engine_.Objects().Create(name, parent ? parent : canvas_);
        o.transform().localPosition = at;
        auto& image = o.AddComponent<engine::Image>();
        image.size = size;
        image.sprite = "panel";
        image.color = {0, 0, 0, alpha};
        return o;
    }
    // A field ball in world units.
    void Ball(engine::Vec3 at, float size) {
        // Created without the canvas as parent, so position and size are not in canvas units like
        // everything else here.
        engine::GameObject& o = engine_.Objects().Create("Ball");
        o.transform().localPosition = at;
        auto& renderer = o.AddComponent<engine::Renderer>();
        renderer.shape = engine::RenderShape::Circle;
        renderer.size = {size, size};
        o.AddComponent<engine::RigidBody>();
    }
    // Both checks judge the same snapshot of the screen. Notice findings are appended after the
    // general ones, so a case expecting one finding also proves that the other check stayed
    // silent.
    std::vector<Finding> Check(const std::vector<NoticeRule>& notices = {}) {
        std::vector<Seen> seen = SeeScreen(engine_);
        std::vector<Finding> findings = CheckScreen(seen);
        for (Finding& f : CheckNotices(seen, notices)) findings.push_back(std::move(f));
        return findings;
    }

private:
    // Declared before canvas_, so it is ready when the constructor body creates objects through
    // it; canvas_ only points at one of them.
    engine::Engine engine_{engine::EngineOptions{"/tmp/hookfall-layout-rules", 1}};
    engine::GameObject* canvas_;
};

// One table row: a builder run on a fresh Screen and the outcome it must give. With an empty rule,
// first and second are not compared. An empty second means the finding concerns one object only.
struct Case {
    const char* name;
    std::function<void(Screen&)> build;
    std::vector<NoticeRule> notices;
    std::string rule;  // the one finding expected ("" for none)
    std::string first, second;
};

// Each faulty layout must break exactly one rule, since the test rejects extra findings. When
// changing positions or sizes, check that no other rule starts to fire.
const Case kCases[] = {
    {"CleanScreen",
     [](Screen& s) {
         s.Text("Title", {0, 600, 0}, "TITLE");
         s.Control("Play", {0, 0, 0}, {400, 160}, "PLAY");
     },
     {},
     "",
     "",
     ""},
    {"SmallControl",
     [](Screen& s) {
         // 120 units are 80 pixels a side, which is too small.
         s.Control("Tiny", {0, 0, 0}, {120, 120}, "GO");
     },
     {},
     "control-size",
     "Tiny",
     ""},
    {"ControlPartlyOutside",
     [](Screen& s) {
         // Spans x from 350 to 650 while the view ends at 540, so 110 units stick out.
         s.Control("Edge", {500, 0, 0}, {300, 160}, "EDGE");
     },
     {},
     "control-in-view",
     "Edge",
     ""},
    {"ControlParkedOutsideIsNotSeen",
     [](Screen& s) {
         // Its left edge is at 1150, wholly past the view's 540. It is smaller than the control
         // that fails for size above, yet nothing is reported.
         s.Control("Parked", {1200, 0, 0}, {100, 100}, "P");
     },
     {},
     "",
     "",
     ""},
    {"SmallText",
     [](Screen& s) {
         // 30 units are 20 pixels; the 40-unit captions of the other cases pass.
         s.Text("Fine", {0, 0, 0}, "5%", 30);
     },
     {},
     "text-size",
     "Fine",
     ""},
    {"TextsOverlap",
     [](Screen& s) {
         // The boxes cover y -40 to 40 and -10 to 70, so they share 50 units.
         s.Text("Upper", {0, 0, 0}, "FIRST LINE");
         s.Text("Lower", {0, 30, 0}, "SECOND LINE");
     },
     {},
     "text-over-text",
     "Upper",
     "Lower"},
    {"TextOverAnotherControl",
     [](Screen& s) {
         // No caption here, or the note could also collide with the label and add a second
         // finding.
         s.Control("Play", {0, 0, 0}, {400, 160}, "");
         s.Text("Note", {0, 60, 0}, "A NOTE");
     },
     {},
     "text-over-control",
     "Note",
     "Play"},
    {"TwoControlsOneLabel",
     [](Screen& s) {
         // The plates are apart on both axes, leaving the repeated caption as the only fault.
         s.Control("Left", {-250, 0, 0}, {400, 160}, "USE HOOK");
         s.Control("Right", {250, -400, 0}, {400, 160}, "USE HOOK");
     },
     {},
     "one-control-per-label",
     "Left",
     "Right"},
    {"NetUnderAControl",
     [](Screen& s) {
         s.Image("Net", {0, -600, 0}, {900, 50}, 1);
         s.Control("Push", {-300, -600, 0}, {300, 170}, "PUSH");
     },
     {},
     "net-covered",
     "Net",
     "Push"},
    {"BallInTheNetUnderAControl",
     [](Screen& s) {
         s.Image("Net", {0, -600, 0}, {900, 50}, 1);
         // The control's bottom edge is at -575, exactly the net's top, so it covers the ball
         // without covering the net.
         s.Control("Hook", {300, -500, 0}, {300, 150}, "HOOK");
         s.Ball({1.72f, -2.75f, 100}, 0.47f);  // resting on the net's top, under HOOK
     },
     {},
     "net-ball-covered",
     "Ball",
     "Hook"},
    {"CaptionRunsPastItsControl",
     [](Screen& s) {
         s.Control("Tool", {0, 0, 0}, {300, 160}, "EXTINGUISHERS");
     },
     {},
     "text-on-plate",
     "ToolLabel",
     "Tool"},
    {"TextRunsPastThePanelItRidesOn",
     [](Screen& s) {
         // The card is created while the arguments are evaluated, so it exists before the text
         // that becomes its child.
         s.Text("Line", {0, 0, 0}, "A LONG LINE ON A SMALL CARD", 48,
                &s.Image("Card", {0, 0, 0}, {400, 100}, 1));
     },
     {},
     "text-on-plate",
     "Line",
     "Card"},
    {"OverlapHiddenByAnOpaquePanel",
     [](Screen& s) {
         // The same overlap as in TextsOverlap, but the later panel spans y -500 to 500 and hides
         // both texts.
         s.Text("Upper", {0, 0, 0}, "FIRST LINE");
         s.Text("Lower", {0, 30, 0}, "SECOND LINE");
         s.Image("Panel", {0, 0, 0}, {1080, 1000}, 1);
     },
     {},
     "",
     "",
     ""},
    {"TextSeenThroughADimVeil",
     [](Screen& s) {
         s.Text("Name", {0, 0, 0}, "HOOK NAME");
         // Control makes opaque plates, so the alpha is lowered afterwards. At twice the canvas
         // each way, the veil covers the whole view.
         testsupport::MustHave<engine::Image>(s.Control("Veil", {0, 0, 0}, {2160, 3840}, ""), "veil").color.a = 0.6f;
         s.Text("Loading", {0, 10, 0}, "LOADING...");
     },
     {},
     "text-over-text",
     "Name",
     "Loading"},
    {"TextUnderAnOpaqueVeilIsOutOfSight",
     [](Screen& s) {
         s.Text("Name", {0, 0, 0}, "HOOK NAME");
         s.Control("Veil", {0, 0, 0}, {2160, 3840}, "");
         s.Text("Loading", {0, 10, 0}, "LOADING...");
     },
     {},
     "",
     "",
     ""},
    {"ControlBehindAVeilIsNotJudged",
     [](Screen& s) {
         // Too small by the size rule, but the veil is itself a button lying over it, so no
         // finding is due.
         s.Control("Tiny", {0, 0, 0}, {120, 120}, "");
         testsupport::MustHave<engine::Image>(s.Control("Veil", {0, 0, 0}, {2160, 3840}, ""), "veil").color.a = 0.6f;
     },
     {},
     "",
     "",
     ""},
    {"NoticeOverItsValue",
     [](Screen& s) {
         // This box starts at y 110 and the notice reaches up to 125, so they share 15 units.
         s.Text("Energy", {0, 150, 0}, "0/5");
         engine::GameObject& notice = s.Image("Notice", {0, 0, 0}, {900, 250}, 1);
         s.Text("NoticeText", {0, 0, 0}, "OUT OF ENERGY", 48, &notice);
     },
     {{"Notice", {"Energy"}}},
     "notice-over-value",
     "Notice",
     "Energy"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// otherwise failures would print the raw bytes of the row.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LayoutRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutRulesTest, FindsEachFaultAndNamesBothObjects) {
    const Case& c = GetParam();
    Screen screen;
    c.build(screen);
    const std::vector<Finding> findings = screen.Check(c.notices);
    std::string all;
    for (const Finding& f : findings) all += f.rule + ": " + f.message + "\n";
    if (c.rule.empty()) {
        EXPECT_TRUE(findings.empty()) << all;
        return;
    }
    // An assertion rather than an expectation, because the lines below index findings[0].
    ASSERT_EQ(findings.size(), 1u) << all;
    EXPECT_EQ(findings[0].rule, c.rule) << all;
    EXPECT_EQ(findings[0].first, c.first) << all;
    EXPECT_EQ(findings[0].second, c.second) << all;
    // The message carries the rectangles, "[l, t, r, b]", of each object named.
    EXPECT_EQ(std::count(findings[0].message.begin(), findings[0].message.end(), '['), c.second.empty() ? 1 : 2)
        << all;
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Faults, LayoutRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The contrast rule on measured samples: white on the old button blue fails, white on the
// panel's navy holds, and a text behind a dimming veil is not judged.
TEST(LayoutContrastRuleTest, FindsTextsUnderTheirContrastOnlyWhereThePlayerReadsThem) {
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(1, 1, 1), RelativeLuminance(0, 0, 0)), 21.0f, 0.01f);
    // The blue's luminance is about 0.222, so the ratio is 1.05 / 0.272, roughly 3.86.
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(1, 1, 1), RelativeLuminance(0x48 / 255.0f, 0x82 / 255.0f, 0xd7 / 255.0f)),
                3.9f, 0.05f);

    engine::Engine engine{engine::EngineOptions{"/tmp/hookfall-layout-contrast", 1}};
    engine.Objects().Create("Main Camera").AddComponent<engine::Camera>();
    engine::GameObject& canvas = engine::CreateCanvas(engine);
    auto text = [&](const std::string& name, engine::Vec3 at) -> engine::GameObject& {
        engine::GameObject& o = engine.Objects().Create(name, &canvas);
        o.transform().localPosition = at;
        auto& t = o.AddComponent<engine::Text>();
        t.text = name;
        t.fontSize = 48;
        t.size = {600, 80};
        return o;
    };
    engine::GameObject& pale = text("PALE", {0, 300, 0});
    engine::GameObject& clear = text("CLEAR", {0, 0, 0});
    // The sample keeps the object's address, so the object must outlive it. Ink is white
    // throughout; only the plate differs.
    auto sample = [](const engine::GameObject& o, float plateR, float plateG, float plateB) {
        InkOnPlate s;
        s.object = &o;
        s.ink[0] = s.ink[1] = s.ink[2] = 1;
        s.plate[0] = plateR;
        s.plate[1] = plateG;
        s.plate[2] = plateB;
        return s;
    };
    // White on the second plate gives about 18.6:1, far above the first.
    const std::vector<InkOnPlate> samples = {sample(pale, 0x48 / 255.0f, 0x82 / 255.0f, 0xd7 / 255.0f),
                                             sample(clear, 0.05f, 0.07f, 0.15f)};
    std::vector<Finding> findings = CheckContrast(SeeScreen(engine), samples);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].rule, "text-contrast");
    EXPECT_EQ(findings[0].first, "PALE");
    EXPECT_NE(findings[0].message.find("3.9:1"), std::string::npos) << findings[0].message;

    // Behind a dimming veil the text is seen through it, not read as a control's: not judged.
    engine::GameObject& veil = engine.Objects().Create("Veil", &canvas);
    auto& dim = veil.AddComponent<engine::Image>();
    dim.size = {2160, 3840};
    dim.color = {0, 0, 0, 0.6f};
    veil.AddComponent<engine::Button>();
    // The screen is read again to include the veil. The samples are unchanged, so the veil alone
    // accounts for the empty result.
    EXPECT_TRUE(CheckContrast(SeeScreen(engine), samples).empty());
}

}  // namespace
}  // namespace layouttest
