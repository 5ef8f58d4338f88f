// The portable progress file and its link: what one device writes another reads back whole,
// and anything damaged, edited, foreign, cut or oversized is refused with no progress.

#include "game/state/ProgressFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/LinkText.h"
#include "engine/services/Preferences.h"
#include "game/state/SaveLoad.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

namespace PF = ProgressFile;

// Its digits are written out again in the expected text and in the edits further down, so they
// have to change together.
constexpr std::uint64_t kAnchor = 638'700'000'000'000'000;  // a day in 2025, UTC ticks

// A record as the store writes it: its digest set.
SaveData Signed(SaveData record) {
    // SaveFileText works on the global SaveData::Instance, so the record is swapped in, given its
    // digest and copied out. The live record goes back last, so that other tests find the global
    // as it was.
    const SaveData live = SaveData::Instance;
    SaveData::Instance = record;
    SaveLoad::SaveFileText();
    record = SaveData::Instance;
    SaveData::Instance = live;
    return record;
}

// The record is signed because a progress file is refused when the save inside it fails its own
// check. The hooks are listed in order, as the reader demands, and the true means sound off.
Progress SomeProgress() {
    SaveData record;
    record.Level = 12;
    record.Coins = 950;
    record.Energy = 2;
    record.Size = 0.6f;
    record.Zone = 4;
    return Progress{Signed(record), {"GoldenHook", "SteelHook"}, true, kAnchor};
}

// Changes the first match only. A pattern that is not found fails the test but returns the text
// untouched, because replace would throw when given npos.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text with its digest line made again, as a careful editor would.
std::string Redigested(const std::string& text) {
    // The digest line ends the file, so the search starts from the back. The new digest covers
    // everything in front of that line.
    const std::size_t at = text.rfind("digest ");
    const std::string body = text.substr(0, at);
    return body + "digest " + SaveLoad::HashGenerator(body) + "\n";
}

TEST(ProgressFileTest, AProgressComesBackWholeFromItsFileAndItsLink) {
    const Progress progress = SomeProgress();
    const std::string text = PF::Write(progress);
    EXPECT_TRUE(
        text.starts_with("Hookfall progress 1\nsound off\nhook GoldenHook\nhook SteelHook\n"
                         "energy-anchor 638700000000000000\nsave\n{\n"))
        << text;
    const ProgressRead read = PF::Read(text);
    // ASSERT, because the lines below dereference the progress.
    ASSERT_TRUE(read.progress) << read.error;
    EXPECT_EQ(*read.progress, progress);
    EXPECT_EQ(PF::Write(*read.progress), text);  // one text per progress

    const std::string value = PF::LinkValue(progress);
    ASSERT_FALSE(value.empty());
    EXPECT_LT(value.size(), 2000u);  // short enough for a link shared in a message
    // A full address, just its fragment and the bare value must all be accepted, since a player
    // may paste any of them.
    for (const std::string& link :
         {"https://example.org/hookfall/#progress=" + value, "#progress=" + value, value}) {
        const ProgressRead fromLink = PF::ReadLink(link);
        ASSERT_TRUE(fromLink.progress) << fromLink.error;
        EXPECT_EQ(*fromLink.progress, progress);
    }
    // A file that went through a system with other line ends reads the same.
    std::string crlf;
    // The digest was made over plain newlines, so this text can pass only if the reader evens out
    // the line ends before it checks the digest.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(PF::Read(crlf).progress);
    EXPECT_EQ(*PF::Read(crlf).progress, progress);
}

