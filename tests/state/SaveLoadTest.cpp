#include "game/state/SaveLoad.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Sha256.h"

namespace game {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::pair<LogLevel, std::string>>;

const char kModified[] = "Save file modification detected, Resetting your progress !";

// A record in which every field differs from its default.
SaveData SampleRecord() {
    SaveData r(true, 12, 735, 12, true, 1.15f, 2, 11, 4, 6, 300, 70, 500, 200, 15.0f, 10.0f, 20.0f, 90, 700,
               2, 3, 2, 1, 8, 1, 1, 7, 2, 100, 0.6f, 150, 3, true, 2, 0.4f);
    r.Zone = 2;
    return r;
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void ExpectSameRecord(const SaveData& actual, const SaveData& expected) {
    EXPECT_EQ(actual, expected);
    for (auto field : {&SaveData::SideBarSize, &SaveData::FreezeTime, &SaveData::DeaccelerationTime,
                       &SaveData::NetCollectorTime, &SaveData::Size, &SaveData::Health}) {
        EXPECT_TRUE(SameBits(actual.*field, expected.*field)) << actual.*field << " vs " << expected.*field;
    }
}

class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hookfall-saveload-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        folder_ = std::make_unique<engine::DataFolder>(dir_);
        path_ = folder_->Join("SavedGame.json");
        SaveLoad::Use(folder_.get(), &log_);
        SaveData::Instance = SaveData();
    }

    void TearDown() override {
        SaveLoad::Use(nullptr, nullptr);
        SaveData::Instance = SaveData();
        std::filesystem::remove_all(dir_);
    }

    Lines LogLines() const {
        Lines lines;
        for (const engine::LogLine& line : log_.Lines()) lines.emplace_back(line.level, line.text);
        return lines;
    }

    std::string FileText() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFileText(const std::string& text) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Saves record as the game would, then clears the log.
    void SaveRecord(const SaveData& record) {
        SaveData::Instance = record;
        SaveLoad::SaveProgress();
        ASSERT_EQ(LogLines(), Lines{});
    }

    // The start-up callers' way of loading: fresh defaults, then the file over them.
    void LoadAsAtStartUp() {
        log_.Clear();
        SaveData::Instance = SaveData();
        SaveLoad::LoadProgress();
    }

    Lines LoadedCleanly() const { return {{LogLevel::Info, "Game Load Successful --> " + path_}}; }
    Lines LoadedAfterReset() const {
        return {{LogLevel::Warning, kModified}, {LogLevel::Info, "Game Load Successful --> " + path_}};
    }

    // After a reset: the live record and the file hold the defaults, and the file passes its
    // own check at the next start.
    void ExpectResetToDefaults() {
        SaveData expected;
        expected.hashOfSaveData = SaveData::Instance.hashOfSaveData;
        ExpectSameRecord(SaveData::Instance, expected);
        EXPECT_EQ(SaveData::Instance.hashOfSaveData.size(), 64u);
        LoadAsAtStartUp();
        EXPECT_EQ(LogLines(), LoadedCleanly());
        ExpectSameRecord(SaveData::Instance, expected);
    }

    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    std::string dir_;
    std::string path_;
    std::unique_ptr<engine::DataFolder> folder_;
    engine::Log log_;
};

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
    EXPECT_EQ(fromFile.hashOfSaveData, engine::Sha256Hex(SaveData().ToJsonText()));
}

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

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadFloatTest : public SaveLoadTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(SaveLoadFloatTest, RoundTripKeepsEveryValueBitForBit) {
    SaveData record = SampleRecord();
    for (auto field : {&SaveData::SideBarSize, &SaveData::FreezeTime, &SaveData::DeaccelerationTime,
                       &SaveData::NetCollectorTime, &SaveData::Size, &SaveData::Health}) {
        record.*field = GetParam().value;
    }
    SaveRecord(record);
    EXPECT_NE(FileText().find(std::string("\"Size\": ") + GetParam().text + ",\n"), std::string::npos)
        << FileText();

    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    record.hashOfSaveData = SaveData::Instance.hashOfSaveData;
    ExpectSameRecord(SaveData::Instance, record);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SaveLoadFloatTest,
    ::testing::Values(FloatCase{"PointTwo", 0.2f, "0.2"}, FloatCase{"PointOne", 0.1f, "0.1"},
                      FloatCase{"Tiny", 1e-7f, "1e-07"}, FloatCase{"Huge", 3.4e38f, "3.4e+38"},
                      FloatCase{"TwelveAndAHalf", 12.5f, "12.5"}, FloatCase{"Whole", 5.0f, "5.0"},
                      FloatCase{"Negative", -0.6f, "-0.6"},
                      FloatCase{"RoundsTwice", std::bit_cast<float>(0x15ae43fdu), "7.038530691851209e-26"}),
    [](const auto& p) { return std::string(p.param.name); });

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

