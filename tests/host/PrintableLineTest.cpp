#include "app/host/PrintableLine.h"

#include <gtest/gtest.h>

#include <string>

#include "app/host/CommandLine.h"
#include "app/host/InputRecording.h"

namespace host {
namespace {

TEST(PrintableLineTest, EscapesControlBytesOnly) {
    struct Case {
        std::string text;
        std::string line;
    };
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
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << parsed.error;
}

TEST(PrintableLineTest, RecordingErrorQuotingAWordIsPrintable) {
    const RecordingReadResult read =
        ParseRecording("hookfall-input 1 seed 1\nframe \x1b[2J down 0 0 0\n", "r.txt");
    ASSERT_FALSE(read.recording);
    EXPECT_EQ(read.error.find('\x1b'), std::string::npos) << read.error;
}

}  // namespace
}  // namespace host