TEST(ProgressFileTest, BadFilesAreRefusedWithTheirReason) {
    const std::string good = PF::Write(SomeProgress());
    struct Case {
        // Names the case in failure messages; the error field holds only a piece of the expected
        // refusal, not the whole of it.
        const char* what;
        std::string text;
        const char* error;
    };
    // The edits come in two depths. Left with the old digest, a change is refused as an edit. With
    // a fresh digest it gets past that check, and the deeper ones must catch it: the record's own
    // digest, the hook names and their order, the anchor and the sound. The version rows keep the
    // old digest yet expect the version message, so the version is judged first. The binary row
    // gives its length, 20 characters and 3 more, because a plain string constructor would stop at
    // the zero byte.
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"truncated", good.substr(0, good.size() / 2), "is cut short"},
        {"last newline gone", good.substr(0, good.size() - 1), "is cut short"},
        {"coins edited", Replace(good, "\"Coins\": 950", "\"Coins\": 99999"), "was edited"},
        {"hook added", Replace(good, "hook GoldenHook\n", "hook GoldenHook\nhook MysteryHook\n"),
         "was edited"},
        {"anchor moved", Replace(good, "638700000000000000", "638000000000000000"), "was edited"},
        {"coins edited, file redigested", Redigested(Replace(good, "\"Coins\": 950", "\"Coins\": 99999")),
         "save record that does not check out"},
        {"hook added, redigested",
         Redigested(Replace(good, "hook SteelHook\n", "hook SteelHook\nhook Z hook\n")),
         "names a hook no game has"},
        {"hooks out of order",
         Redigested(Replace(good, "hook GoldenHook\nhook SteelHook\n", "hook SteelHook\nhook GoldenHook\n")),
         "out of order"},
        {"anchor not a time", Redigested(Replace(good, "638700000000000000", "1")), "not a real time"},
        {"sound unknown", Redigested(Replace(good, "sound off", "sound loud")), "neither on nor off"},
        {"no save", Redigested(good.substr(0, good.find("save\n"))), "no save record"},
        {"newer version", Replace(good, "Hookfall progress 1", "Hookfall progress 2"),
         "another version of the game (progress 2)"},
        {"version with a tab", Replace(good, "Hookfall progress 1", "Hookfall progress 2\tx"),
         "another version of the game"},
        {"another game's JSON", "{\"player\": \"x\", \"score\": 10}\n", "JSON of another kind"},
        {"the save file itself", Signed(SaveData()).ToJsonText(), "JSON of another kind"},
        {"not text", std::string("Hookfall progress 1\n\0\x01\x02", 23), "not a text file"},
        {"other bytes", "\x89PNG\r\n\x1a\n", "not a text file"},
        {"oversized", good + std::string(PF::kMaxBytes, ' '), "too large"},
        {"digest mangled", Replace(good, "digest ", "digest X"), "digest line"},
    };
    for (const Case& c : cases) {
        const ProgressRead read = PF::Read(c.text);
        EXPECT_FALSE(read.progress) << c.what;
        for (const char ch : read.error)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.what << ": a refusal is one printable line";
        // Looks for the piece anywhere in the message, so the rest of the wording may change
        // freely.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
    }
}

TEST(ProgressFileTest, BadLinksAreRefused) {
    const std::string value = PF::LinkValue(SomeProgress());
    std::string edited = value;
    // Swaps in B where an A already stands, so the character is certain to change while still
    // being a letter that links may contain.
    edited[value.size() / 2] = edited[value.size() / 2] == 'A' ? 'B' : 'A';
    // Properly encoded but not a progress, so it decodes and has to be refused by the reader of
    // the text.
    const std::string otherText = engine::EncodeLinkText("{\"player\": 1}\n").value;
    struct Case {
        std::string link;
        const char* error;
    };
    // The first two rows cut the value to a multiple of four characters, and to one more than
    // that. For 1001 characters, (1001 - 8) / 4 * 4 is 992, so they keep 992 and 993: one ends on
    // a whole group of four, the other within a group.
    const Case cases[] = {
        {"https://example.org/#progress=" + value.substr(0, (value.size() - 8) / 4 * 4), "cut short"},
        {"https://example.org/#progress=" + value.substr(0, (value.size() - 8) / 4 * 4 + 1), "cut short"},
        {"https://example.org/#progress=" + edited, ""},
        {"https://example.org/#progress=" + value + "!", "damaged"},
        {"https://example.org/#run=" + value, "not a Hookfall progress link"},
        {"https://example.org/#progress=" + otherText, "JSON of another kind"},
        {"https://example.org/#progress=" + std::string(PF::kMaxLinkChars + 4, 'A'), "too long"},
        {"https://example.org/#progress=", "not a Hookfall progress link"},
    };
    for (const Case& c : cases) {
        const ProgressRead read = PF::ReadLink(c.link);
        EXPECT_FALSE(read.progress) << c.link;
        // Checked on its own so that no refusal can come back without a reason.
        EXPECT_FALSE(read.error.empty());
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.link << ": " << read.error;
    }
}

