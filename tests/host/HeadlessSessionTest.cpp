/*
 * Drives the headless game through whole sessions and checks what it leaves behind: exit code,
 * error text, recording, state dump, log and save file. The session tests build options on an
 * emptied data folder, run the game through the fixture, optionally with a hook that acts before
 * each frame, and then read the results back. Replay tests feed one run's recording, or a
 * hand-written one, into another run and compare or break it. The command line tests at the end
 * call the parser directly and start no game. Two tests change XDG_DATA_HOME for the process and
 * put it back before their expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "app/host/RecordingFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/input/InputService.h"
#include "engine/platform/FileFaults.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewLayout.h"
#include "tests/support/ReadFile.h"

namespace host {
namespace {

using FrameHook = std::function<void(engine::Engine&, std::int64_t)>;

std::string ReadText(const std::string& path) {
    return testsupport::ReadFile(path);
}

// A parse failure is recorded without leaving the test: the caller gets a default Json and runs on
// into its own expectations.
engine::Json ReadJson(const std::string& path) {
    auto json = engine::ParseJson(ReadText(path));
    EXPECT_TRUE(json) << path << " is not JSON";
    return json.value_or(engine::Json());
}

// Returns a pointer into the dump, so the dump must be a named value that outlives it; the result
// of ReadJson passed in directly would be gone by the time the pointer is used. Null means the
// path is not listed, which some tests expect.
const engine::Json* FindObject(const engine::Json& dump, const std::string& path) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return &object;
    return nullptr;
}

// A scripted player: presses and releases named controls, and the back key, at set frames.
struct Step {
    std::int64_t frame;
    // Back uses neither the pointer nor the object, so those two keep their defaults for it.
    enum { Down, Move, Up, Back } what;
    int pointer = 0;
    // The text is not copied, so it has to outlive the run; the string literals used here do.
    const char* object = "";
};

// Turns a list of steps into a frame hook that owns the list. The whole list is scanned on each
// frame, so it need not be sorted, and steps sharing a frame are played in list order.
FrameHook Script(std::vector<Step> steps, engine::Vec2 screenSize) {
    return [steps = std::move(steps), screenSize](engine::Engine& engine, std::int64_t frame) {
        auto& input = engine.Service<engine::InputService>();
        // The size has to be in place before the first step, because the steps turn world
        // positions into pixels of this screen.
        if (frame == 0) input.SetScreenSize(screenSize);
        for (const Step& step : steps) {
            if (step.frame != frame) continue;
            if (step.what == Step::Back) {
                input.BackKey();
                continue;
            }
            engine::GameObject* object = engine.Objects().Find(step.object);
            // A control that is not there fails the test but does not stop the run, so the later
            // steps are still played and their failures are reported as well.
            if (!object) {
                ADD_FAILURE() << "frame " << frame << ": no object " << step.object << " to press";
                continue;
            }
            // As the desktop host does: a pixel of the window, not a world point.
            const engine::Vec2 at = input.WorldToScreen(object->transform().Position().XY());
            // The position is looked up anew for each step, so a Move or an Up goes to where its
            // object is on that frame, not to where the press began.
            if (step.what == Step::Down) input.PointerDown(step.pointer, at);
            if (step.what == Step::Move) input.PointerMove(step.pointer, at);
            if (step.what == Step::Up) input.PointerUp(step.pointer, at);
        }
    };
}

// Gives each test its own folder on disk and one way to run the game, with the error output of the
// latest run kept in a member.
class HeadlessSessionTest : public ::testing::Test {
protected:
    // The folder is named after the running test. A parameterised test's name holds a slash, as in
    // StopsBeforeTheGameStartsWithExitCode2/Missing, so the path can be two levels deep and needs
    // create_directories.
    HeadlessSessionTest() {
        folder = ::testing::TempDir() + "hookfall-session-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would upset the expectations that a dump, log or recording
        // does not exist.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    // The data folder starts empty on every run, so runs are comparable.
    HostOptions Options() const {
        // Though const, this deletes files: calling it between two runs drops the first one's
        // save. Running the same options object twice without a new call keeps the data folder as
        // the first run left it. Files outside "data", such as recordings and dumps, survive.
        std::filesystem::remove_all(PathOf("data"));
        HostOptions options;
        options.headless = true;
        options.dataDir = PathOf("data");
        return options;
    }

    // Plays one session to its end and returns its exit code. The stream that collects errors is
    // local, which is enough because it is read after RunHeadless has returned.
    int Run(const HostOptions& options, FrameHook beforeFrame = {}) {
        std::ostringstream errorText;
        HeadlessHooks hooks;
        // With no hook passed this is an empty std::function, meaning nothing is to be called
        // before a frame.
        hooks.beforeFrame = std::move(beforeFrame);
        hooks.errors = &errorText;
        int code = RunHeadless(options, hooks);
        // Replaces the text of the run before, so a test has to check errors before it runs again.
        errors = errorText.str();
        return code;
    }

    std::string folder;
    std::string errors;
};

TEST_F(HeadlessSessionTest, ReplayOfARecordedSessionEndsInTheSameState) {
    // From the menu into a level (past the tutorial offer): start it, hold the hook and the push together
    // with two fingers, press back. The window is smaller than the reference screen.
    const std::vector<Step> steps = {{5, Step::Down, 0, "PlayButton"},
                                     {6, Step::Move, 0, "PlayButton"},
                                     {7, Step::Up, 0, "PlayButton"},
                                     // A new game's first PLAY offers the tutorial: PLAY.
                                     {12, Step::Down, 0, "TutorialOfferPlayButton"},
                                     {13, Step::Up, 0, "TutorialOfferPlayButton"},
                                     {30, Step::Down, 1, "StartButton"},
                                     {32, Step::Up, 1, "StartButton"},
                                     {60, Step::Down, 0, "HookButton"},
                                     {70, Step::Down, 2, "PushButton"},
                                     {80, Step::Up, 2, "PushButton"},
                                     {100, Step::Up, 0, "HookButton"},
                                     {110, Step::Back}};
    HostOptions record = Options();
    record.scene = "MainMenu";
    record.seed = 5;
    // The options are filled in by hand, so the flag that the parser sets for --seed has to be set
    // here too.
    record.seedGiven = true;
    record.frames = 150;
    record.recordFile = PathOf("session.txt");
    record.dumpStateFile = PathOf("recorded.json");
    // The hook puts this run on a 720 x 1280 screen. The replay below gets no hook, so equal dumps
    // also show that recorded presses do not depend on the window's size.
    ASSERT_EQ(Run(record, Script(steps, {720, 1280})), 0) << errors;

    // The recording holds every press and release.
    RecordingReadResult recording = ReadRecordingFile(record.recordFile);
    // The assertion has to stop the test here, since the lines below look inside the optional.
    ASSERT_TRUE(recording.recording) << recording.error;
    EXPECT_EQ(recording.recording->seed, 5u);
    const auto& events = recording.recording->events;
    // Clock entries do not come from the script, so they are left out of the count: the 12 steps
    // must give 12 other events, the back key among them.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const RecordedEvent& e) { return e.kind != RecordedKind::Clock; }),
              static_cast<std::ptrdiff_t>(steps.size()));
    EXPECT_EQ(recording.recording->endFrame, 150);

    // Same seed and length taken from the recording; the reference screen size.
    HostOptions replay = Options();
    replay.scene = "MainMenu";
    replay.replayFile = record.recordFile;
    replay.dumpStateFile = PathOf("replayed.json");
    ASSERT_EQ(Run(replay), 0) << errors;

    const std::string recorded = ReadText(record.dumpStateFile);
    // The dumps are compared as text, so a difference in key order or number format fails as well
    // as one in a value.
    EXPECT_EQ(ReadText(replay.dumpStateFile), recorded);
    const engine::Json dump = ReadJson(replay.dumpStateFile);
    // Two dumps could agree and both be wrong; this pins down that the presses really led from the
    // menu into the level.
    EXPECT_EQ(dump["scene"]["name"], "GamePlay");
    EXPECT_EQ(dump["frames"], 150);

    // Without the input the run ends elsewhere: the comparison above means something.
    HostOptions idle = Options();
    idle.scene = "MainMenu";
    idle.seed = 5;
    idle.frames = 150;
    idle.dumpStateFile = PathOf("idle.json");
    ASSERT_EQ(Run(idle), 0) << errors;
    EXPECT_EQ(ReadJson(idle.dumpStateFile)["scene"]["name"], "MainMenu");
}

// A recording names the scene it started in, and its replay starts there unless --scene says
// otherwise: replayed without the same --scene it plays the same game.
TEST_F(HeadlessSessionTest, AReplayStartsInTheScenesItsRecordingStartedIn) {
    HostOptions record = Options();
    record.scene = "GamePlay";
    record.frames = 30;
    record.recordFile = PathOf("play.txt");
    record.dumpStateFile = PathOf("recorded.json");
    ASSERT_EQ(Run(record), 0) << errors;
    RecordingReadResult recording = ReadRecordingFile(record.recordFile);
    ASSERT_TRUE(recording.recording) << recording.error;
    // The scene was asked for by name but is recorded by its index, as text: GamePlay is 2.
    EXPECT_EQ(recording.recording->firstScene, "2");

    HostOptions replay = Options();
    replay.replayFile = record.recordFile;
    replay.dumpStateFile = PathOf("replayed.json");
    ASSERT_EQ(Run(replay), 0) << errors;
    EXPECT_EQ(ReadJson(replay.dumpStateFile)["scene"]["name"], "GamePlay");
    EXPECT_EQ(ReadText(replay.dumpStateFile), ReadText(record.dumpStateFile));

    // Same options object, so this run finds the data folder the previous replay used and
    // overwrites its dump.
    replay.scene = "MainMenu";  // said otherwise
    ASSERT_EQ(Run(replay), 0) << errors;
    EXPECT_EQ(ReadJson(replay.dumpStateFile)["scene"]["name"], "MainMenu");
}

TEST_F(HeadlessSessionTest, DumpHoldsTheSceneItsObjectsTheSaveRecordAndTheLog) {
    HostOptions options = Options();
    options.scene = "MainMenu";
    // Three frames are enough for the menu to be up, and no input is given, so the save checked
    // below is still a new game's.
    options.frames = 3;
    options.dumpStateFile = PathOf("dump.json");
    ASSERT_EQ(Run(options), 0) << errors;

    const engine::Json dump = ReadJson(options.dumpStateFile);
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) keys.push_back(key);
    // A vector comparison, so the order of the keys in the dump is part of what is checked, along
    // with there being no others.
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "frames", "time", "timeScale", "objects", "save",
                                              "preferences", "muted", "runLink", "log"}));
    EXPECT_EQ(dump["scene"], engine::Json({{"name", "MainMenu"}, {"index", 1}}));
    EXPECT_EQ(dump["frames"], 3);
    EXPECT_EQ(dump["timeScale"], 1);

    const engine::Json* label = FindObject(dump, "Canvas/PlayButton/PlayButtonLabel");
    // Stops the test before the null pointer would be followed; the lookups below do the same.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["name"], "PlayButtonLabel");
    EXPECT_EQ((*label)["text"], "PLAY");
    EXPECT_EQ((*label)["position"], engine::Json::array({0, 0, 0}));
    const engine::Json* camera = FindObject(dump, "Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ((*camera)["position"], engine::Json::array({0, 0, -10}));
    EXPECT_EQ((*camera)["scale"], engine::Json::array({1, 1, 1}));
    EXPECT_FALSE(camera->contains("text"));
    // Controls say whether a press reaches them; other objects say nothing of it.
    const engine::Json* play = FindObject(dump, "Canvas/PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["interactable"], true);
    EXPECT_FALSE(label->contains("interactable"));
    // The energy timer's keys in the preference store.
    EXPECT_EQ(dump["preferences"]["LifTim"], 0);
    EXPECT_TRUE(dump["preferences"]["LastOpen"].is_string());

    // A new game's record.
    EXPECT_EQ(dump["save"]["Level"], 1);
    EXPECT_EQ(dump["save"]["Coins"], 100);
    EXPECT_EQ(dump["save"]["Energy"], 5);
    EXPECT_TRUE(dump["save"].contains("hashOfSaveData"));
    // An entry of any other level, an error for instance, fails the test, so a plain start of the
    // menu has to log none. An empty log passes.
    for (const auto& line : dump["log"]) {
        EXPECT_TRUE(line["level"] == "info" || line["level"] == "warning") << line;
        EXPECT_TRUE(line["text"].is_string()) << line;
    }
}

TEST_F(HeadlessSessionTest, HiddenObjectsAreLeftOutOfTheDump) {
    HostOptions options = Options();
    options.scene = "GamePlay";
    options.frames = 1;
    options.dumpStateFile = PathOf("dump.json");
    ASSERT_EQ(Run(options), 0) << errors;
    const engine::Json dump = ReadJson(options.dumpStateFile);
    // An object that is visible has to be found first; otherwise an empty dump would satisfy the
    // two checks for absence that follow.
    EXPECT_NE(FindObject(dump, "Canvas/StartGame/StartButton"), nullptr);
    EXPECT_EQ(FindObject(dump, "Canvas/LevelUp"), nullptr);  // shown only when a level is won
    // The button is hidden through its parent, so a hidden object has to take its children out of
    // the dump with it.
    EXPECT_EQ(FindObject(dump, "Canvas/LevelUp/ContinueButton"), nullptr);
}

// Each drawn object's place in the 720 x 1280 view: a control and its caption inside it, a text's
// drawn size, and a text made fully transparent listed but not shown.
TEST_F(HeadlessSessionTest, DumpPlacesEachDrawnObjectInTheView) {
    HostOptions options = Options();
    options.scene = "MainMenu";
    options.frames = 3;
    options.dumpStateFile = PathOf("dump.json");
    ASSERT_EQ(Run(options,
                  [](engine::Engine& engine, std::int64_t frame) {
                      // Frames count from 0, so in a run of three this is the last one, and the
                      // colour set here is what the dump should see.
                      if (frame != 2) return;
                      engine::GameObject* level = engine.Objects().Find("LevelText");
                      // A missing object or text component is passed over quietly here; the
                      // transparentListed check further down then catches a missing LevelText.
                      if (auto* text = level ? level->GetComponent<engine::Text>() : nullptr) text->color.a = 0;
                  }),
              0)
        << errors;
    const engine::Json dump = ReadJson(options.dumpStateFile);
    // Reads the four numbers of an entry's rectangle. The checked at() throws on a shorter list,
    // which fails the test instead of reading past its end.
    auto rect = [](const engine::Json& entry) {
        std::vector<float> r = entry.at("rect").get<std::vector<float>>();
        return engine::ViewRect{r.at(0), r.at(1), r.at(2), r.at(3)};
    };
    const engine::Json* play = FindObject(dump, "Canvas/PlayButton");
    const engine::Json* label = FindObject(dump, "Canvas/PlayButton/PlayButtonLabel");
    // Both pointers are checked together before either is followed.
    ASSERT_TRUE(play && label);
    const engine::ViewRect button = rect(*play), caption = rect(*label);
    EXPECT_TRUE((*play)["shown"].get<bool>());
    EXPECT_TRUE(button.Inside(engine::WholeView())) << button.Describe();
    EXPECT_GT(button.Width(), 100) << button.Describe();
    EXPECT_TRUE(caption.Inside(button)) << caption.Describe() << " in " << button.Describe();
    EXPECT_LT(caption.Width(), button.Width());  // the ink, not the caption's whole box
    const float fontSize = (*label)["fontSize"].get<float>();
    EXPECT_GT(fontSize, 20);
    // LineHeight takes whole sizes, so the cast drops any fraction of the font size. The half unit
    // of slack leaves room for rounding in the dumped numbers.
    EXPECT_NEAR(caption.Height(), engine::textmetrics::LineHeight(static_cast<int>(fontSize)), 0.5f);
    EXPECT_FALSE(play->contains("fontSize"));
    // Centred in the view: the button's middle is the view's.
    EXPECT_NEAR((button.left + button.right) / 2, engine::kViewWidth / 2, 1);

    // The loop checks nothing if no entry has the name, so the flag proves that the transparent
    // text was listed at all.
    bool transparentListed = false;
    for (const auto& entry : dump["objects"])
        if (entry["name"] == "LevelText") {
            transparentListed = true;
            EXPECT_FALSE(entry["shown"].get<bool>()) << entry;
        }
    EXPECT_TRUE(transparentListed);
    const engine::Json* camera = FindObject(dump, "Main Camera");
    ASSERT_NE(camera, nullptr);
    // The camera is listed as an object but draws nothing, so it has no place in the view to
    // report.
    EXPECT_FALSE(camera->contains("rect"));
}

TEST_F(HeadlessSessionTest, ReplayWithAnotherSeedSaysSoInTheLog) {
    const std::string recording = PathOf("r.txt");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(recording) << "hookfall-input 1 seed 5\nframe 2 back\nframe 4 end\n";
    HostOptions options = Options();
    options.scene = "MainMenu";
    options.replayFile = recording;
    options.seed = 6;
    // Marks 6 as asked for, so it wins over the 5 in the recording.
    options.seedGiven = true;
    options.dumpStateFile = PathOf("dump.json");
    ASSERT_EQ(Run(options), 0) << errors;
    const engine::Json dump = ReadJson(options.dumpStateFile);
    // No frame count was given: the length comes from the recording's "frame 4 end".
    EXPECT_EQ(dump["frames"], 4);
    // Counts entries equal to the whole object, so both the level and the exact wording must
    // match; any count above zero passes.
    EXPECT_TRUE(std::count(
        dump["log"].begin(), dump["log"].end(),
        engine::Json({{"level", "warning"}, {"text", "Replay recorded with seed 5 runs with seed 6"}})))
        << dump["log"];
}

struct BadReplay {
    const char* name;
    const char* text;   // null: no file at all
    const char* error;  // after "hookfall: <path>"
};

// Joins the session fixture with the table of bad replay files, so each row gets its own folder.
class HeadlessBadReplay : public HeadlessSessionTest, public ::testing::WithParamInterface<BadReplay> {};

TEST_P(HeadlessBadReplay, StopsBeforeTheGameStartsWithExitCode2) {
    const std::string path = PathOf("replay.txt");
    // Makes sure the row without text really has no file.
    std::filesystem::remove(path);
    if (GetParam().text) std::ofstream(path) << GetParam().text;
    HostOptions options = Options();
    options.replayFile = path;
    // Asking for a recording and a dump as well lets the test show that the replay file is checked
    // before either of them is touched.
    options.recordFile = PathOf("recorded.txt");
    options.dumpStateFile = PathOf("dump.json");
    EXPECT_EQ(Run(options), 2);
    // The whole error output is compared, so a second message would fail too. Each row's text
    // supplies what follows the path, either a colon or " line N".
    EXPECT_EQ(errors, "hookfall: " + path + GetParam().error + "\n");
    // Nothing ran: no save file, no dump, and the recording was not even started.
    EXPECT_FALSE(std::filesystem::exists(PathOf("data/SavedGame.json")));
    EXPECT_FALSE(std::filesystem::exists(options.dumpStateFile));
    EXPECT_FALSE(std::filesystem::exists(options.recordFile));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessBadReplay,
    ::testing::Values(BadReplay{"Missing", nullptr, ": no such replay file"},
                      BadReplay{
                          "BadLine",
                          "hookfall-input 1 seed 1\nframe 1 down 0 0 0\nframe 2 move 0 0 0\n#\n\nframe 3 "
                          "move 0\nframe 4 up 0 0 0\n",
                          " line 6: expected 'frame N down|move|up ID X Y'"},
                      BadReplay{"FramesGoBackwards", "hookfall-input 1 seed 1\nframe 9 back\nframe 8 back\n",
                                " line 3: frame 8 comes after frame 9: frames must not go backwards"},
                      BadReplay{"ClockBeyondTheTickRange",
                                "hookfall-input 1 seed 1\nframe 0 clock 9223372036854775807\nframe 5 end\n",
                                " line 2: the clock reading 9223372036854775807 is not in the range 0 to "
                                "3155378975999999999"}),
    [](const ::testing::TestParamInfo<BadReplay>& param) { return std::string(param.param.name); });

// A replay file cut short or changed while it plays: the run did not play what was recorded,
// so it ends with one line saying so and exit code 2 (the dump still written).
struct ReplayChange {
    const char* name;
    // Gets the original text as well as the path, because the place to change is found by
    // searching the text and used as a byte offset in the file.
    void (*change)(const std::string& path, const std::string& text);
    const char* says;  // after "hookfall: the replay file <path> "
};

// The replay written by the test has back events on frames 1, 2, 20 and 21. All three changes
// start at frame 20, so the first two events stay as they were.
const ReplayChange kReplayChanges[] = {
    {"CutShort",
     [](const std::string& path, const std::string& text) {
         // Cuts right before the third event: two of the four are left and the end line is gone,
         // which gives the numbers in the expected message.
         std::filesystem::resize_file(path, text.find("frame 20 back"));
     },
     "was cut short while it played (2 of its 4 events read, its end line gone)"},
    {"EventChanged",
     [](const std::string& path, const std::string& text) {
         // Opening for both reading and writing keeps the contents, where writing alone would
         // empty the file. Binary mode keeps offsets in the text equal to offsets in the file.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(static_cast<std::streamoff>(text.find("frame 20 back")));
         // As long as the text it replaces, so the size and the line count stay the same and the
         // line is still valid; the event's frame is the one thing that differs.
         file << "frame 21 back";
     },
     "changed while it played (its events are not the ones checked)"},
    {"LineBroken",
     [](const std::string& path, const std::string& text) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(static_cast<std::streamoff>(text.find("frame 20 back")));
         // Also the same length, but no longer a valid event, so this change shows up as a line
         // that cannot be read.
         file << "frame 20 fish";
     },
     "changed while it played (line "},
};

class HeadlessReplayChange : public HeadlessSessionTest,
                             public ::testing::WithParamInterface<ReplayChange> {};

TEST_P(HeadlessReplayChange, EndsTheRunWithOneLineAndExitCode2) {
    const std::string path = PathOf("replay.txt");
    // Past what one read takes in, so the change is still ahead of the replay when it is made.
    std::string text = "hookfall-input 1 seed 1\nframe 1 back\nframe 2 back\n";
    while (text.size() < 300'000) text += "# a comment that pads the file out\n";
    text += "frame 20 back\nframe 21 back\nframe 30 end\n";
    std::ofstream(path, std::ios::binary) << text;
    HostOptions options = Options();
    options.replayFile = path;
    options.scene = "MainMenu";
    options.dumpStateFile = PathOf("dump.json");
    // By frame 0 the file has passed the check made at the start, and its first event is still to
    // come, so the change falls between checking and playing.
    const int code = Run(options, [&](engine::Engine&, std::int64_t frame) {
        if (frame == 0) GetParam().change(path, text);
    });
    EXPECT_EQ(code, 2);
    const std::string start = "hookfall: the replay file " + path + " " + GetParam().says;
    // Searching backwards from position 0 can match at the very start or not at all, so this tests
    // for a prefix and leaves the end of the message open.
    EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // Unlike a replay refused at the start, this run did play, so its dump is expected even though
    // the exit code is the same.
    EXPECT_TRUE(std::filesystem::exists(options.dumpStateFile));
}

INSTANTIATE_TEST_SUITE_P(Files, HeadlessReplayChange, ::testing::ValuesIn(kReplayChanges),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeadlessSessionTest, UnwritableOutputFilesGiveExitCode2) {
    // Each of the three runs has a single output that cannot be written, so the message can come
    // from that one alone.
    HostOptions record = Options();
    record.recordFile = PathOf("no-folder/r.txt");
    EXPECT_EQ(Run(record), 2);
    EXPECT_EQ(errors, "hookfall: cannot write the recording file " + record.recordFile + ": the folder " +
                          PathOf("no-folder") + " does not exist\n");

    // The folder that is missing is named, not a temporary file the player never asked for.
    HostOptions dump = Options();
    dump.frames = 1;
    dump.dumpStateFile = PathOf("no-folder/dump.json");
    EXPECT_EQ(Run(dump), 2);
    EXPECT_EQ(errors, "hookfall: cannot write the state dump " + dump.dumpStateFile + ": the folder " +
                          PathOf("no-folder") + " does not exist\n");

    HostOptions log = Options();
    log.logFile = PathOf("no-folder/log.txt");
    EXPECT_EQ(Run(log), 2);
    EXPECT_EQ(errors, "hookfall: cannot write the log file " + log.logFile + ": the folder " +
                          PathOf("no-folder") + " does not exist\n");
}

TEST_F(HeadlessSessionTest, ADataDirThatCannotBeUsedStopsTheRunWithOneLine) {
    std::ofstream(PathOf("plain")) << "x";
    HostOptions options = Options();
    // The parent of this folder is a plain file, so the folder cannot be created.
    options.dataDir = PathOf("plain/data");
    options.logFile = PathOf("log.txt");
    EXPECT_EQ(Run(options), 2);
    // The check ends at the opening bracket, leaving the reason inside it free to vary.
    EXPECT_EQ(errors.rfind("hookfall: --data-dir " + options.dataDir + " cannot be used (", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_FALSE(std::filesystem::exists(options.logFile));  // nothing ran
}

// A default folder that cannot be written at start is reported, not given up on: every save is
// tried, the failing spell is logged once, and the first save that can land does.
TEST_F(HeadlessSessionTest, ADefaultDataFolderThatCannotBeWrittenAtStartSavesOnceItCan) {
    // A file where the base folder should be makes it impossible to create "plain/hookfall" until
    // the hook swaps it for a folder.
    std::ofstream(PathOf("plain")) << "x";
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv is called, since changing the environment may invalidate the pointer
    // getenv returned. Afterwards that pointer is tested for null but not read.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", PathOf("plain").c_str(), 1);
    HostOptions options = Options();
    // An empty folder option selects the default one, which is found through XDG_DATA_HOME; an
    // explicit folder that fails would stop the run, as the test above shows.
    options.dataDir.clear();
    options.frames = 900;
    options.scene = "MainMenu";
    options.autoplay = true;
    // A bot that answers the new game's tutorial offer with PLAY, so the play scene saves.
    options.seed = 2;
    options.seedGiven = true;
    options.logFile = PathOf("log.txt");
    // The disk mends while the menu is up (space freed, a drive mounted).
    const int code = Run(options, [this](engine::Engine&, std::int64_t frame) {
        if (frame != 5) return;
        // The file has to go first, because a folder cannot be created under a name that is taken.
        std::filesystem::remove(PathOf("plain"));
        std::filesystem::create_directories(PathOf("plain"));
    });
    // Restored before any expectation, so later tests see the old environment whatever the
    // outcome. A variable that was unset is removed again, not left empty.
    if (saved)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(code, 0) << errors;
    EXPECT_EQ(errors.rfind(
                  "hookfall: warning: the data folder " + PathOf("plain/hookfall") + " cannot be written", 0),
              0u)
        << errors;
    const std::string log = ReadText(options.logFile);
    std::size_t failures = 0;
    // Moving on by one character after each find counts every occurrence in the log.
    for (std::size_t at = log.find("Save failed"); at != std::string::npos;
         at = log.find("Save failed", at + 1))
        ++failures;
    // Exactly one: none would mean the failure went unreported, and more would mean it was
    // repeated for saves of the same failing spell.
    EXPECT_EQ(failures, 1u) << log;
    EXPECT_NE(log.find("cannot be written for now"), std::string::npos) << log;
    const std::string file = ReadText(PathOf("plain/hookfall/SavedGame.json"));
    EXPECT_NE(file.find("hashOfSaveData"), std::string::npos)
        << "no save landed once the folder could be written";
}

// The help names what each file option wants and the scenes to start in; an unknown scene's
// error lists them too, and a --data-dir that names a file says so.
TEST_F(HeadlessSessionTest, TheHelpAndTheErrorsNameWhatIsWanted) {
    const ParseResult help = ParseCommandLine({"--help"});
    EXPECT_NE(help.output.find("--screenshot FILE.png"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--dump-state FILE.json"), std::string::npos) << help.output;
    // One string serves the help and the error below, so the two lists of scenes have to agree
    // word for word.
    const std::string scenes =
        "SplashScreen (0), MainMenu (1), GamePlay (2), Tutorial (3), PlayerSelection (4)";
    EXPECT_NE(help.output.find(scenes), std::string::npos) << help.output;

    HostOptions options = Options();
    options.scene = "Menu";
    EXPECT_EQ(Run(options), 2);
    EXPECT_EQ(errors, "hookfall: unknown scene Menu (one of " + scenes + ")\n");

    std::ofstream(PathOf("plain")) << "x";
    // Starts again from fresh options; otherwise the unknown scene would still be set and could be
    // what stops the run.
    options = Options();
    options.dataDir = PathOf("plain");
    EXPECT_EQ(Run(options), 2);
    EXPECT_EQ(errors, "hookfall: --data-dir " + options.dataDir + " cannot be used (" + options.dataDir +
                          " is a file, not a folder)\n");
}

// A folder whose lock cannot be taken (no read permission, a file system without locks) is not
// played without it: a second game could get in and both would write the save.
TEST_F(HeadlessSessionTest, ADataFolderThatCannotBeLockedStopsTheStart) {
    // Both ways of choosing the folder are tried in one test, and the trace says which one a
    // failure belongs to.
    for (const bool defaultFolder : {false, true}) {
        SCOPED_TRACE(defaultFolder ? "the default folder" : "--data-dir");
        HostOptions options = Options();
        options.frames = 3;
        options.logFile = PathOf("log.txt");
        // The log lies outside the data folder, so Options does not clear it between the two
        // passes.
        std::filesystem::remove(options.logFile);
        // Creates the folder for both cases at once: "data" for the option and "data/hookfall" for
        // the default. It has to come after Options, which deletes "data".
        std::filesystem::create_directories(PathOf("data/hookfall"));
        const char* saved = std::getenv("XDG_DATA_HOME");
        const std::string savedValue = saved ? saved : "";
        if (defaultFolder) {
            setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
            options.dataDir.clear();
        }
        const std::string data = defaultFolder ? PathOf("data/hookfall") : PathOf("data");
        int code = 0;
        {
            engine::platform::FileFaults faults;
            // Makes opening the data folder fail with EACCES, whose system text is the "Permission
            // denied" expected below. The block around it ends the faults' lifetime before the
            // environment is restored and the files are checked.
            faults.Add({engine::platform::FileCall::Open, EACCES, data, 0, 1});
            code = Run(options);
        }
        if (defaultFolder) {
            if (saved)
                setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(code, 2);
        EXPECT_EQ(errors, "hookfall: the data folder " + data +
                              " cannot be locked against a second game (cannot open the folder " + data +
                              ": Permission denied)\n");
        EXPECT_FALSE(std::filesystem::exists(options.logFile));
        EXPECT_FALSE(std::filesystem::exists(data + "/SavedGame.json"));
    }
}

// A log file that takes nothing (a full disk) is reported like any other output file.
TEST_F(HeadlessSessionTest, ALogFileThatCannotBeWrittenGivesExitCode2) {
    HostOptions options = Options();
    options.frames = 3;
    // A Linux device that can be opened but refuses each write with "No space left on device", so
    // the failure comes from writing, unlike the missing folder tested earlier.
    options.logFile = "/dev/full";
    EXPECT_EQ(Run(options), 2);
    EXPECT_EQ(errors, "hookfall: cannot write the log file /dev/full: No space left on device\n");
}

struct BadNumber {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

class HostCommandLineBadNumber : public ::testing::TestWithParam<BadNumber> {};

// Parsing alone is tested: a refused value yields no options, exit code 2 and one exact message.
TEST_P(HostCommandLineBadNumber, IsRefusedWithOneLineNamingTheRange) {
    const ParseResult parsed = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// Two wordings are told apart: a number outside the limits is "not in the range", while text that
// does not fit the option's kind is "not a whole number". So -1 is out of range for --frames but
// not a whole number for --seed, and 1e3 is refused for --frames although it equals 1000. Digits
// too long for 64 bits still get the range message.
INSTANTIATE_TEST_SUITE_P(
    Numbers, HostCommandLineBadNumber,
    ::testing::Values(
        BadNumber{"HugeSeconds",
                  {"--seconds", "1e300"},
                  "hookfall: --seconds: 1e300 is not in the range 0 to 100000000 (see --help)"},
        BadNumber{"NanSeconds",
                  {"--seconds", "nan"},
                  "hookfall: --seconds: nan is not in the range 0 to 100000000 (see --help)"},
        BadNumber{"InfiniteSeconds",
                  {"--seconds", "inf"},
                  "hookfall: --seconds: inf is not in the range 0 to 100000000 (see --help)"},
        BadNumber{"NegativeSeconds",
                  {"--seconds", "-0.5"},
                  "hookfall: --seconds: -0.5 is not in the range 0 to 100000000 (see --help)"},
        BadNumber{"NegativeFrames",
                  {"--frames", "-1"},
                  "hookfall: --frames: -1 is not in the range 0 to 10000000000 (see --help)"},
        BadNumber{"FramesPastTheLimit",
                  {"--frames", "10000000001"},
                  "hookfall: --frames: 10000000001 is not in the range 0 to 10000000000 (see --help)"},
        BadNumber{
            "FramesBeyond64Bits",
            {"--frames", "99999999999999999999"},
            "hookfall: --frames: 99999999999999999999 is not in the range 0 to 10000000000 (see --help)"},
        BadNumber{"FramesNotWhole",
                  {"--frames", "1e3"},
                  "hookfall: --frames: 1e3 is not a whole number (0 to 10000000000) (see --help)"},
        BadNumber{"NegativeSeed",
                  {"--seed", "-1"},
                  "hookfall: --seed: -1 is not a whole number (0 to 18446744073709551615) (see --help)"},
        BadNumber{"HexadecimalSeed",
                  {"--seed", "0x10"},
                  "hookfall: --seed: 0x10 is not a whole number (0 to 18446744073709551615) (see --help)"},
        BadNumber{"SeedBeyond64Bits",
                  {"--seed", "1234567890123456789012345"},
                  "hookfall: --seed: 1234567890123456789012345 is not in the range 0 to 18446744073709551615 "
                  "(see --help)"},
        BadNumber{"EmptyDataDir",
                  {"--data-dir", ""},
                  "hookfall: --data-dir needs a folder; leave it out for the default one (see --help)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HostCommandLine, TakesTheEdgesOfTheRanges) {
    ParseResult parsed = ParseCommandLine({"--seed", "18446744073709551615"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // The largest unsigned 64-bit value, which would not survive a trip through a signed integer
    // or a double.
    EXPECT_EQ(parsed.options->seed, 18446744073709551615u);
    parsed = ParseCommandLine({"--seed", "0"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->seed, 0u);
    parsed = ParseCommandLine({"--frames", "10000000000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // The upper limit itself is accepted, while the table above refuses the next number,
    // 10000000001. It needs more than 32 bits.
    EXPECT_EQ(parsed.options->frames, 10000000000);
    parsed = ParseCommandLine({"--seconds", "0"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->seconds, 0.0);
    parsed = ParseCommandLine({"--seconds", "2.5"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // An exact comparison works because 2.5 has an exact binary form.
    EXPECT_EQ(parsed.options->seconds, 2.5);
}

TEST(HostCommandLine, ReadsTheRecordingAndInspectionOptions) {
    ParseResult parsed = ParseCommandLine({"--headless", "--record", "r.txt", "--replay", "p.txt",
                                           "--dump-state", "d.json", "--autoplay", "--seed", "9"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->recordFile, "r.txt");
    EXPECT_EQ(parsed.options->replayFile, "p.txt");
    EXPECT_EQ(parsed.options->dumpStateFile, "d.json");
    EXPECT_TRUE(parsed.options->autoplay);
    EXPECT_EQ(parsed.options->seed, 9u);
    // Tells a seed that was asked for from the default one; without --seed it stays false, as
    // checked at the end of this test.
    EXPECT_TRUE(parsed.options->seedGiven);

    // Autoplay was on in that command line, and it does not bring careless play with it.
    EXPECT_FALSE(parsed.options->careless);

    parsed = ParseCommandLine({"--headless", "--autoplay", "--careless"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->careless);
    // Careless play is the bot's: without it there is no one to be careless.
    parsed = ParseCommandLine({"--headless", "--careless"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);

    // With nothing but --headless given, the optional features must stay off; parsed is replaced
    // each time, so nothing carries over from the lines before.
    parsed = ParseCommandLine({"--headless"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_FALSE(parsed.options->autoplay);
    EXPECT_FALSE(parsed.options->seedGiven);
    EXPECT_TRUE(parsed.options->replayFile.empty());
}

}  // namespace
}  // namespace host
