#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random generator. Integer draws include both bounds. The draw methods
// are written out here rather than taken from <random>'s distributions, whose results
// differ between standard libraries; a seed gives the same game everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    }

    // Uniform whole number in [min, max] (both included); min when max < min.
    int Range(int min, int max);
    // Uniform real number in [min, max].
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();

private:
    std::mt19937 engine_;
};

}  // namespace engine