TEST(ProgressFileTest, WhatAnImportWouldLoseIsNamed) {
    const Progress current = SomeProgress();
    // These records are changed without being signed again. The comparison looks at their values
    // only, and no reader checks their digests here.
    Progress lower = current;
    lower.record.Level = 5;
    lower.record.Coins = 100;
    lower.hooks = {"SteelHook"};
    // Only what goes down is named, each with the file's own value; SteelHook is in both and is
    // left out.
    EXPECT_EQ(PF::JoinPhrases(PF::WhatWouldBeLost(current, lower)),
              "level 12 (the file has 5), 950 coins (the file has 100) and the hook GoldenHook");
    Progress higher = current;
    higher.record.Level = 13;
    // Added at the end, where it keeps the hooks in order.
    higher.hooks.push_back("ZincHook");
    // Gains are no loss, and neither is importing the very same progress.
    EXPECT_TRUE(PF::WhatWouldBeLost(current, higher).empty());
    EXPECT_TRUE(PF::WhatWouldBeLost(current, current).empty());
    EXPECT_EQ(PF::Summary(current), "level 12, 950 coins, hooks GoldenHook SteelHook");
    // An untouched Progress reads as a new game, so this also pins the starting level and coins.
    EXPECT_EQ(PF::Summary(Progress{}), "level 1, 100 coins, no hooks bought");
}

TEST(ProgressFileTest, PreferencesGoBothWaysAndImportingTwiceGivesNothingMore) {
    // A new folder each time, so no keys left by an earlier run can decide the result.
    const auto folderPath = testsupport::FreshTestFolder("progress-prefs-");
    engine::Log log;
    engine::Preferences prefs(engine::DataFolder(folderPath.string()), log);
    // The device starts out different from the incoming progress in all three respects: a hook the
    // file lacks, sound on, and another anchor.
    prefs.SetInt("Unlocked.OldHook", 1);
    prefs.SetInt("SoundOff", 0);
    prefs.SetString("LastOpen", "638800000000000000");
    prefs.SetInt("LastOpenUtc", 1);
    prefs.SetInt("Other", 7);  // not progress: left alone

    const Progress incoming = SomeProgress();
    PF::ToPreferences(incoming, prefs, kAnchor + 5);
    // The record is passed in because the preferences supply only the hooks, the sound setting and
    // the anchor.
    const Progress once = PF::FromPreferences(incoming.record, prefs);
    EXPECT_EQ(once, incoming);  // the old hook went, the file's hooks, sound and anchor came
    EXPECT_FALSE(prefs.HasKey("Unlocked.OldHook"));
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(prefs.GetInt("LifTim", -1), 0);
    EXPECT_EQ(prefs.GetInt("Other"), 7);
    // The later time given here must make no difference: the file has an anchor, so that one is
    // written again. Otherwise repeated imports would keep shifting the wait.
    PF::ToPreferences(incoming, prefs, kAnchor + 999);
    EXPECT_EQ(PF::FromPreferences(incoming.record, prefs), once);  // the anchor as it was, not now

    // A file without an anchor restarts the wait from now: no refill is owed for it.
    Progress noAnchor = incoming;
    noAnchor.anchor.reset();
    PF::ToPreferences(noAnchor, prefs, kAnchor + 7);
    // With no anchor in the file, the time passed in is stored instead.
    EXPECT_EQ(prefs.GetString("LastOpen"), std::to_string(kAnchor + 7));
    // An older game's local-time anchor is not carried.
    prefs.DeleteKey("LastOpenUtc");
    // LastOpen is still stored, but without the LastOpenUtc mark it cannot be taken as UTC, so the
    // progress comes back with no anchor.
    EXPECT_FALSE(PF::FromPreferences(incoming.record, prefs).anchor);
}

}  // namespace
}  // namespace game
