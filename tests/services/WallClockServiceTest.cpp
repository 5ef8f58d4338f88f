// The game's wall clock: the host's source as it is, and while recording a steady clock whose
// anchors, handed back to a replay at the same frames, give the same readings frame by frame.

#include "engine/services/WallClockService.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr std::int64_t kFrameUs = 16667;
constexpr std::int64_t kStart = 639'020'736'000'000'000;

TEST(WallClockService, ReadsItsSourceAsItIs) {
    Engine engine;
    auto clock = std::make_shared<ManualWallClock>(kStart);
    auto& service = engine.Service<WallClockService>();
    service.SetSource(clock);
    EXPECT_EQ(service.NowTicks(), kStart);
    clock->AdvanceSeconds(-30);
    EXPECT_EQ(service.NowTicks(), kStart - 30 * kTicksPerSecond);
    service.SetSource(nullptr);  // the device's clock: somewhere after 2020
    EXPECT_GT(service.NowTicks(), *TicksFromCivil(2020, 1, 1));
}

struct Anchor {
    std::int64_t frame;
    std::int64_t ticks;
};

// What the source does at a frame: moves by this many ticks before it.
struct Jump {
    std::int64_t frame;
    std::int64_t ticks;
};

std::vector<std::int64_t> RecordReadings(const std::vector<Jump>& jumps, std::int64_t frames,
                                         std::vector<Anchor>& anchors) {
    Engine engine;
    auto clock = std::make_shared<ManualWallClock>(kStart);
    auto& service = engine.Service<WallClockService>();
    service.SetSource(clock);
    service.StartRecording([&anchors](std::int64_t frame, std::int64_t ticks) {
        anchors.push_back({frame, ticks});
    });
    std::vector<std::int64_t> readings{service.NowTicks()};
    for (std::int64_t f = 0; f < frames; ++f) {
        // The real clock runs at half the steady frame rate's pace: the machine keeps up badly.
        clock->AdvanceTicks(kFrameUs * 10 / 2);
        for (const Jump& jump : jumps)
            if (jump.frame == f) clock->AdvanceTicks(jump.ticks);
        engine.RunFrame(kFrameUs);
        readings.push_back(service.NowTicks());
    }
    return readings;
}

TEST(WallClockService, AReplayHandedTheRecordedAnchorsReadsTheSameClock) {
    const std::vector<Jump> jumps = {{30, 3600 * kTicksPerSecond}, {60, -7200 * kTicksPerSecond}};
    std::vector<Anchor> anchors;
    const std::vector<std::int64_t> recorded = RecordReadings(jumps, 90, anchors);
    // The start, the clock moved on an hour, the clock set back two.
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(anchors[0].frame, 0);
    EXPECT_EQ(anchors[0].ticks, kStart);
    EXPECT_EQ(anchors[1].frame, 30);
    EXPECT_EQ(anchors[2].frame, 60);
    // Steady between anchors: one frame's real time per frame.
    EXPECT_EQ(recorded[10] - recorded[9], kFrameUs * 10);

    // On a machine whose clock says something else altogether.
    Engine engine;
    auto& service = engine.Service<WallClockService>();
    service.SetSource(std::make_shared<ManualWallClock>(kStart + 400 * kTicksPerDay));
    service.StartReplay();
    std::size_t next = 0;
    auto hand = [&](std::int64_t frame) {
        for (; next < anchors.size() && anchors[next].frame <= frame; ++next)
            service.Anchor(anchors[next].ticks);
    };
    hand(0);
    service.ApplyPendingAnchor();  // before the first frame, as a replay prepares
    std::vector<std::int64_t> replayed{service.NowTicks()};
    for (std::int64_t f = 0; f < 90; ++f) {
        hand(f);
        engine.RunFrame(kFrameUs);
        replayed.push_back(service.NowTicks());
    }
    EXPECT_EQ(replayed, recorded);
}

TEST(WallClockService, ARunFasterThanTheClockIsNotPulledBack) {
    // Headless runs go far faster than real time: the steady clock runs on with the frames.
    std::vector<Anchor> anchors;
    const std::vector<std::int64_t> readings = RecordReadings({}, 600, anchors);
    EXPECT_EQ(anchors.size(), 1u);
    for (std::size_t i = 1; i < readings.size(); ++i) EXPECT_GT(readings[i], readings[i - 1]);
}

}  // namespace
}  // namespace engine
