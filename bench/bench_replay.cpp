// Replaying a recording as large as the game reads (64 MiB): the time to check and feed it, and
// the process's peak memory, which must stay near the engine's own rather than grow with the file.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/host/InputRecording.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"

namespace {

const std::string& LargeRecording() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "hookfall-bench-replay.txt").string();
        std::string text = host::FormatRecordingHeader(3) + "\n";
        std::int64_t frame = 0;
        while (text.size() < host::kMaxRecordingBytes - 64) {
            text += host::FormatRecordedEvent({frame, host::RecordedKind::Move, 1, {0.123456f, -4.56789f}});
            text += '\n';
            frame += frame % 3 == 0 ? 1 : 0;
        }
        engine::platform::WriteFileAtomically(file, text);
        return file;
    }();
    return path;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReplayLargeRecording(benchmark::State& state) {
    const std::string& path = LargeRecording();
    for (auto _ : state) {
        engine::Engine engine(engine::EngineOptions{"/tmp/hookfall-bench-replay", 3});
        host::InputReplayer::OpenResult open = host::InputReplayer::Open(path);
        if (!open.replayer) {
            state.SkipWithError(open.error.c_str());
            return;
        }
        for (std::int64_t frame = 0; frame < open.replayer->Length(); ++frame) {
            open.replayer->QueueDue(engine);
            engine.RunFrame(16667);
        }
        benchmark::DoNotOptimize(engine.Time().FrameCount());
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReplayLargeRecording)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
