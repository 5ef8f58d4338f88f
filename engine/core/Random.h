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
        seed_ = seed;
        draws_ = 0;
    }

    // Where the generator stands: its seed and the raw draws taken since. A seed and a count
    // give back the very same sequence from there (a replay that starts in mid-run).
    std::uint64_t SeedValue() const { return seed_; }
    std::uint64_t Draws() const { return draws_; }
    void SeedAt(std::uint64_t seed, std::uint64_t draws) {
        Seed(seed);
        engine_.discard(draws);
        draws_ = draws;
    }

    // Uniform whole number in [min, max] (both included); min when max < min.
    int Range(int min, int max);
    // Uniform real number in [min, max].
    float Range(float min, float max);
    // Uniform in [0, 1).
    float Value();

private:
    std::uint32_t Next() {
        ++draws_;
        return static_cast<std::uint32_t>(engine_());
    }

    std::mt19937 engine_;
    std::uint64_t seed_ = 1;
    std::uint64_t draws_ = 0;
};

}  // namespace engine
