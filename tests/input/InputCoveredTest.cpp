// A full-screen layer over the game (an ad) takes all input until it goes: presses, moves and
// the back key are dropped, and a release lets a held control go without clicking it.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// One 400 x 400 button sits at the canvas centre, so a pointer at world {0, 0} hits it. Separate
// counters for down, up and click let a test tell a plain release from a click.
class InputCoveredTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Objects().Create("Camera").AddComponent<Camera>();
        GameObject& canvas = CreateCanvas(engine);
        GameObject& object = engine.Objects().Create("Control", &canvas);
        object.AddComponent<Image>().size = {400, 400};
        button = &object.AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        button->onPointerDown.Add([this] { ++downs; });
        button->onPointerUp.Add([this] { ++ups; });
        input = &engine.Service<InputService>();
        engine.RunFrame(20000);
    }
    // Both events are queued before the single frame, which then handles the whole tap.
    void Tap() {
        input->PointerDownWorld(1, {0, 0});
        input->PointerUpWorld(1, {0, 0});
        engine.RunFrame(20000);
    }

    Engine engine;
    InputService* input = nullptr;
    Button* button = nullptr;
    int clicks = 0, downs = 0, ups = 0;
};

TEST_F(InputCoveredTest, PressesAndTheBackKeyAreDroppedWhileCovered) {
    input->SetCovered(true);
    Tap();
    input->BackKey();
    // The back key is handled when a frame runs, so checking without this frame would prove
    // nothing.
    engine.RunFrame(20000);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(input->WasBackPressed());
    // A count of 1 after this tap shows that the covered tap was dropped and not kept for later; a
    // kept one would make it 2.
    input->SetCovered(false);
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputCoveredTest, AControlHeldWhenTheCoverCameIsLetGoWithoutAClick) {
    input->PointerDownWorld(1, {0, 0});
    engine.RunFrame(20000);
    ASSERT_EQ(downs, 1);
    input->SetCovered(true);
    // The release is let through despite the cover, or the control and pointer 1 would stay held
    // after the finger has gone.
    input->PointerUpWorld(1, {0, 0});
    engine.RunFrame(20000);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(input->IsPointerDown(1));
}

}  // namespace
}  // namespace engine
