/*
 * Checks how the game's progress survives saving, loading, tampering and failing file calls, using
 * real files in a throwaway folder. A fixture binds the static store to that folder and to a log,
 * and tests then drive it through the shared live record SaveData::Instance. Most of them save a
 * sample record, damage the file or inject a fault, load again, and compare the live record, the
 * file text and the exact log lines. The binding and the live record are process-wide, so each
 * fixture test sets them up and puts them back. Separate tests cover the saturating arithmetic and
 * the digest function, which need no folder.
 */
#include "game/state/SaveLoad.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Sha256.h"
#include "engine/platform/FileFaults.h"
#include "game/state/SaveLimits.h"
#include "tests/support/ParamName.h"
#include "tests/support/ReadFile.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::platform::FileCall;
using engine::platform::FileFault;
using engine::platform::FileFaults;
using Lines = std::vector<std::pair<LogLevel, std::string>>;

// Compared as a whole log line, so the wording, the capitals and the space before the exclamation
// mark must match what the store logs.
const char kModified[] = "Save file modification detected, Resetting your progress !";

// A record in which every field differs from its default.
SaveData SampleRecord() {
    // Differing from the defaults matters to the tests: a member that is lost on the way falls
    // back to its default, and this then shows up as a difference or a wrong digest.
    SaveData r(true, 12, 735, 12, true, 1.15f, 2, 11, 4, 6, 300, 70, 500, 200, 15.0f, 10.0f, 20.0f, 90, 700,
               2, 3, 2, 1, 8, 1, 1, 7, 2, 100, 0.6f, 150, 3, true, 2, 0.4f);
    // Zone is set apart from the constructor's arguments. The digest leaves it out, so tests also
    // rely on it being carried through the file on its own.
    r.Zone = 2;
    return r;
}

// Compares the stored bits, which == cannot do: 0.0f == -0.0f is true although the patterns are
// 0x00000000 and 0x80000000, and a NaN is unequal even to itself.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Pointers to the float members, so that tests can loop over them. A float field added to SaveData
// has to be listed here too, or the bitwise and round-trip checks pass over it.
constexpr float SaveData::*kFloatFields[] = {
    &SaveData::SideBarSize,      &SaveData::FreezeTime, &SaveData::DeaccelerationTime,
    &SaveData::NetCollectorTime, &SaveData::Size,       &SaveData::Health};

// Uses the record's own == first, then compares the floats bit by bit. The checks are EXPECT, so
// one run reports each differing float and not just the first.
void ExpectSameRecord(const SaveData& actual, const SaveData& expected) {
    EXPECT_EQ(actual, expected);
    for (auto field : kFloatFields) {
        EXPECT_TRUE(SameBits(actual.*field, expected.*field)) << actual.*field << " vs " << expected.*field;
    }
}

// Owns the folder and the log that the store is bound to. Since the store and SaveData::Instance
// are shared by the whole process, two of these tests must not run at once in threads of one
// process.
class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/hookfall-saveload-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        folder_ = std::make_unique<engine::DataFolder>(dir_);
        path_ = folder_->Join("SavedGame.json");
        // Hands out raw pointers to members of the fixture, so the folder must exist before this
        // call and both objects must outlive the binding.
        SaveLoad::Use(folder_.get(), &log_);
        SaveData::Instance = SaveData();
    }

    // Unbinds before anything is destroyed: the fixture's folder and log go away after TearDown,
    // and the store would otherwise be left with pointers to dead objects.
    void TearDown() override {
        SaveLoad::Use(nullptr, nullptr);
        SaveData::Instance = SaveData();
        std::filesystem::remove_all(dir_);
    }

    // Turns the log into plain pairs, so one comparison checks the number, order, level and text
    // of the lines together.
    Lines LogLines() const {
        Lines lines;
        for (const engine::LogLine& line : log_.Lines()) lines.emplace_back(line.level, line.text);
        return lines;
    }

    std::string FileText() const { return testsupport::ReadFile(path_); }

    // Binary mode keeps the bytes as given, and the stream's destructor flushes and closes the
    // file before the function returns, so a following load sees the full text.
    void WriteFileText(const std::string& text) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Saves record as the game would, then clears the log.
    void SaveRecord(const SaveData& record) {
        // The save also stamps the digest into SaveData::Instance, so a test that needs the record
        // exactly as stored copies it from there afterwards.
        SaveData::Instance = record;
        SaveLoad::SaveProgress();
        // A save that works logs nothing, so any line here means the test's starting point is
        // already wrong.
        ASSERT_EQ(LogLines(), Lines{});
    }

    // The start-up callers' way of loading: fresh defaults, then the file over them.
    void LoadAsAtStartUp() {
        // Emptying the log first means that the lines compared afterwards come from this load
        // alone.
        log_.Clear();
        // Wiping the live record makes the later checks meaningful: values seen after the load
        // must have come from the file or from the store itself, not from what the test left in
        // memory.
        SaveData::Instance = SaveData();
        SaveLoad::LoadProgress();
    }

    Lines LoadedCleanly() const { return {{LogLevel::Info, "Game Load Successful --> " + path_}}; }
    // The order is part of the expectation: the warning about the modified file comes before the
    // success line, which a reset reports as well.
    Lines LoadedAfterReset() const {
        return {{LogLevel::Warning, kModified}, {LogLevel::Info, "Game Load Successful --> " + path_}};
    }

    // After a reset: the live record and the file hold the defaults, and the file passes its
    // own check at the next start.
    void ExpectResetToDefaults() {
        // The digest is taken over from the live record so that the comparison is about the other
        // fields. Its length is checked by itself: SHA-256 gives 32 bytes, written as 64 hex
        // digits.
        SaveData expected;
        expected.hashOfSaveData = SaveData::Instance.hashOfSaveData;
        ExpectSameRecord(SaveData::Instance, expected);
        EXPECT_EQ(SaveData::Instance.hashOfSaveData.size(), 64u);
        // The second load proves that the reset wrote a valid file: one with a bad digest would
        // log the warning again instead of the single success line.
        LoadAsAtStartUp();
        EXPECT_EQ(LogLines(), LoadedCleanly());
        ExpectSameRecord(SaveData::Instance, expected);
    }

    std::string RejectedText() const {
        return testsupport::ReadFile(folder_->Join(SaveLoad::kRejectedFileName));
    }

    // A play-scene entry: fresh defaults, then the file over them, within the same run.
    void LoadAsAtSceneEntry() { LoadAsAtStartUp(); }

    // A new launch of the game: the store is bound again and knows nothing of the file.
    void Relaunch() {
        // Binding again makes the store forget what it held in memory, so a value found after the
        // load can only have come from the file.
        SaveLoad::Use(folder_.get(), &log_);
        LoadAsAtStartUp();
    }

    // Counts hidden entries as well, so a leftover temporary file, whose name starts with a dot,
    // is noticed. The empty braces are the end iterator.
    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    std::string dir_;
    std::string path_;
    // A pointer because the folder's path is known only once SetUp has made the directory. The
    // store borrows the object and does not own it.
    std::unique_ptr<engine::DataFolder> folder_;
    engine::Log log_;
};

