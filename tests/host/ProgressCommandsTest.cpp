// Moving progress on the command line: --export-progress writes what the data folder holds,
// --import-progress takes a file or a link into another folder, refusing (with one line and
// nothing changed) what is damaged, foreign or would lose progress unless --force is given.

#include "app/host/ProgressCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/host/CommandLine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/services/Preferences.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveLoad.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// What one command gave back: its exit code and the full text of both streams, kept apart so a
// test can demand that one of them stays empty.
struct Outcome {
    int code = 0;
    std::string out;
    std::string errors;
};

// Runs the command in this process against string streams, so the tests compare exact text without
// starting the program.
Outcome RunCommand(const HostOptions& options) {
    std::ostringstream out;
    std::ostringstream errors;
    const int code = RunProgressCommand(options, out, errors);
    return Outcome{code, out.str(), errors.str()};
}

HostOptions Export(const fs::path& folder, const fs::path& file) {
    HostOptions options;
    options.dataDir = folder.string();
    options.exportProgressFile = file.string();
    return options;
}

// The source is a string and not a path because it may also be a link. Force is off unless a test
// asks for it.
HostOptions Import(const fs::path& folder, const std::string& source, bool force = false) {
    HostOptions options;
    options.dataDir = folder.string();
    options.importProgress = source;
    options.force = force;
    return options;
}

// A data folder holding a game at this level and coins, with these hooks bought.
void MakeGame(const fs::path& folder, int level, int coins, const std::vector<std::string>& hooks) {
    fs::create_directories(folder);
    const engine::DataFolder data(folder.string());
    engine::Log log;
    game::SaveLoad::Use(&data, &log);
    // Instance is shared by the whole process. Starting from a fresh record keeps fields of an
    // earlier MakeGame call in the same test out of this save.
    game::SaveData::Instance = game::SaveData();
    game::SaveData::Instance.Level = level;
    game::SaveData::Instance.Coins = coins;
    game::SaveData::Instance.Energy = 3;
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(game::SaveLoad::TrySaveProgress());
    game::SaveLoad::Use(nullptr, nullptr);
    engine::Preferences prefs(data, log);
    // A bought hook is a preference of its own, such as Unlocked.SteelHook = 1, so a game's
    // progress is spread over the save file and the preferences.
    for (const std::string& hook : hooks) prefs.SetInt("Unlocked." + hook, 1);
    prefs.SetInt("SoundOff", 1);
    prefs.SetInt("LastOpenUtc", 1);
    // The energy refill anchor, stored as decimal text. The round-trip test expects the same
    // number back from the imported folder.
    prefs.SetString("LastOpen", "638700000000000000");
    ASSERT_TRUE(prefs.Save());
}

// What the folder's game holds, read as the game reads it.
game::Progress Held(const fs::path& folder) {
    const engine::DataFolder data(folder.string());
    engine::Log log;
    // Parses the save text directly, so reading a folder neither touches SaveData::Instance nor
    // needs SaveLoad::Use.
    std::optional<game::SaveData> record =
        game::SaveLoad::RecordFromText(testsupport::ReadFile(folder / game::SaveLoad::kFileName));
    EXPECT_TRUE(record) << "the save file checks out";
    const engine::Preferences prefs(data, log);
    // An unreadable save has already failed the test above; the default record just lets the
    // helper return a value, since ASSERT cannot be used in a function that returns one.
    return game::ProgressFile::FromPreferences(record.value_or(game::SaveData()), prefs);
}

// Every file of the folder with its bytes (the lock file aside), to show nothing changed.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the folder is listed in.
    // An added, removed or altered file makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "hookfall.lock")
            files[entry.path().filename().string()] = testsupport::ReadFile(entry.path());
    return files;
}

