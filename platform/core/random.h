#pragma once
// The one seeded generator behind all game randomness.
#include <cstdint>
#include <random>

namespace vr {

class Random {
public:
    explicit Random(uint64_t seed = 1) : eng_(seed) {}
    void Seed(uint64_t seed) { eng_.seed(seed); }
    // Integer in [min, max): the upper bound is never returned; min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(eng_);
    }
    // Float in [min, max].
    float Range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * static_cast<float>(eng_() >> 40) / static_cast<float>((1u << 24) - 1);
    }
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& Engine() { return eng_; }

private:
    std::mt19937_64 eng_;
};

}  // namespace vr
