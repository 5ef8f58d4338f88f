#include "game/state/SaveLoad.h"

#include <cstdio>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/data/Sha256.h"

namespace game {

namespace {

const engine::DataFolder* boundFolder = nullptr;
engine::Log* boundLog = nullptr;

bool Bound(const char* operation) {
    if (boundFolder && boundLog) return true;
    std::fprintf(stderr, "SaveLoad::%s: no data folder or log bound, nothing done\n", operation);
    return false;
}

}  // namespace

void SaveLoad::Use(const engine::DataFolder* folder, engine::Log* log) {
    boundFolder = folder;
    boundLog = log;
}

void SaveLoad::SaveProgress() {
    if (!Bound("SaveProgress")) return;
    const std::string text = SaveFileText();
    std::string error;
    if (text.empty()) {
        // A file that cannot pass its own check would cost the player the progress.
        error = "cannot compute the digest";
    } else if (boundFolder->WriteAllText(kFileName, text, &error)) {
        return;
    }
    boundLog->Warning("Save failed, previous save kept --> " + GetSavePath() + ": " + error);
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
    if (!boundFolder->Exists(kFileName)) {
        boundLog->Info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }
    // A file that cannot be read, is not a JSON object or holds a wrong kind of value is
    // treated as tampered with: the player gets a fresh game rather than a crash or a half
    // loaded record.
    const auto text = boundFolder->ReadAllText(kFileName);
    bool valid = text && SaveData::Instance.OverwriteFromText(*text);
    if (valid) {
        const std::string digest = HashGenerator(SaveObjectJSON());
        valid = !digest.empty() && digest == SaveData::Instance.hashOfSaveData;
    }
    if (!valid) {
        SaveData::Instance = SaveData();
        DeleteProgress();
        SaveProgress();
        boundLog->Warning("Save file modification detected, Resetting your progress !");
    }
    boundLog->Info("Game Load Successful --> " + path);
}

void SaveLoad::DeleteProgress() {
    if (!Bound("DeleteProgress")) return;
    if (!boundFolder->Delete(kFileName)) boundLog->Warning("Cannot delete save file --> " + GetSavePath());
}

SaveData SaveLoad::SaveObjectCreator() {
    const SaveData& r = SaveData::Instance;
    return SaveData(r.RemoveAds, r.Level, r.Coins, r.BallCount, r.First, r.SideBarSize, r.LevelCount,
                    r.SlowCounter, r.RightWind, r.LeftWind, r.DeaccelerationCoins, r.InflatorCoins,
                    r.NetCollectorCoins, r.FreezeCoins, r.FreezeTime, r.DeaccelerationTime,
                    r.NetCollectorTime, r.SizeCoins, r.GunCoins, r.SmallBallCount, r.Hookhealth,
                    r.DeaccelerationCount, r.InflatorCount, r.NetCollectorCount, r.FreezeCount, r.GunCount,
                    r.FireBallCount, r.SawFishCount, r.FireBallCoins, r.Size, r.HookRepairCoins, r.Energy,
                    r.Fire, r.SpecialCount, r.Health);
}

std::string SaveLoad::SaveObjectJSON() {
    return SaveObjectCreator().ToJsonText();
}

std::string SaveLoad::HashGenerator(const std::string& saveContent) {
    return engine::Sha256Hex(saveContent);
}

std::string SaveLoad::GetSavePath() {
    if (!Bound("GetSavePath")) return {};
    return boundFolder->Join(kFileName);
}

}  // namespace game
