// The tutorial offered on a new game's first PLAY: when it comes, its two answers and where
// each leads, that the answer is a preference (the save record keeps its members) and that
// the offer does not come back.

#include <string>

#include "game/frontend/TutorialOffer.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/support/ReadFile.h"

namespace frontendtest {
namespace {

using game::tutorial_offer::Answer;

// Drives the main menu through its controls and keys and checks three outcomes of a first PLAY:
// which dialogue or scene shows, which answer is stored, and whether the save file changed. Two
// parameterized suites cover when the offer appears and where each button leads, and the plain
// tests cover the keys and a game without energy. Saves and preferences that a case needs are
// written before the boot, so that the menu starts from them. The stored answer is read straight
// from the preferences, independently of what the screen shows.
class TutorialOfferTest : public FrontEndTest {
protected:
    // The fallback of -1 is how the tests recognise that no answer has been written yet.
    int Stored() { return Prefs().GetInt(game::tutorial_offer::kKey, -1); }
    std::string SaveText() { return testsupport::ReadFile(folder_ / game::SaveLoad::kFileName); }
};

struct WhenCase {
    const char* name;
    int level;
    Answer stored;
    // Decides all three expectations: dialogue shown, scene reached and number of log lines.
    bool offered;
};

class TutorialOfferWhenTest : public TutorialOfferTest, public ::testing::WithParamInterface<WhenCase> {};

TEST_P(TutorialOfferWhenTest, OnlyANewGameWhoseTutorialWasNeitherAnsweredNorPlayedIsAsked) {
    const WhenCase c = GetParam();
    WriteSave([&](game::SaveData& save) { save.Level = c.level; });
    // None leaves the key unwritten instead of storing a value, so those cases run with no earlier
    // answer at all.
    if (c.stored != Answer::None) Prefs().SetInt(game::tutorial_offer::kKey, static_cast<int>(c.stored));
    Boot("MainMenu");
    Tap("PlayButton");
    Frame();
    EXPECT_EQ(IsShown("TutorialOfferDialogue"), c.offered);
    // With level 2 and no answer, for example, offered is false, so the same tap must already have
    // led to GamePlay.
    EXPECT_EQ(Engine().Scenes().CurrentName(), c.offered ? "MainMenu" : "GamePlay");
    EXPECT_EQ(LogCount("Tutorial offered"), c.offered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Games, TutorialOfferWhenTest,
                         ::testing::Values(WhenCase{"NewGame", 1, Answer::None, true},
                                           WhenCase{"ALevelCompleted", 2, Answer::None, false},
                                           WhenCase{"OfferTakenBefore", 1, Answer::Taken, false},
                                           WhenCase{"OfferDeclinedBefore", 1, Answer::Declined, false},
                                           WhenCase{"TutorialFinishedBefore", 1, Answer::Finished, false},
                                           WhenCase{"TutorialSkippedBefore", 1, Answer::Skipped, false}),
                         [](const ::testing::TestParamInfo<WhenCase>& param) {
                             // GoogleTest appends this to the test's name, so each must be unique
                             // within the suite and free of spaces and punctuation.
                             return std::string(param.param.name);
                         });

struct AnswerCase {
    const char* name;
    const char* control;
    const char* scene;
    Answer stored;
};

class TutorialOfferAnswerTest : public TutorialOfferTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TutorialOfferAnswerTest, EachAnswerLeadsOnAndIsKeptInThePreferencesNotTheSave) {
    const AnswerCase c = GetParam();
    Boot("MainMenu");
    // Read after the boot, so anything written while starting up is part of the baseline and only
    // the answer can make a difference.
    const std::string saveBefore = SaveText();
    Tap("PlayButton");
    ASSERT_TRUE(IsShown("TutorialOfferDialogue"));
    // The dialogue says what the tutorial shows.
    EXPECT_NE(TextOf("TutorialOfferText").find("TUTORIAL SHOWS"), std::string::npos);
    Tap(c.control);
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), c.scene);
    EXPECT_EQ(Stored(), static_cast<int>(c.stored));
    EXPECT_EQ(SaveText(), saveBefore);
    EXPECT_TRUE(std::filesystem::exists(folder_ / engine::Preferences::kFileName));

    // A later launch, back in the menu: PLAY plays at once.
    Launch();
    Boot("MainMenu");
    EXPECT_EQ(Stored(), static_cast<int>(c.stored));
    Tap("PlayButton");
    Frame();
    // Holds for the Taken case too: its first PLAY led to Tutorial, this one goes to the level.
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TutorialOfferAnswerTest,
    ::testing::Values(AnswerCase{"Tutorial", "TutorialOfferTakeButton", "Tutorial", Answer::Taken},
                      AnswerCase{"Play", "TutorialOfferPlayButton", "GamePlay", Answer::Declined}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

TEST_F(TutorialOfferTest, KeysAnswerItAndTheBackKeyPutsItOffUntilTheNextPlay) {
    Boot("MainMenu");
    Input().PressKey(engine::Key::Return, 1);
    Frame();
    ASSERT_TRUE(IsShown("TutorialOfferDialogue"));
    // The back key closes it unanswered: no quit question, and PLAY asks again.
    Input().BackKey();
    Frame();
    EXPECT_FALSE(IsShown("TutorialOfferDialogue"));
    EXPECT_FALSE(IsShown("ExitDialogue"));
    // Closing with the back key must not count as Declined, or the next PLAY would skip the offer.
    EXPECT_EQ(Stored(), -1);
    Tap("PlayButton");
    ASSERT_TRUE(IsShown("TutorialOfferDialogue"));
    // The menu's keys behind it do nothing; its own P plays.
    Input().PressKey(engine::Key::S, 1);
    Frame();
    EXPECT_EQ(Engine().Scenes().CurrentName(), "MainMenu");
    Input().PressKey(engine::Key::P, 1);
    Frame(2);
    EXPECT_EQ(Engine().Scenes().CurrentName(), "GamePlay");
    // The key stores the same answer as tapping the dialogue's play button.
    EXPECT_EQ(Stored(), static_cast<int>(Answer::Declined));
}

TEST_F(TutorialOfferTest, WithoutEnergyPlayShowsTheNoticeAndOffersNothing) {
    WriteSave([](game::SaveData& save) { save.Energy = 0; });
    Boot("MainMenu");
    Tap("PlayButton");
    EXPECT_TRUE(IsShown("EnergyPanel"));
    EXPECT_FALSE(IsShown("TutorialOfferDialogue"));
    // A PLAY refused for lack of energy leaves the offer unanswered.
    EXPECT_EQ(Stored(), -1);
}

}  // namespace
}  // namespace frontendtest
