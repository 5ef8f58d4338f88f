// The window's side of the progress panel: a dropped file goes to the panel (which asks before
// it replaces anything), a file that cannot be one says so, and EXPORT writes the file into
// the data folder and says where.

#include "app/desktop/ProgressDrop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/ProgressPanel.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveLoad.h"
#include "scenes/GameSession.h"
#include "tests/support/ReadFile.h"
#include "tests/support/SessionFixture.h"

namespace desktop {
namespace {

// Drives the progress panel from outside, with the real session running and no window. Each test
// starts from a booted MainMenu, hands the session a file path or clicks the panel's buttons, runs
// a few frames, then looks up named objects to see what the panel shows. The session's data folder
// is the other witness: tests write the files to drop there and read back the save or the exported
// file.
class ProgressDropTest : public testsupport::SessionTest {
protected:
    ProgressDropTest() : SessionTest("progress-drop-") {}
    void SetUp() override {
        SessionTest::SetUp();
        StartSession(5);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
        // that did not boot.
        ASSERT_TRUE(session_->Boot("MainMenu"));
        Frame(3);
    }
    // A missing object and one without a Text both give "<hidden>", so a closed panel fails the
    // comparison instead of crashing the test.
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = Engine().Objects().Find(name);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<hidden>";
    }
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (folder_ / name).string();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the "\r\n" bytes of the PNG case as given.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

TEST_F(ProgressDropTest, ADroppedProgressFileIsShownBesideThisOneAndReplacesNothingYet) {
    // Taken before the drop, so the last check can show that the save is unchanged byte for byte.
    const std::string save = testsupport::ReadFile(folder_ / game::SaveLoad::kFileName);
    OfferDroppedFile(*session_, Write("moved.txt", session_->ProgressFileText()));
    Frame(2);
    EXPECT_EQ(TextOf("ProgressIncomingCaption"), "THE FILE");
    EXPECT_NE(Engine().Objects().Find("ProgressReplaceButton"), nullptr);
    EXPECT_EQ(testsupport::ReadFile(folder_ / game::SaveLoad::kFileName), save);
}

TEST_F(ProgressDropTest, AFileThatIsNoProgressOnlySaysSo) {
    struct Case {
        std::string path;
        const char* status;
    };
    const Case cases[] = {
        {Write("picture.png", "\x89PNG\r\n\x1a\n"), "That file is not a text file. Nothing changed."},
        {Write("big.txt", std::string(game::ProgressFile::kMaxBytes + 1, 'a')),
         "That file is too large to be a Hookfall progress file. Nothing changed."},
        {(folder_ / "gone.txt").string(), "That file could not be read. Nothing changed."},
    };
    // All cases share one session, and their messages differ, so a status left over from the
    // previous file fails the next case.
    for (const Case& c : cases) {
        OfferDroppedFile(*session_, c.path);
        Frame(2);
        EXPECT_EQ(TextOf("ProgressStatus"), c.status) << c.path;
        EXPECT_EQ(Engine().Objects().Find("ProgressReplaceButton"), nullptr);
    }
}

TEST_F(ProgressDropTest, ExportWritesTheFileIntoTheDataFolder) {
    engine::GameObject* button = Engine().Objects().Find("ProgressButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick.Invoke();
    Frame(1);
    ASSERT_NE(Engine().Objects().Find("ProgressExportButton"), nullptr);
    Engine().Objects().Find("ProgressExportButton")->GetComponent<engine::Button>()->onClick.Invoke();
    // Must come after the click and before the file is read: the test expects the export only once
    // the requests are served.
    ServeProgressRequests(*session_);
    Frame(2);
    const std::string written = testsupport::ReadFile(folder_ / "hookfall-progress.txt");
    const game::ProgressRead read = game::ProgressFile::Read(written);
    ASSERT_TRUE(read.progress) << read.error;
    EXPECT_EQ(TextOf("ProgressStatus"), "Saved " + (folder_ / "hookfall-progress.txt").string());
}

}  // namespace
}  // namespace desktop
