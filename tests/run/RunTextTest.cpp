// The run's text form and its link: what is written reads back the same, and every way a run
// or a link can be wrong is refused with its kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/LinkText.h"
#include "game/run/Run.h"
#include "game/run/RunLink.h"
#include "game/state/SaveLoad.h"
#include "tests/support/ParamName.h"

namespace game {
namespace {

// The sample every test below starts from. The refusal cases search its written text for exact
// pieces such as "Coins":345, UseGun=1, " 7000 2" and "end over 3600", so a value changed here has
// to be changed in those strings too.
game::Run SampleRun() {
    game::Run run;
    run.player = "3FA2";
    run.seed = 42;
    run.draws = 1234;
    // The last of these times and framePhase end the same line of the text as " 7000 2"; two
    // refused cases raise one or the other, to 20000 and to 3.
    run.times = {5'000'000, 6'000'000, 7'000};
    run.framePhase = 2;
    run.gravityY = -5.0f;
    run.hostCanQuit = false;
    run.manager.SideBarValue = 2;
    run.manager.UseGun = true;
    run.record.Level = 7;
    run.record.Coins = 345;
    run.record.Size = 0.4f;
    run.startFrame = 90;
    run.end = {RunOutcome::Over, 3600, 7, 290, 4};
    // Kept in frame order, with two events sharing frame 300 whose order must survive. The
    // coordinates -4.1000004f and -4.1f are neighbouring floats: printed with six decimals both
    // would be -4.100000, so the round trip fails unless the writer keeps enough digits to tell
    // them apart.
    run.events = {
        {100, RunEventKind::Down, 0, {-0.53125f, -4.21f}},
        {101, RunEventKind::Move, 0, {-0.5f, -4.1000004f}},
        {135, RunEventKind::Up, 0, {-0.5f, -4.1f}},
        {200, RunEventKind::Back},
        {210, RunEventKind::KeyDown, 0, {}, 0, engine::Key::Left},
        {230, RunEventKind::KeyUp, 0, {}, 0, engine::Key::Left},
        {300, RunEventKind::AdClose},
        {300, RunEventKind::AdOpen},
        {301, RunEventKind::AdBanner, 0, {}, 3},
    };
    return run;
}

TEST(RunText, ReadsBackExactlyWhatWasWritten) {
    const game::Run run = SampleRun();
    const std::string text = FormatRun(run);
    const RunReadResult read = ParseRun(text);
    ASSERT_TRUE(read.run) << read.detail;
    EXPECT_EQ(read.run->events, run.events);
    EXPECT_EQ(read.run->end, run.end);
    EXPECT_EQ(read.run->times, run.times);
    EXPECT_EQ(SaveLoad::RecordText(read.run->record), SaveLoad::RecordText(run.record));
    EXPECT_TRUE(read.run->manager.UseGun);
    EXPECT_EQ(read.run->manager.SideBarValue, 2);
    EXPECT_FALSE(read.run->hostCanQuit);
    // Writing the parsed run again must give the same bytes, which catches a written field that
    // the reader drops or alters and that no comparison above looks at.
    EXPECT_EQ(FormatRun(*read.run), text);
}

TEST(RunLinkText, ALinkReadsBackTheRunAndNamesThePage) {
    const std::string link = MakeRunLink(SampleRun(), "https://example.org/hookfall/");
    ASSERT_TRUE(link.starts_with("https://example.org/hookfall/#run=")) << link;
    EXPECT_TRUE(LooksLikeRunLink(link));
    const RunReadResult read = ReadRunLink(link);
    ASSERT_TRUE(read.run) << read.detail;
    // Two runs are compared through their text, which covers whatever FormatRun writes without
    // listing fields.
    EXPECT_EQ(FormatRun(*read.run), FormatRun(SampleRun()));
    // The fragment alone, as a file might hold it, reads the same.
    EXPECT_TRUE(ReadRunLink(link.substr(link.find('#')) + "\n").run);
}

// A minute of steady play (a press every half second, a drag now and then) fits in a link far
// smaller than 4 KB once compressed.
TEST(RunLinkText, AMinuteOfPlayMakesASmallLink) {
    game::Run run = SampleRun();
    run.events.clear();
    run.end.frame = 3600;
    // Presses start at frames 100, 130 and so on to 3550, which makes 116 of them; 12 also drag
    // for five frames, giving 292 events in all. The bound of frame + 20 keeps the last release,
    // at 3562, before the end at 3600.
    for (std::int64_t frame = 100; frame + 20 < 3600; frame += 30) {
        // The remainder runs from 0 to 96, so x moves between -1.5 and 1.5 in steps of 1/32 and
        // the presses do not all compress to one repeated line.
        const float x = -1.5f + static_cast<float>(frame % 97) * 0.03125f;
        run.events.push_back({frame, RunEventKind::Down, static_cast<int>(frame % 2), {x, -4.5f}});
        if (frame % 300 == 100)
            for (int m = 1; m < 6; ++m)
                run.events.push_back(
                    {frame + m, RunEventKind::Move, 0, {x + 0.07f * static_cast<float>(m), -4.4f}});
        // Twelve frames after the press: later than the last drag move at +5 and earlier than the
        // next press at +30, so the list stays in frame order.
        run.events.push_back({frame + 12, RunEventKind::Up, static_cast<int>(frame % 2), {x, -4.5f}});
    }
    const std::string link = MakeRunLink(run, "");
    EXPECT_LT(link.size(), 4096u) << run.events.size() << " events";
}

struct BadRun {
    const char* name;
    const char* from;  // replaced in the sample run's text by `to`
    const char* to;
    RunReadError error;
};

class RunTextRefused : public ::testing::TestWithParam<BadRun> {};

TEST_P(RunTextRefused, WithItsKind) {
    std::string text = FormatRun(SampleRun());
    const std::size_t at = text.find(GetParam().from);
    // Stops a case whose piece is no longer in the sample's text; replace would otherwise throw on
    // npos.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    // With its check made anew, so each case meets the rule it is about.
    const RunReadResult read = ParseRun(WithFreshCheck(text));
    EXPECT_FALSE(read.run);
    EXPECT_EQ(read.error, GetParam().error) << read.detail;
    EXPECT_FALSE(read.detail.empty());
    // The detail may quote the bad input, and one case puts the bytes 0xff and 0x1d in the game
    // version. They must not reach the message raw.
    for (const char c : read.detail) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "a printable detail: " << read.detail;
}

TEST(RunText, AnEditAnywhereBreaksItsCheck) {
    std::string text = FormatRun(SampleRun());
    // The new number has the same length and is a valid coordinate, so only the check can tell
    // that the text was edited.
    text.replace(text.find("-0.53125"), 8, "-0.53126");
    const RunReadResult read = ParseRun(text);
    EXPECT_FALSE(read.run);
    EXPECT_EQ(read.error, RunReadError::Damaged) << read.detail;
    EXPECT_TRUE(ParseRun(WithFreshCheck(text)).run) << "the same edit with a new check is a run";
    EXPECT_EQ(ParseRun(FormatRun(SampleRun()) + "1 b\n").error, RunReadError::Damaged) << "a line after the check";
}

// Only the first match of each piece is replaced. Event lines give the distance from the event
// before: "1 ab 3" is the banner at 301, one frame after 300, so 9999 puts it at 10299, past the
// end at 3600. An end at 10 lies before startFrame 90. EditedCoins gets a fresh outer check, so
// the record's own digest has to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunTextRefused,
    ::testing::Values(
        BadRun{"NotARun", "hookfall-run 1", "hookfall-input 1", RunReadError::NotARun},
        BadRun{"NewerFormat", "hookfall-run 1", "hookfall-run 2", RunReadError::OtherVersion},
        BadRun{"OtherGameVersion", "game " HOOKFALL_VERSION, "game 0.0.1", RunReadError::OtherVersion},
        BadRun{"UnprintableGameVersion", "game " HOOKFALL_VERSION, "game 0.1\xff\x1d.0", RunReadError::OtherVersion},
        BadRun{"OtherSimulation", " sim 1", " sim 2", RunReadError::OtherVersion},
        BadRun{"EditedCoins", "\"Coins\":345", "\"Coins\":99999", RunReadError::Damaged},
        BadRun{"NoDigest", "\"hashOfSaveData\":\"", "\"hashOfSaveDatum\":\"", RunReadError::Damaged},
        BadRun{"BadManagerFlag", "UseGun=1", "UseGun=2", RunReadError::Damaged},
        BadRun{"MissingLine", "host noquit\n", "", RunReadError::Damaged},
        BadRun{"PhaseOutOfRange", " 7000 2\n", " 7000 3\n", RunReadError::Damaged},
        BadRun{"RemainderOfAWholeStep", " 7000 2\n", " 20000 2\n", RunReadError::Damaged},
        BadRun{"InputPastTheEnd", "\n1 ab 3", "\n9999 ab 3", RunReadError::Damaged},
        BadRun{"EndBeforeStart", "end over 3600", "end over 10", RunReadError::Damaged},
        BadRun{"NonFiniteCoordinate", "-0.53125", "nan", RunReadError::Damaged},
        BadRun{"FarCoordinate", "-0.53125", "-1e9", RunReadError::Damaged},
        BadRun{"UnknownKey", "k left", "k shift", RunReadError::Damaged},
        BadRun{"UnknownItem", "\n1 ab 3", "\n1 zz 3", RunReadError::Damaged},
        BadRun{"PlayerTagWithSpace", "player 3FA2", "player 3F A2", RunReadError::Damaged},
        BadRun{"BlankLine", "\n1 ab 3", "\n\n1 ab 3", RunReadError::Damaged}),
    testsupport::ByName{});

struct BadLink {
    const char* name;
    // A std::string, since most links here are built by the helpers below when the parameters are
    // made.
    std::string link;
    RunReadError error;
};

class RunLinkRefused : public ::testing::TestWithParam<BadLink> {};

TEST_P(RunLinkRefused, WithItsKindAndOneLineForThePlayer) {
    const RunReadResult read = ReadRunLink(GetParam().link);
    EXPECT_FALSE(read.run);
    EXPECT_EQ(read.error, GetParam().error) << read.detail;
    const std::string line = RunReadErrorText(read);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

std::string Good() {
    return MakeRunLink(SampleRun(), "http://localhost:8080/");
}
std::string Edited() {
    std::string link = Good();
    // Lands inside the encoded part: the address and "#run=" take 27 characters, and the index is
    // at least 33 for a link of that length or more. Swapping A and B makes sure the character
    // really changes.
    char& c = link[link.size() / 2 + 20];
    c = c == 'A' ? 'B' : 'A';
    return link;
}
// A link of any text, as an edited page might make.
std::string LinkOf(const std::string& text) {
    return "http://localhost:8080/#run=" + engine::EncodeLinkText(text).value;
}
// The check is left stale on purpose of the expected kind: the link must still be refused as
// OtherVersion, so the version has to be judged before the check.
std::string OtherVersionText() {
    std::string text = FormatRun(SampleRun());
    text.replace(text.find("game " HOOKFALL_VERSION), std::string("game " HOOKFALL_VERSION).size(),
                 "game 0.0.1");
    return text;
}

// A fragment that is not a run gives NotARun, while a run that cannot be decoded gives Damaged.
// The 200000 letters are all valid base64, so the size has to be refused before the content is
// judged. CutShort calls Good twice and relies on both links having the same length.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLinkRefused,
    ::testing::Values(BadLink{"CutShort", Good().substr(0, Good().size() - 40), RunReadError::Damaged},
                      BadLink{"Edited", Edited(), RunReadError::Damaged},
                      BadLink{"NoFragment", "http://localhost:8080/", RunReadError::NotARun},
                      BadLink{"ProgressLink", "http://localhost:8080/#progress=abc", RunReadError::NotARun},
                      BadLink{"NotARunInside", LinkOf("hello"), RunReadError::NotARun},
                      BadLink{"AnotherVersion", LinkOf(OtherVersionText()), RunReadError::OtherVersion},
                      BadLink{"NotBase64", "http://localhost:8080/#run=ab$cd", RunReadError::Damaged},
                      BadLink{"Oversized", "http://localhost:8080/#run=" + std::string(200000, 'A'),
                              RunReadError::TooLarge}),
    testsupport::ByName{});

}  // namespace
}  // namespace game