TEST(ProgressCommandsTest, ProgressMovesByFileAndByLinkWithEnergyAsItWas) {
    const fs::path root = testsupport::FreshTestFolder("progress-cli-");
    MakeGame(root / "from", 12, 950, {"SteelHook"});
    const Outcome exported = RunCommand(Export(root / "from", root / "moved.hookfall"));
    ASSERT_EQ(exported.code, 0) << exported.errors;
    EXPECT_NE(exported.out.find("hookfall: progress exported to " + (root / "moved.hookfall").string() +
                                ": level 12, 950 coins, hooks SteelHook\n"),
              std::string::npos)
        << exported.out;
    // The export also prints the progress as a link fragment. The text from the # up to the line
    // end is cut out and put behind another address, so the import has to work from the fragment
    // alone.
    const std::size_t at = exported.out.find("#progress=");
    ASSERT_NE(at, std::string::npos) << exported.out;
    const std::string link =
        "https://example.org/hookfall/" + exported.out.substr(at, exported.out.find('\n', at) - at);

    for (const std::string& source : {(root / "moved.hookfall").string(), link}) {
        // Each source gets a folder of its own that does not exist yet, so the second import
        // cannot pass on what the first one left behind.
        const fs::path to = root / (source == link ? "by-link" : "by-file");
        const Outcome imported = RunCommand(Import(to, source));
        ASSERT_EQ(imported.code, 0) << imported.errors;
        EXPECT_EQ(imported.out, "hookfall: progress imported: level 12, 950 coins, hooks SteelHook\n");
        EXPECT_EQ(Held(to), Held(root / "from"));
        // Twice: the same progress, energy and its refill anchor as they were.
        ASSERT_EQ(RunCommand(Import(to, source)).code, 0);
        // The repeat goes without --force: equal progress loses nothing, so it must not be
        // refused.
        EXPECT_EQ(Held(to), Held(root / "from"));
        EXPECT_EQ(Held(to).record.Energy, 3);
        EXPECT_EQ(Held(to).anchor, 638700000000000000u);
    }
}

TEST(ProgressCommandsTest, AnImportThatLosesProgressIsRefusedUnlessForced) {
    const fs::path root = testsupport::FreshTestFolder("progress-cli-");
    MakeGame(root / "from", 12, 950, {"SteelHook"});
    ASSERT_EQ(RunCommand(Export(root / "from", root / "p.hookfall")).code, 0);
    MakeGame(root / "to", 20, 3000, {"GoldenHook", "SteelHook"});
    // Taken after MakeGame and before the import, so any difference later comes from the import.
    const auto before = Files(root / "to");

    const Outcome refused = RunCommand(Import(root / "to", (root / "p.hookfall").string()));
    EXPECT_EQ(refused.code, 2);
    // Level 20 against 12 and 3000 coins against 950 would both drop. Of the hooks only GoldenHook
    // is named, because SteelHook is in the file too.
    EXPECT_EQ(
        refused.errors,
        "hookfall: the import would lose level 20 (the file has 12), 3000 coins (the file has 950) and the "
        "hook GoldenHook; nothing changed (--force replaces them anyway)\n");
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(Files(root / "to"), before);

    const Outcome forced = RunCommand(Import(root / "to", (root / "p.hookfall").string(), true));
    ASSERT_EQ(forced.code, 0) << forced.errors;
    // Forcing replaces and does not merge: the folder ends at level 12 with 950 coins, and
    // GoldenHook is gone.
    EXPECT_EQ(Held(root / "to"), Held(root / "from"));
}

TEST(ProgressCommandsTest, AFolderWithoutASaveHasNothingToLose) {
    const fs::path root = testsupport::FreshTestFolder("progress-cli-");
    MakeGame(root / "from", 1, 40, {});  // fewer coins than a new game starts with
    ASSERT_EQ(RunCommand(Export(root / "from", root / "p.hookfall")).code, 0);
    // No --force and no folder yet. The 40 coins must not be weighed against the coins of a new
    // game, or this first import would be refused.
    const Outcome imported = RunCommand(Import(root / "new", (root / "p.hookfall").string()));
    ASSERT_EQ(imported.code, 0) << imported.errors;
    EXPECT_EQ(Held(root / "new"), Held(root / "from"));
}

