// The stand-in main menu: its Play button opens the play scene only with energy left.

#include "engine/services/PreferenceService.h"
#include "game/frontend/TutorialOffer.h"
#include "tests/play/PlaySceneFixture.h"

namespace playtest {
namespace {

// Opens the main menu with a given energy, presses Play and checks which scene is current
// afterwards. Zero and negative energy must stay in the menu, while a single unit is enough to
// enter play.
struct EnergyCase {
    int energy;
    const char* sceneAfterPlay;
};

class MainMenuSceneTest : public PlaySceneTest, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(MainMenuSceneTest, PlayOpensThePlaySceneOnlyWithEnergyLeft) {
    const EnergyCase c = GetParam();
    session_ = std::make_unique<scenes::GameSession>(scenes::GameSession::Options{folder_.string(), 1});
    ASSERT_TRUE(session_->Boot("MainMenu"));
    Frame();
    Save().Energy = c.energy;
    // A player who has answered the new game's tutorial offer before.
    Engine().Service<engine::PreferenceService>().Store().SetInt(
        game::tutorial_offer::kKey, static_cast<int>(game::tutorial_offer::Answer::Declined));
    Press("PlayButton");
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), c.sceneAfterPlay);
}

INSTANTIATE_TEST_SUITE_P(Energy, MainMenuSceneTest,
                         ::testing::Values(EnergyCase{0, "MainMenu"}, EnergyCase{1, "GamePlay"},
                                           EnergyCase{-1, "MainMenu"}),
                         [](const ::testing::TestParamInfo<EnergyCase>& p) {
                             // GoogleTest names take no minus sign, so -1 needs a word of its own.
                             return p.param.energy < 0 ? std::string("Negative")
                                                       : "Energy" + std::to_string(p.param.energy);
                         });

}  // namespace
}  // namespace playtest
