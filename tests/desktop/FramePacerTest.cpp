// The window's frame pacing, with made-up clocks: no real time passes.

#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/FramePacer.h"

namespace desktoptest {
namespace {

using desktop::FramePacer;
using std::chrono::microseconds;

struct PaceCase {
    const char* name;
    int refreshHz;
    std::vector<int> workMicros;  // each frame's own time, from its start to its present
    std::vector<int> waitMicros;  // what the pacer answers after each present
};

const PaceCase kPaces[] = {
    // Fast frames without vsync fill the rest of each refresh.
    {"FastFramesAt60", 60, {2000, 2000, 5000, 2000}, {0, 14667, 11667, 14667}},
    {"UnknownRefreshIs60", 0, {2000, 3000}, {0, 13667}},
    {"FastFramesAt144", 144, {1000, 1000}, {0, 5944}},
    // Vsync already waited: every present comes a refresh after the last.
    {"VsyncPacedFramesWaitNothing", 60, {16667, 16667, 16667}, {0, 0, 0}},
    // A slow frame waits nothing; the next fast one keeps the rhythm.
    {"SlowFrameThenFast", 60, {2000, 20000, 2000}, {0, 0, 11334}},
    // After a long stall the rhythm starts again, not a burst of catch-up frames.
    {"StallStartsAfresh", 60, {2000, 100000, 2000}, {0, 0, 14667}},
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, WaitsForTheNextRefresh) {
    const PaceCase& c = GetParam();
    FramePacer pacer(c.refreshHz);
    FramePacer::Clock::time_point now{};
    std::vector<int> waits;
    for (int work : c.workMicros) {
        now += microseconds(work);
        microseconds wait = pacer.WaitAfter(now);
        waits.push_back(static_cast<int>(wait.count()));
        now += wait;
    }
    EXPECT_EQ(waits, c.waitMicros);
}

INSTANTIATE_TEST_SUITE_P(Paces, FramePacerTest, ::testing::ValuesIn(kPaces),
                         [](const ::testing::TestParamInfo<PaceCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(FramePacer, KnowsItsRefreshRate) {
    FramePacer pacer;
    EXPECT_EQ(pacer.RefreshRate(), 60);
    pacer.SetRefreshRate(120);
    EXPECT_EQ(pacer.Interval(), microseconds(8333));
    pacer.SetRefreshRate(-5);
    EXPECT_EQ(pacer.RefreshRate(), 60);
}

}  // namespace
}  // namespace desktoptest
