// The progress file reader (first byte even) and the progress link reader (first byte odd),
// fed any bytes, or a signed progress built from the fuzzer's bytes (first byte 2 or 3 mod 4)
// so the accepting paths are reached too.
//
// What must hold: a refused input gives a reason and no progress; an accepted one holds a
// record in the game's ranges with its digest, hook names a shop can have, and writes back to
// a file and a link that read back to the same progress.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/LinkText.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/ProgressFile.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace {

using fuzz::Require;
namespace PF = game::ProgressFile;

void RequireSound(const game::ProgressRead& read) {
    if (!read.progress) {
        Require(!read.error.empty(), "a refusal says why");
        Require(fuzz::IsPrintableLine(read.error), "a refusal is one printable line");
        return;
    }
    const game::Progress& progress = *read.progress;
    Require(read.error.empty(), "an accepted input has no refusal");
    Require(!game::SaveLimits::FirstFieldOutOfRange(progress.record), "an accepted record is in range");
    Require(progress.record.hashOfSaveData.size() == 64, "an accepted record carries its digest");
    for (const std::string& hook : progress.hooks)
        Require(!hook.empty() && hook.size() <= PF::kMaxHookName && fuzz::IsPrintableLine(hook),
                "hook names are names");
    const game::ProgressRead again = PF::Read(PF::Write(progress));
    Require(again.progress && *again.progress == progress, "an accepted progress writes back to itself");
    const game::ProgressRead linked = PF::ReadLink(PF::LinkValue(progress));
    Require(linked.progress && *linked.progress == progress, "an accepted progress links back to itself");
}

// A progress whose record comes from the bytes as JSON, signed as the game signs it.
void CheckSigned(std::string_view bytes) {
    game::SaveData record;
    if (!record.OverwriteFromText(bytes)) return;
    const game::SaveData live = game::SaveData::Instance;
    game::SaveData::Instance = record;
    game::SaveLoad::SaveFileText();
    record = game::SaveData::Instance;
    game::SaveData::Instance = live;
    game::Progress progress;
    progress.record = record;
    progress.hooks = {"SteelHook"};
    const game::ProgressRead read = PF::Read(PF::Write(progress));
    if (game::SaveLimits::FirstFieldOutOfRange(record)) {
        Require(!read.progress, "a record out of range is refused");
        return;
    }
    Require(read.progress && *read.progress == progress, "a signed progress in range is accepted as written");
    RequireSound(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            RequireSound(PF::Read(rest));
            break;
        case 1:
            RequireSound(PF::ReadLink(rest));
            break;
        default:
            CheckSigned(rest);
            break;
    }
    return 0;
}
