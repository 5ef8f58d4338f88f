/*
 * Checks that text quoted from outside reaches the terminal as one printable line. The first test
 * compares PrintableLine's result with fixed strings. The others pass line ends and escape bytes
 * through the command-line parser, the recording parser and a headless run, and search the
 * returned error text for raw control bytes. The headless cases share one test body, and each case
 * changes one option so that the run stops with an error.
 */
#include "app/host/PrintableLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/host/CommandLine.h"
#include "app/host/HeadlessRunner.h"
#include "app/host/RecordingFormat.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

TEST(PrintableLineTest, EscapesControlBytesOnly) {
    struct Case {
        std::string text;
        std::string line;
    };
    // A control byte becomes a backslash, an x and two hex digits: the line end in a, b turns into
    // \x0a between them. The string with a zero byte needs its length, 3 + 1 + 3 = 7, because a
    // plain literal would end at the zero.
    const Case cases[] = {
        {"plain --frames 3", "plain --frames 3"},
        {"a\nb", "a\\x0ab"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"tab\tdel\x7f", "tab\\x09del\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays as it is
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableLine(c.text), c.line);
}

// Found by the command-line fuzzer: an argument with a line end or a terminal escape came
// back inside the error line.
TEST(PrintableLineTest, CommandLineErrorQuotingAnArgumentIsOneLine) {
    const ParseResult parsed = ParseCommandLine({"--\n\x1b[31mred"});
    ASSERT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    // Not even a closing line end is allowed here, unlike the headless run below, whose output
    // ends with one.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << parsed.error;
}

TEST(PrintableLineTest, RecordingErrorQuotingAWordIsPrintable) {
    const RecordingReadResult read =
        ParseRecording("hookfall-input 1 seed 1\nframe \x1b[2J down 0 0 0\n", "r.txt");
    ASSERT_FALSE(read.recording);
    EXPECT_EQ(read.error.find('\x1b'), std::string::npos) << read.error;
}

struct HeadlessErrorCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; the folder comes in
    // as an argument instead.
    void (*ask)(HostOptions& options, const std::string& folder);
    const char* says;  // the start of the one error line
};

class HeadlessErrorLineTest : public ::testing::TestWithParam<HeadlessErrorCase> {};

// Every error a run stops with quotes what it was given (a scene name, a path) as one printable
// line: a line end or a terminal escape in it never reaches the terminal raw.
TEST_P(HeadlessErrorLineTest, IsOnePrintableLine) {
    const std::string folder = (testsupport::TempRoot() / "error-lines").string();
    std::filesystem::create_directories(folder);
    HostOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.frames = 1;
    GetParam().ask(options, folder);
    std::ostringstream errors;
    HeadlessHooks hooks;
    // The run writes through this pointer, so the stream has to outlive the call.
    hooks.errors = &errors;
    EXPECT_EQ(RunHeadless(options, hooks), 2);
    const std::string text = errors.str();
    ASSERT_FALSE(text.empty());
    // The first line end is also the last character, which means exactly one finished line. On
    // empty text size() - 1 would wrap around, hence the ASSERT before it.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(text.rfind(GetParam().says, 0), 0u) << text;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessErrorLineTest,
    ::testing::Values(HeadlessErrorCase{"Scene",
                                        [](HostOptions& o, const std::string&) { o.scene = "Menu\n\x1b[2J"; },
                                        "hookfall: unknown scene Menu\\x0a\\x1b[2J"},
                      HeadlessErrorCase{"MissingReplay",
                                        [](HostOptions& o, const std::string& f) {
                                            o.replayFile = f + "/no\x1b[31m\nsuch.txt";
                                        },
                                        "hookfall: "},
                      HeadlessErrorCase{"UnwritableRecording",
                                        [](HostOptions& o, const std::string& f) {
                                            // Nothing creates no-dir, so the file cannot be opened
                                            // for writing.
                                            o.recordFile = f + "/no-dir/\x1b[31m\nr.txt";
                                        },
                                        "hookfall: cannot write the recording file "},
                      HeadlessErrorCase{"UnwritableLog",
                                        [](HostOptions& o, const std::string& f) {
                                            o.logFile = f + "/no-dir/\x1b[31m\nlog.txt";
                                        },
                                        "hookfall: cannot write the log file "}),
    [](const ::testing::TestParamInfo<HeadlessErrorCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace host
