#include <cctype>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// The numbers the level-complete panel shows (its title and button carry words).
void CollectNumbers(const engine::GameObject& object, std::vector<std::string>& numbers) {
    if (const auto* text = object.GetComponent<engine::Text>())
        if (!text->text.empty() && std::isdigit(static_cast<unsigned char>(text->text[0])))
            numbers.push_back(text->text);
    for (const engine::Transform* child : object.transform().Children())
        CollectNumbers(child->Owner(), numbers);
}

std::vector<std::string> NumbersOn(const engine::GameObject& panel) {
    std::vector<std::string> numbers;
    CollectNumbers(panel, numbers);
    return numbers;
}

// The special ball's level-up and the level loop's completion each write the completed level;
// whichever came last, the panel shows that one number and no stale one beside it.
TEST_F(PlaySceneTest, TheLevelCompletePanelShowsOnlyTheLevelJustCompleted) {
    Boot(1, 3, [](game::SaveData& save) { save.SpecialCount = 3; });
    game::Game_Controllers& gc = *Controller();
    engine::GameObject& panel = testsupport::Must(gc.LevelUp.Get(), "level-complete panel");
    StartLevel();
    engine::GameObject& ball = testsupport::Must(gc.ball.Get(), "ball");
    testsupport::Must(ball.GetComponent<engine::RigidBody>(), "ball's body").SetKinematic(true);
    ball.transform().SetPosition({2.2f, 3.5f, 100});
    Hold("HookButton");
    Manager().BallCounter = 1;  // half of level 1's three: the special ball joins and is caught
    for (int i = 0; i < 200 && LogCount("ide a raha ?") == 0; ++i) Frame();
    ASSERT_EQ(LogCount("ide a raha ?"), 1);
    Release("HookButton");
    RunSeconds(0.6);
    ASSERT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(NumbersOn(panel), std::vector<std::string>{"1"});

    Press("ContinueButton");
    StartLevel();
    Manager().BallCounter = Save().Level + 2;
    RunSeconds(0.6);
    ASSERT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(NumbersOn(panel), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace playtest