TEST_F(SaveLoadTest, FileHoldsLiveZoneAndTheDigestOfTheCopy) {
    SaveData record = SampleRecord();
    record.Zone = 4;
    SaveRecord(record);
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
    bool resets;
};

void PrintTo(const Tamper& c, std::ostream* os) {
    *os << c.name;
}

class SaveLoadTamperTest : public SaveLoadTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(SaveLoadTamperTest, ResetsExactlyWhenACoveredValueOrTheDigestChanged) {
    SaveRecord(SampleRecord());
    const SaveData saved = SaveData::Instance;
    auto json = engine::ParseJson(FileText());
    ASSERT_TRUE(json);
    GetParam().change(*json);
    WriteFileText(engine::DumpJson(*json));

    LoadAsAtStartUp();
    if (GetParam().resets) {
        EXPECT_EQ(LogLines(), LoadedAfterReset());
        ExpectResetToDefaults();
    } else {
        EXPECT_EQ(LogLines(), LoadedCleanly());
        SaveData expected = saved;
        expected.Zone = 9;
        ExpectSameRecord(SaveData::Instance, expected);
    }
}

std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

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

TEST_P(SaveLoadMalformedTest, ResetsToANewGame) {
    SaveRecord(SampleRecord());
    GetParam().make(path_, dir_, FileText());

    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedAfterReset());
    ExpectResetToDefaults();
}

void Overwrite(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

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
                                    Overwrite(path, good + std::string(2 << 20, ' '));
                                }},
                      Malformed{"Unreadable",
                                // A link to a folder: it exists, cannot be read as a file, can be deleted.
                                [](const std::string& path, const std::string& dir, const std::string&) {
                                    std::filesystem::create_directory(dir + "/elsewhere");
                                    std::filesystem::remove(path);
                                    std::filesystem::create_directory_symlink(dir + "/elsewhere", path);
                                }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveLoadTest, LongFileUnderTheLimitStillLoads) {
    SaveRecord(SampleRecord());
    const SaveData saved = SaveData::Instance;
    WriteFileText(FileText() + std::string((1 << 20) - FileText().size(), ' '));
    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    ExpectSameRecord(SaveData::Instance, saved);
}

TEST_F(SaveLoadTest, FolderInPlaceOfTheFileResetsTheRecordAndSaysWhy) {
    SaveData::Instance = SampleRecord();
    std::filesystem::create_directory(path_);
    std::ofstream(path_ + "/keep") << "not ours";

    LoadAsAtStartUp();
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::pair{LogLevel::Warning, "Cannot delete save file --> " + path_}));
    EXPECT_EQ(lines[1].first, LogLevel::Warning);
    EXPECT_EQ(lines[1].second.rfind("Save failed, previous save kept --> " + path_ + ": ", 0), 0u)
        << lines[1].second;
    EXPECT_EQ(lines[2], (std::pair{LogLevel::Warning, std::string(kModified)}));
    EXPECT_EQ(lines[3], (std::pair{LogLevel::Info, "Game Load Successful --> " + path_}));
    SaveData expected;
    expected.hashOfSaveData = SaveData::Instance.hashOfSaveData;
    EXPECT_EQ(SaveData::Instance, expected);
    EXPECT_TRUE(std::filesystem::is_regular_file(path_ + "/keep"));
}

// Lets the process write no file longer than bytes while it lives; writes beyond fail with
// EFBIG instead of raising SIGXFSZ. Binds root too, unlike file permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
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
        const FileSizeLimit limit(64);
        SaveLoad::SaveProgress();
    }
    const Lines lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[0].second.rfind("Save failed, previous save kept --> " + path_ + ": ", 0), 0u)
        << lines[0].second;
    EXPECT_EQ(FileText(), previous);
    EXPECT_EQ(EntriesInFolder(), 1u) << "temporary file left behind";
    EXPECT_EQ(SaveData::Instance.Coins, 9999);

    LoadAsAtStartUp();
    EXPECT_EQ(LogLines(), LoadedCleanly());
    EXPECT_EQ(SaveData::Instance.Coins, SampleRecord().Coins);
}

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
    std::ifstream in(notAFolder);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

TEST_F(SaveLoadTest, DeleteProgressRemovesTheFileAndIsQuietWithoutOne) {
    SaveLoad::DeleteProgress();
    EXPECT_EQ(LogLines(), Lines{});
    SaveRecord(SaveData());
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(LogLines(), Lines{});
}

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
    const char* input;
    const char* hex;
};

void PrintTo(const DigestCase& c, std::ostream* os) {
    *os << c.input;
}

class HashGeneratorTest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(HashGeneratorTest, GivesLowerCaseHexSha256) {
    EXPECT_EQ(SaveLoad::HashGenerator(GetParam().input), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(
    KnownDigests, HashGeneratorTest,
    ::testing::Values(DigestCase{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      DigestCase{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      DigestCase{"Zoë", "c6a12698582fc1104ea24107a2d7268145ff06ef859707729d01fd060897f067"}));

}  // namespace
}  // namespace game
