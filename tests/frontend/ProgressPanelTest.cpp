// The menu's progress panel, played as a player does: a file or link the host offers is shown
// beside this device's progress and replaces it only on REPLACE; KEEP, the back key and bad
// input change nothing; EXPORT asks the host and shows what the host did.

#include "game/frontend/ProgressPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputService.h"
#include "engine/platform/WallClock.h"
#include "engine/services/PreferenceService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/ReadFile.h"
#include "tests/support/SessionFixture.h"

namespace game {
namespace {

// Runs a whole session on the real menu. Offers enter through the session as a host would pass
// them, and results are read from the shown objects, the save file and the preference store.
class ProgressPanelTest : public testsupport::SessionTest {
protected:
    ProgressPanelTest() : SessionTest("progress-panel-") {}

    void SetUp() override {
        SessionTest::SetUp();
        StartSession(3);
        ASSERT_TRUE(session_->Boot("MainMenu"));
        Frame(3);
    }

    // An object that exists but is switched off, by itself or through a parent, counts as not
    // shown.
    bool Shown(const std::string& name) {
        const engine::GameObject* object = Engine().Objects().Find(name);
        return object && object->ActiveInHierarchy();
    }
    // Gives "<hidden>" when the object or its Text is missing. Unlike Shown it does not ask
    // whether the object is active, so pair the two where visibility matters.
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = Engine().Objects().Find(name);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<hidden>";
    }
    // Presses and releases at the control's position through the input service instead of calling
    // the button. The assertion ends just this helper: the calling test runs on after a failure.
    void Tap(const std::string& name) {
        engine::GameObject* control = Engine().Objects().Find(name);
        ASSERT_TRUE(control && control->GetComponent<engine::Button>()) << name << " is not shown";
        const engine::Vec2 at = control->transform().Position().XY();
        Input().PointerDownWorld(1, at);
        Input().PointerUpWorld(1, at);
        Frame(2);
    }
    // A progress another device made: level 20, 3000 coins, the steel hook.
    std::string OtherDevicesFile() {
        Progress other = ProgressPanel::CurrentProgress(Engine());
        other.record.Level = 20;
        other.record.Coins = 3000;
        other.hooks = {"SteelHook"};
        // The time of that device's last refill, in clock ticks. The replace test expects this
        // very number back in "LastOpen".
        other.anchor = 638'700'000'000'000'000;
        // Signing works on the global record, so the other device's record is swapped in, signed
        // and copied out. The live one must be put back, or the running game would carry on with
        // the other progress.
        const SaveData live = SaveData::Instance;
        SaveData::Instance = other.record;
        SaveLoad::SaveFileText();  // signs it
        other.record = SaveData::Instance;
        SaveData::Instance = live;
        return ProgressFile::Write(other);
    }
    engine::Preferences& Prefs() { return Engine().Service<engine::PreferenceService>().Store(); }
};

TEST_F(ProgressPanelTest, AnOfferedFileReplacesTheProgressOnlyOnReplace) {
    // The whole text of the save file, so that "nothing changed" is compared byte for byte.
    const std::string before = testsupport::ReadFile(folder_ / SaveLoad::kFileName);
    // The flag tells a link (true) from a file (false), which also picks the caption.
    session_->OfferProgress(OtherDevicesFile(), false);
    Frame(2);
    ASSERT_TRUE(Shown("ProgressReplaceButton"));
    EXPECT_EQ(TextOf("ProgressHereText"), "LEVEL 1\n100 COINS\n0 HOOKS BOUGHT");
    EXPECT_EQ(TextOf("ProgressIncomingText"), "LEVEL 20\n3000 COINS\n1 HOOK BOUGHT");
    EXPECT_EQ(TextOf("ProgressIncomingCaption"), "THE FILE");
    // Level 1 against 20, 100 coins against 3000 and no hooks against one: the incoming progress
    // is ahead in each, so no loss is listed.
    EXPECT_EQ(TextOf("ProgressLossText"), "Nothing here is lost.");

    Tap("ProgressKeepButton");
    EXPECT_FALSE(Shown("ProgressReplaceButton"));
    EXPECT_EQ(TextOf("ProgressStatus"), "Kept this device's progress.");
    EXPECT_EQ(testsupport::ReadFile(folder_ / SaveLoad::kFileName), before);
    EXPECT_FALSE(Prefs().HasKey("Unlocked.SteelHook"));

    // A minute after the other device's last refill: the wait carries on, nothing is granted.
    session_->SetWallClock(
        std::make_shared<engine::ManualWallClock>(638'700'000'000'000'000 + 60 * engine::kTicksPerSecond));
    // KEEP has ended the first offer, so the file has to be offered again.
    session_->OfferProgress(OtherDevicesFile(), false);
    Frame(2);
    Tap("ProgressReplaceButton");
    Frame(5);
    EXPECT_EQ(SavedRecord().Level, 20);
    EXPECT_EQ(SavedRecord().Coins, 3000);
    EXPECT_EQ(Prefs().GetInt("Unlocked.SteelHook"), 1);
    // The other device's anchor is taken over as it is; anchoring at the present time would
    // lengthen the wait by the minute already served.
    EXPECT_EQ(Prefs().GetString("LastOpen"), "638700000000000000");
    // A refill on arrival would make this 6. One minute of the ten-minute wait has passed, so the
    // energy stays at 5.
    EXPECT_EQ(SavedRecord().Energy, 5);
    // The menu again, showing the new progress, and the panel saying so.
    EXPECT_EQ(TextOf("LevelText"), "20");
    EXPECT_EQ(TextOf("ProgressStatus"), "Progress replaced: LEVEL 20, 3000 COINS, HOOKS STEELHOOK");
}

TEST_F(ProgressPanelTest, WhatAReplacementWouldLoseIsSaidAndTheBackKeyKeepsIt) {
    // Both values are set above the file's 20 and 3000 so that both are reported as losses. They
    // are saved before the file is read for the later comparison.
    SaveData::Instance.Level = 40;
    SaveData::Instance.Coins = 9000;
    SaveLoad::SaveProgress();
    const std::string before = testsupport::ReadFile(folder_ / SaveLoad::kFileName);
    // The file text is parsed and written again as a link value, so the link carries the same
    // progress as the file would.
    session_->OfferProgress("https://example.org/#progress=" +
                                ProgressFile::LinkValue(*ProgressFile::Read(OtherDevicesFile()).progress),
                            true);
    Frame(2);
    EXPECT_EQ(TextOf("ProgressIncomingCaption"), "THE LINK");
    // Hooks are not mentioned because none has been bought here, while the offer brings one.
    EXPECT_EQ(TextOf("ProgressLossText"),
              "This device loses level 40 (the file has 20) and 9000 coins (the file has 3000).");
    // On an open offer the back key acts as KEEP and also closes the panel, leaving the menu
    // itself in place.
    Input().BackKey();
    Frame(2);
    EXPECT_FALSE(Shown("ProgressPanel"));
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_EQ(testsupport::ReadFile(folder_ / SaveLoad::kFileName), before);
}

TEST_F(ProgressPanelTest, BadOffersOnlySayWhy) {
    const std::string before = testsupport::ReadFile(folder_ / SaveLoad::kFileName);
    std::string edited = OtherDevicesFile();
    // 13 is the length of the text being replaced, quotes and space included. The digest in the
    // file still belongs to 3000, so this one digit breaks the match. If the writer's spacing
    // changes, find fails and replace throws.
    edited.replace(edited.find("\"Coins\": 3000"), 13, "\"Coins\": 3001");
    struct Case {
        std::string content;
        bool isLink;
        const char* status;
    };
    // The second offer is well-formed JSON, so it has to be told apart from a damaged progress
    // file and gets a message of its own.
    const Case cases[] = {
        {edited, false, "That file is damaged or was edited (its digest does not match). Nothing changed."},
        {"{\"level\": 99}", false,
         "That file is JSON of another kind, not a Hookfall progress file. Nothing changed."},
        {"https://example.org/#progress=AQUA-v9oZWxs", true, "That link is cut short. Nothing changed."},
    };
    // The offers run in one session with three different messages, so each must also replace the
    // one before it.
    for (const Case& c : cases) {
        session_->OfferProgress(c.content, c.isLink);
        Frame(2);
        EXPECT_EQ(TextOf("ProgressStatus"), c.status);
        EXPECT_FALSE(Shown("ProgressReplaceButton"));
        EXPECT_EQ(testsupport::ReadFile(folder_ / SaveLoad::kFileName), before);
    }
}

TEST_F(ProgressPanelTest, ExportAsksTheHostAndShowsWhatItDid) {
    Tap("ProgressButton");
    ASSERT_TRUE(Shown("ProgressExportButton"));
    EXPECT_FALSE(Shown("ProgressImportButton"));  // no file picker here: the drop hint instead
    EXPECT_TRUE(Shown("ProgressImportHint"));
    // Opening the panel asks the host for nothing; the request comes with the press on EXPORT.
    EXPECT_FALSE(session_->TakeProgressExportRequest());
    Tap("ProgressExportButton");
    // Taking the request clears it, so a host can poll for it without exporting twice.
    EXPECT_TRUE(session_->TakeProgressExportRequest());
    EXPECT_FALSE(session_->TakeProgressExportRequest());  // once per press
    // The exported text goes through the reader, which shows that it parses and that its digest
    // matches.
    const ProgressRead read = ProgressFile::Read(session_->ProgressFileText());
    ASSERT_TRUE(read.progress) << read.error;
    EXPECT_EQ(read.progress->record, SaveData::Instance);
    // The host words the outcome, since it alone knows what it managed to do, and the panel shows
    // those words unchanged.
    session_->ReportProgress("Saved hookfall-progress.txt. Link copied.");
    Frame(2);
    EXPECT_EQ(TextOf("ProgressStatus"), "Saved hookfall-progress.txt. Link copied.");
    Tap("ProgressCloseButton");
    EXPECT_FALSE(Shown("ProgressPanel"));
}

}  // namespace
}  // namespace game
