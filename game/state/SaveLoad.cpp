#include "game/state/SaveLoad.h"

#include <cstdio>
#include <optional>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Sha256.h"
#include "engine/platform/Files.h"
#include "game/state/SaveLimits.h"

namespace game {

namespace {

const engine::DataFolder* boundFolder = nullptr;
engine::Log* boundLog = nullptr;

// What the store knows of the file in this run. The operations stay static, as callers use
// them, but a store that forgot these would lose progress: it would read an older file over
// a newer record after a failed save, or write a new game over a file it could not read.
struct RunState {
    bool saving = true;
    // The newest progress of this run: the last record loaded, saved or tried to save.
    std::optional<SaveData> progress;
    // The last save failed: progress is newer than the file.
    bool fileBehind = false;
    // The file could not be read and nothing of it is known: it must not be replaced.
    bool keepFile = false;
    // A save failure was logged and no save has succeeded since: a failing disk fails every
    // save (one per caught ball) until it mends, and one line says so.
    bool failureLogged = false;
    // The same for saves that landed but whose folder could not be synced: they may not
    // survive a power cut, and one line says so until a save is durable again.
    bool notDurableLogged = false;
};
RunState state;

bool Bound(const char* operation) {
    if (boundFolder && boundLog) return true;
    std::fprintf(stderr, "SaveLoad::%s: no data folder or log bound, nothing done\n", operation);
    return false;
}

// SaveProgress, telling whether the file now holds the live record.
bool Save() {
    const std::string text = SaveLoad::SaveFileText();
    state.progress = SaveData::Instance;
    if (!state.saving) return false;
    if (state.keepFile) {
        if (!state.failureLogged) {
            boundLog->Warning("Save skipped, the save file that could not be read is kept as it is --> " +
                              SaveLoad::GetSavePath());
        }
        state.failureLogged = true;
        return false;
    }
    std::string error;
    std::string warning;
    if (text.empty()) {
        // A file that cannot pass its own check would cost the player the progress.
        error = "cannot compute the digest";
    } else if (boundFolder->WriteAllText(SaveLoad::kFileName, text, &error, &warning)) {
        state.fileBehind = false;
        state.failureLogged = false;
        if (!warning.empty() && !state.notDurableLogged) {
            boundLog->Warning("Save written, but a power cut could still undo it --> " +
                              SaveLoad::GetSavePath() + ": " + warning);
        }
        state.notDurableLogged = !warning.empty();
        return true;
    }
    state.fileBehind = true;
    if (!state.failureLogged) {
        boundLog->Warning("Save failed, previous save kept --> " + SaveLoad::GetSavePath() + ": " + error);
    }
    state.failureLogged = true;
    return false;
}

// A failed read is often passing (an interrupted call, too many open files for a moment).
engine::platform::FileRead ReadWithRetries() {
    engine::platform::FileRead read = boundFolder->Read(SaveLoad::kFileName);
    for (int pause : SaveLoad::kReadRetryPausesMs) {
        if (read.status != engine::platform::ReadStatus::Failed) break;
        engine::platform::SleepMilliseconds(pause);
        read = boundFolder->Read(SaveLoad::kFileName);
    }
    return read;
}

// The file was read and its record accepted.
bool Accept(const engine::platform::FileRead& read) {
    if (read.status != engine::platform::ReadStatus::Ok) return false;
    if (!SaveData::Instance.OverwriteFromText(read.content)) return false;
    const std::string digest = SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON());
    if (digest.empty() || digest != SaveData::Instance.hashOfSaveData) return false;
    return !SaveLimits::FirstFieldOutOfRange(SaveData::Instance).has_value();
}

}  // namespace

void SaveLoad::Use(const engine::DataFolder* folder, engine::Log* log, bool saving) {
    boundFolder = folder;
    boundLog = log;
    state = RunState{};
    state.saving = saving;
    if (folder && saving) folder->RemoveLeftovers(kFileName);
}

void SaveLoad::SaveProgress() {
    if (!Bound("SaveProgress")) return;
    Save();
}

std::string SaveLoad::SaveFileText() {
    SaveData& record = SaveData::Instance;
    // The file differs from the digested text only in Zone and hashOfSaveData, so one JSON
    // value serves for both texts.
    engine::Json json = SaveObjectCreator().ToJson();
    record.hashOfSaveData = HashGenerator(engine::DumpJson(json));
    if (record.hashOfSaveData.size() != 64) return {};
    json["Zone"] = record.Zone;
    json["hashOfSaveData"] = record.hashOfSaveData;
    return engine::DumpJson(json);
}