// With no file present, loading must write a default record. The file is parsed back into a second
// record rather than trusting the live one.
TEST_F(SaveLoadTest, FirstStartWritesTheDefaults) {
    SaveLoad::LoadProgress();
    EXPECT_EQ(LogLines(), (Lines{{LogLevel::Info, "New Game Creation Successful --> " + path_}}));
    ASSERT_TRUE(std::filesystem::is_regular_file(path_));
    const auto json = engine::ParseJson(FileText());
    ASSERT_TRUE(json);
    SaveData fromFile;
    ASSERT_TRUE(fromFile.OverwriteFrom(*json));
    SaveData expected;
    expected.hashOfSaveData = fromFile.hashOfSaveData;
    EXPECT_EQ(fromFile, expected);
    // The default record already has the form that gets hashed, with Zone one and no digest, so
    // hashing its text directly must give the digest in the file.
    EXPECT_EQ(fromFile.hashOfSaveData, engine::Sha256Hex(SaveData().ToJsonText()));
}

// Three levels of the path are missing, so making just the last folder would not be enough.
TEST_F(SaveLoadTest, FirstStartMakesAMissingDataFolder) {
    const engine::DataFolder nested(dir_ + "/a/b/hookfall");
    SaveLoad::Use(&nested, &log_);
    SaveLoad::LoadProgress();
    EXPECT_EQ(LogLines(),
              (Lines{{LogLevel::Info, "New Game Creation Successful --> " + nested.Join("SavedGame.json")}}));
    EXPECT_TRUE(std::filesystem::is_regular_file(nested.Join("SavedGame.json")));
}

TEST_F(SaveLoadTest, GetSavePathJoinsTheFileName) {
    EXPECT_EQ(SaveLoad::GetSavePath(), dir_ + "/SavedGame.json");
}

struct FloatCase {
    const char* name;
    float value;
    const char* text;  // as it must appear in the file
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// failure messages. Without it the struct would be shown as raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadFloatTest : public SaveLoadTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(SaveLoadFloatTest, RoundTripKeepsEveryValueBitForBit) {
    // The text form keeps any float in any float field.
    SaveData anyRecord = SampleRecord();
    // Ranges play no part here: the text form has to carry even values that the store would turn
    // down on loading.
    for (auto field : kFloatFields) anyRecord.*field = GetParam().value;
    const std::string text = anyRecord.ToJsonText();
    // The closing comma and newline pin the whole number down. For 0.2, a file holding
    // 0.20000000298 would contain the digits 0.2 but not the text searched for.
    EXPECT_NE(text.find(std::string("\"Size\": ") + GetParam().text + ",\n"), std::string::npos) << text;
    SaveData read;
    ASSERT_TRUE(read.OverwriteFromText(text));
    ExpectSameRecord(read, anyRecord);

    // The store keeps it through a file in every field whose range holds it.
    SaveData record = SampleRecord();
    bool anyField = false;
    // Each field is tried alone on top of those already accepted, so one field's narrow range does
    // not rule out the others. For 5.0, FreezeTime takes the value, while Health, for which 2.0 is
    // already too much, keeps the sample's.
    for (auto field : kFloatFields) {
        SaveData tried = record;
        tried.*field = GetParam().value;
        if (SaveLimits::FirstFieldOutOfRange(tried)) continue;
        record = tried;
        anyField = true;
    }
    // When no field can hold the value, the record is still the plain sample, and sending it
    // through a file would say nothing about this case.
    if (!anyField) return;
    SaveRecord(record);
    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    // The saved record carries a digest that this local copy lacks, so it is taken over before
    // comparing.
    record.hashOfSaveData = SaveData::Instance.hashOfSaveData;
    ExpectSameRecord(SaveData::Instance, record);
}

