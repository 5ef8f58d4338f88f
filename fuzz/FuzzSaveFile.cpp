// The save file loader, fed any bytes as the file (first byte even), or any record signed
// with a good digest (first byte odd) so the accepting paths are reached too.
//
// What must hold: a rejected file is kept aside byte for byte and replaced by a new game that
// itself loads; an accepted file is left as it was and its record holds the game's ranges;
// the text the store writes for an accepted record loads back to the same record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace {

using fuzz::Require;
using game::SaveData;
using game::SaveLoad;

const fuzz::ScratchFolder& Folder() {
    static const fuzz::ScratchFolder folder("save");
    return folder;
}

// A fresh run of the store on the scratch folder, as a new process would start it.
void LoadFresh(const engine::DataFolder& folder, engine::Log& log) {
    log.Clear();
    SaveLoad::Use(&folder, &log);
    SaveData::Instance = SaveData();
    SaveData::Instance.Coins = 12345;  // anything a load must replace
    SaveLoad::LoadProgress();
}

void RequireRoundTrip(const char* what) {
    const SaveData loaded = SaveData::Instance;
    const std::string text = SaveLoad::SaveFileText();
    Require(!text.empty(), "an accepted record can be digested");
    SaveData again;
    Require(again.OverwriteFromText(text), what);
    Require(again == loaded && again == SaveData::Instance, what);
}

void CheckRawFile(const std::string& bytes) {
    const fuzz::ScratchFolder& scratch = Folder();
    const engine::DataFolder folder(scratch.Path());
    engine::Log log;
    scratch.Write(SaveLoad::kFileName, bytes);
    LoadFresh(folder, log);
    if (fuzz::LogHas(log, "Save file modification detected, Resetting your progress !")) {
        Require(scratch.Read(SaveLoad::kRejectedFileName) == bytes,
                "a rejected file is kept aside unchanged");
        SaveData newGame;
        newGame.hashOfSaveData = SaveData::Instance.hashOfSaveData;
        Require(SaveData::Instance == newGame, "a rejected file gives a new game");
        LoadFresh(folder, log);
        Require(fuzz::LogHas(log, "Game Load Successful") && !fuzz::LogHas(log, "modification detected"),
                "the new game written over a rejected file loads");
        Require(SaveData::Instance == newGame, "the new game reads back");
    } else {
        Require(fuzz::LogHas(log, "Game Load Successful"), "a file is either accepted or rejected");
        Require(scratch.Read(SaveLoad::kFileName) == bytes, "an accepted file is not rewritten by loading");
        Require(!game::SaveLimits::FirstFieldOutOfRange(SaveData::Instance),
                "an accepted record is in range");
        RequireRoundTrip("an accepted file round-trips");
    }
}

void CheckSignedRecord(const std::string& json) {
    const fuzz::ScratchFolder& scratch = Folder();
    const engine::DataFolder folder(scratch.Path());
    engine::Log log;
    SaveLoad::Use(&folder, &log);
    SaveData::Instance = SaveData();
    if (!SaveData::Instance.OverwriteFromText(json)) {
        Require(SaveData::Instance == SaveData(), "a refused record changes nothing");
        return;
    }
    const std::string text = SaveLoad::SaveFileText();
    if (text.empty()) return;
    const SaveData written = SaveData::Instance;
    scratch.Write(SaveLoad::kFileName, text);
    LoadFresh(folder, log);
    if (game::SaveLimits::FirstFieldOutOfRange(written)) {
        Require(fuzz::LogHas(log, "Save file modification detected"), "a record out of range is rejected");
        Require(scratch.Read(SaveLoad::kRejectedFileName) == text, "the rejected record is kept aside");
        return;
    }
    Require(!fuzz::LogHas(log, "modification detected"), "a signed record in range is accepted");
    Require(SaveData::Instance == written, "a signed record loads as written");
    RequireRoundTrip("a signed record round-trips");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Folder().Clear();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        CheckRawFile(rest);
    } else {
        CheckSignedRecord(rest);
    }
    Require(Folder().HiddenFiles() == 0, "no temporary file is left behind");
    SaveLoad::Use(nullptr, nullptr);
    return 0;
}