void SaveLoad::LoadProgress() {
    if (!Bound("LoadProgress")) return;
    const std::string path = GetSavePath();
    if (state.fileBehind && state.progress) {
        // The file is older than this run's progress: write that again rather than read the
        // older file over it. If it still fails, play goes on from the record in memory.
        SaveData::Instance = *state.progress;
        if (Save()) boundLog->Info("Game Load Successful --> " + path);
        return;
    }
    const engine::platform::FileRead read = ReadWithRetries();
    if (read.status == engine::platform::ReadStatus::Missing) {
        state.keepFile = false;
        if (Save()) boundLog->Info("New Game Creation Successful --> " + path);
        return;
    }
    if (read.status == engine::platform::ReadStatus::Failed) {
        // Not a modified file: nothing is known of its content, so it stays as it is.
        if (state.progress) {
            SaveData::Instance = *state.progress;
            boundLog->Warning(
                "Save file cannot be read, left as it is; playing on with the progress in memory --> " +
                path + ": " + read.error);
        } else {
            state.keepFile = true;
            boundLog->Warning(
                "Save file cannot be read, left as it is; progress is not saved until it can be --> " + path +
                ": " + read.error);
        }
        return;
    }
    if (Accept(read)) {
        state.progress = SaveData::Instance;
        state.keepFile = false;
        boundLog->Info("Game Load Successful --> " + path);
        return;
    }
    // Read but rejected: kept aside before a new game takes its place.
    SaveData::Instance = SaveData();
    std::string error;
    if (boundFolder->Rename(kFileName, kRejectedFileName, &error)) {
        state.keepFile = false;
        DeleteProgress();
        SaveProgress();
    } else {
        state.keepFile = true;
        state.progress = SaveData::Instance;
        boundLog->Warning("Cannot keep the rejected save file aside, so it stays in place --> " + path +
                          ": " + error);
    }
    boundLog->Warning("Save file modification detected, Resetting your progress !");
    boundLog->Info("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
    if (!Bound("DeleteProgress")) return;
    if (!state.saving) return;
    if (!boundFolder->Delete(kFileName)) {
        boundLog->Warning("Cannot delete save file --> " + GetSavePath());
        return;
    }
    // Nothing is left to lose or to be behind.
    state.progress.reset();
    state.fileBehind = false;
    state.keepFile = false;
}

SaveData SaveLoad::SaveObjectCreator() {
    return SaveObjectCreator(SaveData::Instance);
}

SaveData SaveLoad::SaveObjectCreator(const SaveData& r) {
    return SaveData(r.RemoveAds, r.Level, r.Coins, r.BallCount, r.First, r.SideBarSize, r.LevelCount,
                    r.SlowCounter, r.RightWind, r.LeftWind, r.DeaccelerationCoins, r.InflatorCoins,
                    r.NetCollectorCoins, r.FreezeCoins, r.FreezeTime, r.DeaccelerationTime,
                    r.NetCollectorTime, r.SizeCoins, r.GunCoins, r.SmallBallCount, r.Hookhealth,
                    r.DeaccelerationCount, r.InflatorCount, r.NetCollectorCount, r.FreezeCount, r.GunCount,
                    r.FireBallCount, r.SawFishCount, r.FireBallCoins, r.Size, r.HookRepairCoins, r.Energy,
                    r.Fire, r.SpecialCount, r.Health);
}

std::optional<SaveData> SaveLoad::RecordFromText(std::string_view text) {
    SaveData record;
    if (!ReadRecordText(text, record)) return std::nullopt;
    return record;
}

bool SaveLoad::TrySaveProgress() {
    if (!Bound("TrySaveProgress")) return false;
    return Save();
}

std::string SaveLoad::SaveObjectJSON() {
    return SaveObjectCreator().ToJsonText();
}

std::string SaveLoad::RecordText(const SaveData& record) {
    engine::Json json = SaveObjectCreator(record).ToJson();
    const std::string digest = HashGenerator(engine::DumpJson(json));
    json["Zone"] = record.Zone;
    json["hashOfSaveData"] = digest;
    return json.dump();
}

bool SaveLoad::ReadRecordText(std::string_view text, SaveData& record) {
    SaveData read;
    if (!read.OverwriteFromText(text)) return false;
    const std::string digest = HashGenerator(SaveObjectCreator(read).ToJsonText());
    if (digest.empty() || digest != read.hashOfSaveData) return false;
    if (SaveLimits::FirstFieldOutOfRange(read)) return false;
    record = read;
    return true;
}

std::string SaveLoad::HashGenerator(const std::string& saveContent) {
    return engine::Sha256Hex(saveContent);
}

std::string SaveLoad::GetSavePath() {
    if (!Bound("GetSavePath")) return {};
    return boundFolder->Join(kFileName);
}

}  // namespace game