// Whole checks that a float without a fraction still gets one in the text. Nine significant digits
// identify a float if the text is rounded once, yet RoundsTwice expects sixteen: a shorter text
// read as a double and then narrowed can land on the neighbouring float.
INSTANTIATE_TEST_SUITE_P(
    Values, SaveLoadFloatTest,
    ::testing::Values(FloatCase{"PointTwo", 0.2f, "0.2"}, FloatCase{"PointOne", 0.1f, "0.1"},
                      FloatCase{"Tiny", 1e-7f, "1e-07"}, FloatCase{"Huge", 3.4e38f, "3.4e+38"},
                      FloatCase{"TwelveAndAHalf", 12.5f, "12.5"}, FloatCase{"Whole", 5.0f, "5.0"},
                      FloatCase{"Negative", -0.6f, "-0.6"},
                      FloatCase{"RoundsTwice", std::bit_cast<float>(0x15ae43fdu), "7.038530691851209e-26"}),
    [](const auto& p) { return std::string(p.param.name); });

// Starts from a Zone other than one and a stale digest, so both have to be actively reset in the
// copy. The live record must stay as it was, since the game goes on using it.
TEST_F(SaveLoadTest, DigestCopyHasZoneOneAndNoDigest) {
    SaveData::Instance = SampleRecord();
    SaveData::Instance.Zone = 4;
    SaveData::Instance.hashOfSaveData = "stale";
    const SaveData before = SaveData::Instance;

    const SaveData copy = SaveLoad::SaveObjectCreator();
    EXPECT_EQ(SaveData::Instance, before);
    SaveData expected = before;
    expected.Zone = 1;
    expected.hashOfSaveData.clear();
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(SaveLoad::SaveObjectJSON(), expected.ToJsonText());
}

// The file and the hashed text differ on purpose: the file has the live Zone 4 and the digest,
// while the digest is taken over a copy with Zone 1 and an empty digest.
TEST_F(SaveLoadTest, FileHoldsLiveZoneAndTheDigestOfTheCopy) {
    SaveData record = SampleRecord();
    record.Zone = 4;
    SaveRecord(record);
    // Hashing again after the save gives the same result because the copy drops the digest that
    // the save has just stamped in.
    const std::string digest = SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON());
    EXPECT_EQ(SaveData::Instance.hashOfSaveData, digest);
    const auto json = engine::ParseJson(FileText());
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["Zone"], 4);
    EXPECT_EQ((*json)["hashOfSaveData"], digest);
    record.hashOfSaveData = digest;
    EXPECT_EQ(FileText(), record.ToJsonText());
}

struct Tamper {
    const char* name;
    std::function<void(engine::Json&)> change;
    // True when the change must make the digest check fail and cost the player the record.
    bool resets;
};

