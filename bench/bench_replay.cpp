// Replaying a recording as large as the game reads (64 MiB): the time to check and feed it, and
// the peak memory while it runs (Linux's VmHWM), which stays near the engine's own rather than
// growing with the file. Under AddressSanitizer run it with ASAN_OPTIONS=quarantine_size_mb=0, or
// the figure is mostly the sanitizer's quarantine of freed memory.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/host/InputReplayer.h"
#include "app/host/RecordingFormat.h"
#include "engine/core/Engine.h"

namespace {

const std::string& LargeRecording() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "hookfall-bench-replay.txt").string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << host::FormatRecordingHeader(3) << '\n';
        std::size_t written = 0;
        for (std::int64_t event = 0; written < host::kMaxRecordingBytes - 64; ++event) {
            const std::string line =
                host::FormatRecordedEvent({event / 3, host::RecordedKind::Move, 1, {0.123456f, -4.56789f}}) +
                "\n";
            out << line;
            written += line.size();
        }
        return file;
    }();
    return path;
}

// Linux: the peak resident size starts again from the current one, so the figure is the
// replay's own, not the making of the file's.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0;
}

void BM_ReplayLargeRecording(benchmark::State& state) {
    const std::string& path = LargeRecording();
    ResetPeak();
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
