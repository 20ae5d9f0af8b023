#pragma once

#include <cstdint>

#include "host/math.h"

namespace host {

// PCG32 (XSH RR) with distributions of our own, so results do not change with the toolchain.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_with(seed); }
    void seed_with(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }
    std::uint32_t next_u32();
    // Uniform in [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform in [a, b].
    float range(float a, float b);
    float value();  // [0, 1]
    Vec3 inside_unit_sphere();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
    std::uint64_t seed_ = 0;
};

}  // namespace host