void PrintTo(const Tamper& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadTamperTest : public SaveLoadTest, public ::testing::WithParamInterface<Tamper> {};

// Edits the saved file through its parsed JSON, so the result is still well-formed and a reset can
// only be due to the content.
TEST_P(SaveLoadTamperTest, ResetsExactlyWhenACoveredValueOrTheDigestChanged) {
    SaveRecord(SampleRecord());
    const SaveData saved = SaveData::Instance;
    auto json = engine::ParseJson(FileText());
    ASSERT_TRUE(json);
    GetParam().change(*json);
    WriteFileText(engine::DumpJson(*json));

    // Read back before the load, because a reset moves this text to the rejected file and puts a
    // fresh save at the path.
    const std::string tampered = FileText();
    LoadAsAtStartUp();
    if (GetParam().resets) {
        EXPECT_EQ(LogLines(), LoadedAfterReset());
        EXPECT_EQ(RejectedText(), tampered) << "the rejected file was not kept aside";
        ExpectResetToDefaults();
    } else {
        EXPECT_EQ(LogLines(), LoadedCleanly());
        SaveData expected = saved;
        // Bound to OnlyZoneChanged, the one case that does not reset and that sets Zone to 9.
        // Another accepted case would need an expectation of its own.
        expected.Zone = 9;
        ExpectSameRecord(SaveData::Instance, expected);
    }
}

std::string ToUpper(std::string text) {
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// EnergyMissing leaves Energy at its default, which differs from the sample, so the recomputed
// digest no longer matches. DigestUpperCase shows that the comparison is case-sensitive although
// both spellings mean the same number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLoadTamperTest,
    ::testing::Values(
        Tamper{"CoinsRaised", [](engine::Json& j) { j["Coins"] = j["Coins"].get<int>() + 1000; }, true},
        Tamper{"SizeChanged", [](engine::Json& j) { j["Size"] = 0.0; }, true},
        Tamper{"EnergyMissing", [](engine::Json& j) { j.erase("Energy"); }, true},
        Tamper{"DigestUpperCase",
               [](engine::Json& j) { j["hashOfSaveData"] = ToUpper(j["hashOfSaveData"].get<std::string>()); },
               true},
        Tamper{"DigestMissing", [](engine::Json& j) { j.erase("hashOfSaveData"); }, true},
        Tamper{"OnlyZoneChanged", [](engine::Json& j) { j["Zone"] = 9; }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Files that cannot be used at all are handled like tampered ones: a fresh game, never a crash.
struct Malformed {
    const char* name;
    // Replaces the good save at path with the bad one; gets the good file's text.
    std::function<void(const std::string& path, const std::string& dir, const std::string& good)> make;
};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadMalformedTest : public SaveLoadTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(SaveLoadMalformedTest, ResetsToANewGameKeepingTheFileAside) {
    SaveRecord(SampleRecord());
    GetParam().make(path_, dir_, FileText());
    // Read after the damage is done, since this is the text that must turn up in the rejected
    // file.
    const std::string rejected = FileText();

    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedAfterReset());
    EXPECT_EQ(RejectedText(), rejected);
    ExpectResetToDefaults();
}

// A free function because the case lambdas below run without a fixture and cannot reach
// WriteFileText.
void Overwrite(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The cases fail at different stages: text cut in half does not parse, an array parses but is no
// object, and Coins as a string is an object with a member of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLoadMalformedTest,
    ::testing::Values(Malformed{"NotJson",
                                [](const std::string& path, const std::string&, const std::string& good) {
                                    Overwrite(path, good.substr(0, good.size() / 2));
                                }},
                      Malformed{"Empty", [](const std::string& path, const std::string&,
                                            const std::string&) { Overwrite(path, ""); }},
                      Malformed{"JsonArray",
                                [](const std::string& path, const std::string&, const std::string& good) {
                                    Overwrite(path, "[" + good + "]");
                                }},
                      Malformed{"MemberOfWrongType",
                                [](const std::string& path, const std::string&, const std::string& good) {
                                    auto json = engine::ParseJson(good);
                                    (*json)["Coins"] = "735";
                                    Overwrite(path, engine::DumpJson(*json));
                                }},
                      Malformed{"TwoMebibytes",
                                // Valid JSON with the right digest, only far too long.
                                [](const std::string& path, const std::string&, const std::string& good) {
                                    // 2 << 20 is 2,097,152 spaces on top of the good save.
                                    // Trailing spaces are legal in JSON, so the length alone has
                                    // to cause the rejection.
                                    Overwrite(path, good + std::string(2 << 20, ' '));
                                }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveLoadTest, LongFileUnderTheLimitStillLoads) {
    SaveRecord(SampleRecord());
    const SaveData saved = SaveData::Instance;
    // Pads the file to exactly 1 << 20 = 1,048,576 bytes. It still passes the check because the
    // digest covers the record's values and not the file's own text. With the TwoMebibytes case
    // this brackets the size limit from both sides.
    WriteFileText(FileText() + std::string((1 << 20) - FileText().size(), ' '));
    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    ExpectSameRecord(SaveData::Instance, saved);
}

// Something that is not a plain file where the save should be: unreadable, not missing. It is
// kept, warned about and never written over (a FIFO must not hold the start either).
struct NotAFile {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    // Checks that the object itself survived; its presence under the path is not enough, since a
    // new save would have the same name.
    std::function<bool(const std::string& path)> stillThere;
};

class SaveLoadNotAFileTest : public SaveLoadTest, public testing::WithParamInterface<NotAFile> {};

// No save is made first, because the path must be free for the object. The load may log one
// warning and must leave defaults in memory.
TEST_P(SaveLoadNotAFileTest, IsLeftAloneAndNothingIsWrittenOverIt) {
    GetParam().make(path_, dir_);
    LoadAsAtStartUp();
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << lines.back().second;
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of
    // the line is left open, and the message prints it on failure.
    EXPECT_EQ(lines[0].second.rfind("Save file cannot be read, left as it is", 0), 0u) << lines[0].second;
    EXPECT_EQ(SaveData::Instance, SaveData());
    // Gives the following save something new to write, so leaving the path alone is a decision of
    // the store and not a lack of changes.
    SaveData::Instance.Coins = 500;
    SaveLoad::SaveProgress();
    EXPECT_TRUE(GetParam().stillThere(path_)) << "written over";
    // An unreadable path is not treated as a rejected save, so nothing may have been moved aside
    // either.
    EXPECT_FALSE(std::filesystem::exists(folder_->Join(SaveLoad::kRejectedFileName)));
}

// Opening a FIFO for reading normally blocks until a writer appears, so a mistake there hangs the
// test instead of failing it. The two links look missing or broken when followed, yet they must
// not be taken for a first start.
INSTANTIATE_TEST_SUITE_P(
    Things, SaveLoadNotAFileTest,
    testing::Values(NotAFile{"Folder",
                             [](const std::string& path, const std::string&) {
                                 std::filesystem::create_directory(path);
                                 std::ofstream(path + "/keep") << "not ours";
                             },
                             [](const std::string& path) {
                                 return std::filesystem::is_regular_file(path + "/keep");
                             }},
                    NotAFile{"Fifo",
                             [](const std::string& path, const std::string&) {
                                 ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                             },
                             [](const std::string& path) { return std::filesystem::is_fifo(path); }},
                    NotAFile{"LinkToNothing",
                             [](const std::string& path, const std::string& dir) {
                                 std::filesystem::create_symlink(dir + "/unmounted/SavedGame.json", path);
                             },
                             [](const std::string& path) {
                                 // is_symlink looks at the link and exists follows it. Together
                                 // they show that the link is still there and that no save was
                                 // written to its target.
                                 return std::filesystem::is_symlink(path) && !std::filesystem::exists(path);
                             }},
                    NotAFile{"LinkLoop",
                             [](const std::string& path, const std::string&) {
                                 std::filesystem::create_symlink(path, path);
                             },
                             [](const std::string& path) { return std::filesystem::is_symlink(path); }}),
    [](const testing::TestParamInfo<NotAFile>& thing) { return std::string(thing.param.name); });

// Lets the process write no file longer than bytes while it lives; writes beyond fail with
// EFBIG instead of raising SIGXFSZ. Binds root too, unlike file permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Lowers just the soft limit, which an unprivileged process may raise again up to the hard
        // one. The limit binds the whole process, so other files written in this scope, such as
        // redirected test output, are affected too.
        getrlimit(RLIMIT_FSIZE, &old_);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse, lifting the limit while the signal is still ignored, so no
    // write in between can raise it with the old handler back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the old limit when it dies, while the original is still meant to hold
    // it down.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

TEST_F(SaveLoadTest, FailedWriteKeepsThePreviousFileAndTheRecord) {
    SaveRecord(SampleRecord());
    const std::string previous = FileText();
    SaveData::Instance.Coins = 9999;
    {
        // No save fits in 64 bytes, as the digest alone takes 64 characters. The scope ends before
        // the checks, so they run under the normal limit.
        const FileSizeLimit limit(64);
        SaveLoad::SaveProgress();
    }
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[0].second.rfind("Save failed, previous save kept --> " + path_ + ": ", 0), 0u)
        << lines[0].second;
    EXPECT_EQ(FileText(), previous);
    // One entry is the previous save itself; a second would be a partly written temporary file.
    EXPECT_EQ(EntriesInFolder(), 1u) << "temporary file left behind";
    EXPECT_EQ(SaveData::Instance.Coins, 9999);
}

// A save that failed, then a scene change that loads the file: the newer progress in memory
// must not be dropped for the older file.
struct FailedSave {
    const char* name;
    FileFault fault;
    // True when the fault still holds at the first scene change, so that the retry made there
    // fails as well.
    bool stillFailingAtLoad;
};

void PrintTo(const FailedSave& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadFailedSaveTest : public SaveLoadTest, public ::testing::WithParamInterface<FailedSave> {};

// Saves the sample, lets the save with 9999 coins fail, then enters a scene. Entering wipes the
// live record first, so 9999 can come back only if the store kept the unsaved record itself.
TEST_P(SaveLoadFailedSaveTest, TheNextSceneKeepsTheNewerProgress) {
    SaveRecord(SampleRecord());
    const std::string previous = FileText();
    {
        // The faults apply until the end of this block, which is where the disk starts to work
        // again for the load that follows.
        FileFaults faults;
        faults.Add(GetParam().fault);
        SaveData::Instance.Coins = 9999;
        SaveLoad::SaveProgress();
        EXPECT_EQ(FileText(), previous);
        if (GetParam().stillFailingAtLoad) {
            LoadAsAtSceneEntry();
            EXPECT_EQ(SaveData::Instance.Coins, 9999);
            // The second failed attempt must leave the older file whole, just like the first.
            EXPECT_EQ(FileText(), previous);
        }
    }
    LoadAsAtSceneEntry();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    EXPECT_EQ(SaveData::Instance.Coins, 9999);
    Relaunch();  // the retried save reached the file
    EXPECT_EQ(LogLines(), LoadedCleanly());
    EXPECT_EQ(SaveData::Instance.Coins, 9999);
}

// The cases break saving at its separate steps: opening the temporary file, writing, syncing and
// renaming. The .tmp- filter confines the open fault to temporary files, so the existing save can
// still be read.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveLoadFailedSaveTest,
    ::testing::Values(FailedSave{"DiskFullOnWrite", {FileCall::Write, ENOSPC}, false},
                      FailedSave{"ReadOnlyFolder", {FileCall::Open, EROFS, ".tmp-"}, false},
                      FailedSave{"SyncFails", {FileCall::Sync, EIO}, false},
                      FailedSave{"RenameRefused", {FileCall::Rename, EACCES}, false},
                      FailedSave{"StillFullAtTheNextScene", {FileCall::Write, ENOSPC}, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A read that fails is not a modified file: retried, and if it keeps failing the file stays
// as it is and nothing is written over it.
struct FailedRead {
    const char* name;
    FileFault fault;
    bool recovers;        // the retries get through
    bool afterFirstLoad;  // a play-scene entry after a good load in this run
};

void PrintTo(const FailedRead& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadFailedReadTest : public SaveLoadTest, public ::testing::WithParamInterface<FailedRead> {};

// Reads the same good file in a new launch or later in a run. If the retries get through, the load
// looks like any other; if not, the checks split on whether this run already had progress to go on
// with.
TEST_P(SaveLoadFailedReadTest, NeverReplacesAFileItCouldNotRead) {
    SaveRecord(SampleRecord());
    const SaveData saved = SaveData::Instance;
    const std::string text = FileText();
    // Makes the store forget the save just made, so that without a first load it has no progress
    // of its own to fall back on.
    SaveLoad::Use(folder_.get(), &log_);  // a new launch
    if (GetParam().afterFirstLoad) {
        LoadAsAtStartUp();
        ASSERT_EQ(LogLines(), LoadedCleanly());
    }
    FileFaults faults;
    faults.Add(GetParam().fault);
    LoadAsAtSceneEntry();
    if (GetParam().recovers) {
        EXPECT_EQ(LogLines(), LoadedCleanly());
        ExpectSameRecord(SaveData::Instance, saved);
        return;
    }
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u) << lines.back().second;
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[0].second.rfind("Save file cannot be read, left as it is", 0), 0u) << lines[0].second;
    SaveLoad::SaveProgress();  // as the play scene does at once
    // With an earlier good load, the store's own copy stands in for the file. Without one, memory
    // holds a new game, and saving it would destroy the real progress, so the save has to be
    // skipped.
    if (GetParam().afterFirstLoad) {
        // The progress this run already had plays on.
        SaveData expected = saved;
        expected.hashOfSaveData = SaveData::Instance.hashOfSaveData;
        ExpectSameRecord(SaveData::Instance, expected);
    } else {
        EXPECT_EQ(SaveData::Instance.Level, 1);
        EXPECT_EQ(FileText(), text) << "a new game was written over a file that could not be read";
        EXPECT_EQ(LogLines().back().second.rfind("Save skipped", 0), 0u) << LogLines().back().second;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_->Join(SaveLoad::kRejectedFileName)));
    faults.Clear();
    LoadAsAtSceneEntry();  // readable again: the file's progress comes back
    // The digest is compared here too, so the record must be the one originally saved and not one
    // written since with other values.
    ExpectSameRecord(SaveData::Instance, saved);
}

// The two cases named Once are the ones whose retry succeeds. The rest go on failing until the
// test clears the faults, and the last two strike after a good load.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveLoadFailedReadTest,
    ::testing::Values(
        FailedRead{"IoErrorOnce", {FileCall::Read, EIO, "SavedGame", 0, 1}, true, false},
        FailedRead{"TooManyOpenFilesOnce", {FileCall::Open, EMFILE, "SavedGame", 0, 1}, true, false},
        FailedRead{"IoErrorAlways", {FileCall::Read, EIO}, false, false},
        FailedRead{"PermissionAlways", {FileCall::Open, EACCES, "SavedGame"}, false, false},
        FailedRead{"IoErrorAtASceneEntry", {FileCall::Read, EIO}, false, true},
        FailedRead{"TooManyOpenFilesAtASceneEntry", {FileCall::Open, EMFILE, "SavedGame"}, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The first bad file is moved aside and replaced by a fresh save; the second bad text then
// overwrites that save and takes the place of the first in the rejected file. Two entries remain:
// the current save and one rejected file.
TEST_F(SaveLoadTest, OnlyTheNewestRejectedFileIsKept) {
    SaveRecord(SampleRecord());
    WriteFileText("first bad");
    LoadAsAtStartUp();
    WriteFileText("second bad");
    LoadAsAtStartUp();
    EXPECT_EQ(RejectedText(), "second bad");
    EXPECT_EQ(EntriesInFolder(), 2u);
}

// When the move aside fails, the file at the path is the only copy of what the player had, so the
// reset happens in memory and a later save must not replace it.
TEST_F(SaveLoadTest, ARejectedFileThatCannotBeKeptAsideStaysInPlace) {
    WriteFileText("bad");
    FileFaults faults;
    faults.Add({FileCall::Rename, EACCES});
    LoadAsAtStartUp();
    const Lines lines = LogLines();
    // The failed move is reported before the usual modification warning. The third line is
    // counted, but its text is not fixed here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second.rfind("Cannot keep the rejected save file aside", 0), 0u) << lines[0].second;
    EXPECT_EQ(lines[1], (std::pair{LogLevel::Warning, std::string(kModified)}));
    EXPECT_EQ(SaveData::Instance.Level, 1);
    SaveLoad::SaveProgress();
    EXPECT_EQ(FileText(), "bad");
}

// A new game that could not be written must leave just the failure warning and no line claiming
// success. Once the folder can be written again, entering a scene is enough to create the file.
TEST_F(SaveLoadTest, NewGameIsReportedOnlyOnceItIsWritten) {
    FileFaults faults;
    faults.Add({FileCall::Open, EROFS, ".tmp-"});
    LoadAsAtStartUp();
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second.rfind("Save failed, previous save kept --> " + path_, 0), 0u)
        << lines[0].second;
    faults.Clear();
    LoadAsAtSceneEntry();  // the failed save is tried again first
    EXPECT_TRUE(std::filesystem::is_regular_file(path_));
}

// Binding alone does the cleaning, as no load or save runs in between. The second file differs
// only in the name it is a temporary of, which shows that the match covers the save's own name and
// not the .tmp- part alone.
TEST_F(SaveLoadTest, LeftoverTemporariesAreRemovedWhenTheFolderIsBound) {
    const std::string leftover = dir_ + "/.SavedGame.json.tmp-999999999-0123456789abcdef";
    const std::string others = dir_ + "/.other.json.tmp-999999999-0123456789abcdef";
    std::ofstream(leftover) << "half a save";
    std::ofstream(others) << "not ours";
    SaveLoad::Use(folder_.get(), &log_);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(others));
}

TEST_F(SaveLoadTest, ATakenTemporaryNameIsDrawnAgain) {
    // In place before the save, so that the save's first attempt to create its temporary file is
    // the one that fails.
    FileFaults faults;
    faults.Add({FileCall::Open, EEXIST, ".tmp-", 0, 1});  // a dead process's leftover with our name
    SaveRecord(SampleRecord());
    std::vector<std::string> opened;
    for (const std::string& line : faults.Trace())
        if (line.rfind("Open ", 0) == 0) opened.push_back(line);
    // The trace lists failed calls as well: one open that met EEXIST and one that worked.
    // Different lines show that a new name was drawn instead of the same one being tried again.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// Re-signed records (a correct digest) with values no real game reaches.
struct OutOfRange {
    const char* name;
    std::function<void(SaveData&)> change;
    bool accepted;
};

void PrintTo(const OutOfRange& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadRangeTest : public SaveLoadTest, public ::testing::WithParamInterface<OutOfRange> {};

// Saving does not check ranges: the record is written without a warning and with a correct digest.
// A reset after the load is therefore due to the range check alone.
TEST_P(SaveLoadRangeTest, RejectsWhatNoGameReaches) {
    SaveData record = SampleRecord();
    GetParam().change(record);
    SaveRecord(record);
    LoadAsAtStartUp();
    if (GetParam().accepted) {
        EXPECT_EQ(LogLines(), LoadedCleanly());
        record.hashOfSaveData = SaveData::Instance.hashOfSaveData;
        ExpectSameRecord(SaveData::Instance, record);
    } else {
        EXPECT_EQ(LogLines(), LoadedAfterReset());
        EXPECT_FALSE(RejectedText().empty());
        ExpectResetToDefaults();
    }
}

// Limits are set per field: 2147483647 is refused as a Level but accepted as Coins. Cases that sit
// on a limit or just below zero, such as Energy -3 and Health -0.2, guard against ranges so tight
// that they would wipe real progress.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveLoadRangeTest,
    ::testing::Values(
        OutOfRange{"LevelInTheBillions", [](SaveData& r) { r.Level = 2147483647; }, false},
        OutOfRange{"LevelZero", [](SaveData& r) { r.Level = 0; }, false},
        OutOfRange{"NegativeLevel", [](SaveData& r) { r.Level = -4; }, false},
        OutOfRange{"NegativePrice", [](SaveData& r) { r.GunCoins = -1; }, false},
        OutOfRange{"CounterBeyondAnyLevel", [](SaveData& r) { r.LevelCount = 2000000000; }, false},
        OutOfRange{"HookDamageStageSeven", [](SaveData& r) { r.Hookhealth = 7; }, false},
        OutOfRange{"SmallBallsInTheBillions", [](SaveData& r) { r.SmallBallCount = 1000000000; }, false},
        OutOfRange{"EnergyFarBelowZero", [](SaveData& r) { r.Energy = -2000000000; }, false},
        OutOfRange{"HighestLevel", [](SaveData& r) { r.Level = SaveLimits::kMaxLevel; }, true},
        OutOfRange{"CoinsAtTheTop", [](SaveData& r) { r.Coins = 2147483647; }, true},
        OutOfRange{"EnergyBelowZero", [](SaveData& r) { r.Energy = -3; }, true},
        // The floats: the tools wait their durations, the hook's crack and health are drawn.
        OutOfRange{"FreezeForTenTrillionSeconds", [](SaveData& r) { r.FreezeTime = 1e13f; }, false},
        OutOfRange{"SlowDownAtTheFloatLimit", [](SaveData& r) { r.DeaccelerationTime = 3.4e38f; }, false},
        OutOfRange{"NegativeNetTime", [](SaveData& r) { r.NetCollectorTime = -5.0f; }, false},
        OutOfRange{"BarsAMillionWide", [](SaveData& r) { r.SideBarSize = 1e6f; }, false},
        OutOfRange{"CrackBeyondAnyHits", [](SaveData& r) { r.Size = 1e30f; }, false},
        OutOfRange{"HealthAboveWhole", [](SaveData& r) { r.Health = 2.0f; }, false},
        OutOfRange{"HealthFarBelowBroken", [](SaveData& r) { r.Health = -1e30f; }, false},
        OutOfRange{"LongestFreeze", [](SaveData& r) { r.FreezeTime = SaveLimits::kMaxToolSeconds; }, true},
        OutOfRange{"HookBrokenTwice", [](SaveData& r) { r.Health = -0.2f; }, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SaveLimitsTest, CoinsPricesAndCountersSaturate) {
    // The true sum 2147483650 is 3 above the largest int, so the result stops there; adding
    // plainly would be undefined behaviour.
    EXPECT_EQ(AddWithin(2147483640, 10), 2147483647);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // before the minus sign is applied.
    EXPECT_EQ(AddWithin(-2147483647, -10), -2147483647 - 1);
    EXPECT_EQ(AddWithin(100, -30), 70);
    EXPECT_EQ(AddWithin(-1000000, -1, SaveLimits::kMinEnergy), SaveLimits::kMinEnergy);
    SaveData record;
    record.Level = SaveLimits::kMaxLevel;
    record.LevelCount = SaveLimits::kMaxLevelCounter;
    // Counters already at their top stay put, while SpecialCount, which has room, ends at 1. The
    // record must then still pass the range check, or the game would reject its own save.
    RaiseLevelCounters(record);
    EXPECT_EQ(record.Level, SaveLimits::kMaxLevel);
    EXPECT_EQ(record.LevelCount, SaveLimits::kMaxLevelCounter);
    EXPECT_EQ(record.SpecialCount, 1);
    EXPECT_FALSE(SaveLimits::FirstFieldOutOfRange(record));  // what the game makes, it accepts
}

// The game's own float changes stay inside what the store accepts: the longest tool gets no
// longer and the crack and health of a hook never repaired stop at their limits.
TEST(SaveLimitsTest, ToolDurationsCrackAndHealthSaturate) {
    SaveData record;
    // One second below the maximum plus five would overshoot by four, so the result must be the
    // maximum exactly.
    record.FreezeTime =
        AddWithin(SaveLimits::kMaxToolSeconds - 1.0f, 5.0f, 0.0f, SaveLimits::kMaxToolSeconds);
    record.Size = AddWithin(SaveLimits::kMaxCrackSize, 0.2f, 0.0f, SaveLimits::kMaxCrackSize);
    record.Health = AddWithin(SaveLimits::kMinHookHealth, -0.2f, SaveLimits::kMinHookHealth, 1.0f);
    EXPECT_EQ(record.FreezeTime, SaveLimits::kMaxToolSeconds);
    EXPECT_EQ(record.Size, SaveLimits::kMaxCrackSize);
    EXPECT_EQ(record.Health, SaveLimits::kMinHookHealth);
    EXPECT_FALSE(SaveLimits::FirstFieldOutOfRange(record));
    // A sum within the bounds is left as it is, which shows that the function does not simply
    // return the upper bound.
    EXPECT_EQ(AddWithin(5.0f, 5.0f, 0.0f, SaveLimits::kMaxToolSeconds), 10.0f);
    // NaN compares false with both bounds, so a check written as below minimum or above maximum
    // would let it through. The result names the field at fault.
    record.Health = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(SaveLimits::FirstFieldOutOfRange(record), std::optional<std::string>("Health"));
}

// A folder cannot be made where a plain file stands, so the save must fail with a warning and
// leave that file's content alone.
TEST_F(SaveLoadTest, DataFolderThatIsAFileFailsTheSaveWithAWarning) {
    const std::string notAFolder = dir_ + "/plain";
    std::ofstream(notAFolder) << "x";
    const engine::DataFolder broken(notAFolder);
    SaveLoad::Use(&broken, &log_);
    SaveLoad::SaveProgress();
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second.rfind(
                  "Save failed, previous save kept --> " + broken.Join("SavedGame.json") + ": ", 0),
              0u)
        << lines[0].second;
    EXPECT_EQ(testsupport::ReadFile(notAFolder), "x");
}

// The first call runs with no save at all, so deleting twice or before the first start is not an
// error and logs nothing.
TEST_F(SaveLoadTest, DeleteProgressRemovesTheFileAndIsQuietWithoutOne) {
    SaveLoad::DeleteProgress();
    EXPECT_EQ(LogLines(), Lines{});
    SaveRecord(SaveData());
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(LogLines(), Lines{});
}

// With no folder bound, loading must not even reset the live record: Coins stays at 5, and the
// path is an empty string.
TEST_F(SaveLoadTest, UnboundStoreTouchesNothing) {
    SaveLoad::Use(nullptr, nullptr);
    SaveData::Instance.Coins = 5;
    SaveLoad::LoadProgress();
    SaveLoad::SaveProgress();
    EXPECT_EQ(SaveData::Instance.Coins, 5);
    EXPECT_EQ(EntriesInFolder(), 0u);
    EXPECT_EQ(SaveLoad::GetSavePath(), "");
}

struct DigestCase {
    const char* name;
    const char* input;
    const char* hex;
};

void PrintTo(const DigestCase& c, std::ostream* os) {
    *os << c.input;
}

// Does without the save fixture, since the digest function depends on its argument alone and not
// on a bound folder.
class HashGeneratorTest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(HashGeneratorTest, GivesLowerCaseHexSha256) {
    EXPECT_EQ(SaveLoad::HashGenerator(GetParam().input), GetParam().hex);
}

// The digest is taken over bytes, so the Utf8 case holds only while this source is stored as
// UTF-8, where the last letter takes two bytes and the input is four bytes long.
INSTANTIATE_TEST_SUITE_P(
    KnownDigests, HashGeneratorTest,
    ::testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Ascii", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"Utf8", "Zoë", "c6a12698582fc1104ea24107a2d7268145ff06ef859707729d01fd060897f067"}),
    testsupport::ByName{});

}  // namespace
}  // namespace game