TEST(ProgressCommandsTest, BadFilesAndLinksChangeNothing) {
    const fs::path root = testsupport::FreshTestFolder("progress-cli-");
    MakeGame(root / "from", 12, 950, {});
    ASSERT_EQ(RunCommand(Export(root / "from", root / "good.hookfall")).code, 0);
    const std::string good = testsupport::ReadFile(root / "good.hookfall");
    // Writes in binary mode so the bytes land as given, with no line end translation, and returns
    // the path to use as the import source.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
        return (root / name).string();
    };
    std::string edited = good;
    // The searched text is 12 characters long and so is its replacement, so a single digit changes
    // and the JSON stays well formed. Only a check over the content can notice it. The spacing
    // must match what the export writes, since replace throws when find comes back empty-handed.
    edited.replace(edited.find("\"Coins\": 950"), 12, "\"Coins\": 951");
    struct Case {
        std::string source;
        std::string error;
    };
    // The write calls run while the table is built, so the files exist before the loop starts. The
    // big file is one byte over the limit, the smallest size that has to be refused for its
    // length.
    const Case cases[] = {
        {write("cut.hookfall", good.substr(0, good.size() / 3)),
         "cut.hookfall is cut short; nothing changed"},
        {write("edited.hookfall", edited), "edited.hookfall is damaged or was edited"},
        {write("other.json", "{\"highscore\": 12}\n"), "other.json is JSON of another kind"},
        {write("picture.png", "\x89PNG\r\n\x1a\n"), "picture.png is not a text file"},
        {write("big.hookfall", std::string(game::ProgressFile::kMaxBytes + 1, 'x')), "is too large"},
        {(root / "missing.hookfall").string(), "cannot read the progress file"},
        {"https://example.org/#progress=AQUA-v9oZWxs", "the progress link is cut short; nothing changed"},
        {"https://example.org/#progress=%%%", "the progress link is damaged"},
    };
    MakeGame(root / "to", 1, 100, {});
    const auto before = Files(root / "to");
    for (const Case& c : cases) {
        // Forced on purpose: --force covers lost progress only, and must not let a damaged or
        // foreign source through.
        const Outcome outcome = RunCommand(Import(root / "to", c.source, true));
        EXPECT_EQ(outcome.code, 2) << c.source;
        EXPECT_NE(outcome.errors.find(c.error), std::string::npos) << outcome.errors;
        // Counting line ends shows that the refusal is a single line, whatever the source was.
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
        EXPECT_TRUE(outcome.out.empty());
        EXPECT_EQ(Files(root / "to"), before) << c.source;
    }
}

TEST(ProgressCommandsTest, ARunningGameKeepsItsFolder) {
    const fs::path root = testsupport::FreshTestFolder("progress-cli-");
    MakeGame(root / "from", 12, 950, {});
    ASSERT_EQ(RunCommand(Export(root / "from", root / "p.hookfall")).code, 0);
    MakeGame(root / "to", 1, 100, {});
    const auto before = Files(root / "to");
    // Stands in for a running game by holding the folder's lock until the end of the test, across
    // both commands below.
    const engine::platform::FolderLock running =
        engine::platform::FolderLock::TryAcquire((root / "to").string());
    // Without the lock the import would have no reason to be refused, and the checks below would
    // say nothing about it.
    ASSERT_TRUE(running.Held());
    const Outcome outcome = RunCommand(Import(root / "to", (root / "p.hookfall").string()));
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.errors.find("the game is already running"), std::string::npos) << outcome.errors;
    EXPECT_EQ(Files(root / "to"), before);
    // An export needs the folder to itself as well, and it is refused before the target file is
    // created.
    EXPECT_EQ(RunCommand(Export(root / "to", root / "q.hookfall")).code, 2);
    EXPECT_FALSE(fs::exists(root / "q.hookfall"));
}

TEST(ProgressCommandsTest, TheCommandLineTakesTheProgressFlags) {
    const ParseResult imported = ParseCommandLine({"--import-progress", "p.hookfall", "--force"});
    ASSERT_TRUE(imported.options);
    EXPECT_TRUE(WantsProgressCommand(*imported.options));
    EXPECT_TRUE(imported.options->force);
    // --force means nothing without an import, and export and import exclude each other: both
    // command lines are refused with exit code 2.
    EXPECT_EQ(ParseCommandLine({"--force"}).exitCode, 2);
    EXPECT_EQ(ParseCommandLine({"--export-progress", "a", "--import-progress", "b"}).exitCode, 2);
    EXPECT_FALSE(WantsProgressCommand(*ParseCommandLine({"--headless"}).options));
}

}  // namespace
}  // namespace host
