// File faults under the two stores: a full disk, a read-only folder, a failed sync or rename,
// a failed folder sync, and a data folder removed under the game. Whatever fails, the file
// on disk keeps the last save that went through and stays loadable, the failing spell is
// logged once however many saves it fails, and the first save once the fault is gone lands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileFaults.h"
#include "engine/services/Preferences.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoad.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::FileCall;
using engine::platform::FileFault;
using game::SaveData;
using game::SaveLoad;

struct IoFault {
    const char* name;
    std::optional<FileFault> fault;  // none: the folder itself is removed
    bool saveGoesThrough;            // the file is replaced all the same (only its durability is at stake)
    bool logged;                     // the spell gets its one warning line
};

void PrintTo(const IoFault& c, std::ostream* os) {
    *os << c.name;
}

const IoFault kFaults[] = {
    {"FullDiskAtOpen", FileFault{FileCall::Open, ENOSPC, ".tmp-"}, false, true},
    {"FullDiskAtWrite", FileFault{FileCall::Write, ENOSPC, ""}, false, true},
    {"ReadOnlyFolder", FileFault{FileCall::Open, EROFS, ".tmp-"}, false, true},
    {"SyncFails", FileFault{FileCall::Sync, EIO, ""}, false, true},
    {"RenameRefused", FileFault{FileCall::Rename, EACCES, ""}, false, true},
    {"FolderSyncFails", FileFault{FileCall::FolderSync, EIO, ""}, true, true},
    {"RemovedFolder", std::nullopt, true, false},  // the store makes the folder again
};

std::string ReadText(const fs::path& path) {
    return testsupport::ReadFile(path);
}

int Warnings(const engine::Log& log) {
    int count = 0;
    for (const engine::LogLine& line : log.Lines()) count += line.level == engine::LogLevel::Warning ? 1 : 0;
    return count;
}

class IoFaultTest : public testing::TestWithParam<IoFault> {
protected:
    IoFaultTest() : folder_(testsupport::FreshTestFolder("io-")) {}
    ~IoFaultTest() override { fs::remove_all(folder_); }

    // Runs body with the fault in force (or the folder gone), then mends it.
    template <typename Body>
    void WithFault(Body body) {
        if (GetParam().fault) {
            engine::platform::FileFaults faults;
            faults.Add(*GetParam().fault);
            body();
            return;
        }
        fs::remove_all(folder_);
        body();
        fs::create_directories(folder_);
    }

    fs::path folder_;
};

// The record in the file, if its digest holds.
std::optional<SaveData> SavedRecord(const fs::path& file) {
    SaveData record;
    if (!record.OverwriteFromText(ReadText(file))) return std::nullopt;
    const SaveData live = SaveData::Instance;
    SaveData::Instance = record;
    const bool digestHolds = SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()) == record.hashOfSaveData;
    SaveData::Instance = live;
    return digestHolds ? std::optional<SaveData>(record) : std::nullopt;
}

TEST_P(IoFaultTest, SaveFileKeepsTheLastGoodSaveAndTheNextSaveLands) {
    const engine::DataFolder data(folder_.string());
    engine::Log log;
    SaveLoad::Use(&data, &log);
    SaveData::Instance = SaveData();
    SaveData::Instance.Level = 5;
    SaveData::Instance.Coins = 300;
    SaveLoad::SaveProgress();
    const fs::path file = folder_ / SaveLoad::kFileName;
    ASSERT_TRUE(SavedRecord(file));

    WithFault([&] {
        for (int coins : {400, 500, 600}) {
            SaveData::Instance.Coins = coins;
            SaveLoad::SaveProgress();
        }
        const std::optional<SaveData> kept = SavedRecord(file);
        ASSERT_TRUE(kept) << "the file on disk must stay loadable";
        EXPECT_EQ(kept->Coins, GetParam().saveGoesThrough ? 600 : 300);
    });
    EXPECT_EQ(Warnings(log), GetParam().logged ? 1 : 0) << "one line for the whole failing spell";
    EXPECT_EQ(SaveData::Instance.Coins, 600) << "play goes on with the progress in memory";

    SaveData::Instance.Coins = 700;
    SaveLoad::SaveProgress();
    const std::optional<SaveData> landed = SavedRecord(file);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->Coins, 700);
    EXPECT_EQ(landed->Level, 5);
    EXPECT_EQ(Warnings(log), GetParam().logged ? 1 : 0);
    SaveLoad::Use(nullptr, nullptr);
}

TEST_P(IoFaultTest, PreferencesKeepTheLastGoodWriteAndTheNextChangeLands) {
    const engine::DataFolder data(folder_.string());
    engine::Log log;
    engine::Preferences preferences(data, log);
    preferences.SetInt("counter", 1);
    const fs::path file = folder_ / engine::Preferences::kFileName;
    auto stored = [&file]() -> std::optional<int> {
        const auto json = nlohmann::json::parse(ReadText(file), nullptr, false);
        if (json.is_discarded() || !json.contains("counter")) return std::nullopt;
        return json["counter"].get<int>();
    };
    ASSERT_EQ(stored(), 1);

    WithFault([&] {
        for (int value : {2, 3, 4}) preferences.SetInt("counter", value);
        EXPECT_EQ(stored(), GetParam().saveGoesThrough ? 4 : 1) << "the file on disk must stay loadable";
    });
    EXPECT_EQ(Warnings(log), GetParam().logged ? 1 : 0) << "one line for the whole failing spell";
    EXPECT_EQ(preferences.GetInt("counter"), 4);

    preferences.SetInt("counter", 5);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(Warnings(log), GetParam().logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, IoFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<IoFault>& faultInfo) {
                             return std::string(faultInfo.param.name);
                         });

}  // namespace
