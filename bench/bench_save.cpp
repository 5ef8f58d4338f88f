// Save file store: a whole SaveProgress with its durable write, the in-memory part alone
// (digest copy, JSON, SHA-256, file text) and a LoadProgress of a valid file. Run with
// --benchmark_filter=Save and read the medians.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/state/SaveLoad.h"

namespace {

using game::SaveData;
using game::SaveLoad;

// A played-in record, so the numbers are those of a real save and not of the defaults.
SaveData PlayedRecord() {
    SaveData r(false, 37, 4815, 37, false, 1.15f, 2, 1, 4, 6, 900, 50, 700, 1300, 65.0f, 45.0f, 30.0f, 190,
               1100, 2, 1, 8, 0, 12, 12, 3, 5, 1, 250, 0.4f, 200, 3, false, 1, 0.8f);
    r.Zone = 1;
    return r;
}

// A fresh data folder under $TMPDIR (default /tmp), bound to the store for one benchmark.
class BoundFolder {
public:
    BoundFolder() {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hookfall-bench-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        folder_.emplace(path_);
        SaveLoad::Use(&*folder_, &log_);
    }
    ~BoundFolder() {
        SaveLoad::Use(nullptr, nullptr);
        std::filesystem::remove_all(path_);
    }
    BoundFolder(const BoundFolder&) = delete;
    BoundFolder& operator=(const BoundFolder&) = delete;

    bool Ok() const { return !path_.empty(); }
    engine::Log& Log() { return log_; }

private:
    std::string path_;
    std::optional<engine::DataFolder> folder_;
    engine::Log log_;
};

void BM_SaveProgress(benchmark::State& state) {
    BoundFolder folder;
    if (!folder.Ok()) return state.SkipWithError("no temporary folder");
    SaveData::Instance = PlayedRecord();
    for (auto _ : state) {
        ++SaveData::Instance.Coins;  // a save follows a change
        SaveLoad::SaveProgress();
    }
    if (!folder.Log().Lines().empty()) state.SkipWithError(folder.Log().Lines().front().text.c_str());
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_SaveProgressInMemory(benchmark::State& state) {
    SaveData::Instance = PlayedRecord();
    for (auto _ : state) {
        ++SaveData::Instance.Coins;
        std::string text = SaveLoad::SaveFileText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveProgressInMemory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_LoadProgress(benchmark::State& state) {
    BoundFolder folder;
    if (!folder.Ok()) return state.SkipWithError("no temporary folder");
    SaveData::Instance = PlayedRecord();
    SaveLoad::SaveProgress();
    for (auto _ : state) {
        SaveData::Instance = SaveData();
        SaveLoad::LoadProgress();
        folder.Log().Clear();
    }
    if (SaveData::Instance.Level != PlayedRecord().Level) state.SkipWithError("the file did not load");
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
