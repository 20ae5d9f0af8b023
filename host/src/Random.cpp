/*
 * Produces repeatable pseudo-random numbers: the integer, float and vector draws all come from
 * next_u32(), which advances one shared state, so the same seed and order of calls give the same
 * sequence.
 */
#include "host/Random.h"

#include <cmath>

namespace host {

void Random::seed_with(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // Setting the low bit keeps the increment odd, which the generator needs for its full period.
    inc_ = (seed << 1u) | 1u;
    next_u32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widening first keeps b - a from overflowing int; range(0, 6) has span 6 and yields 0 to 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps the draw unbiased.
    const std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t r;
    do r = next_u32();
    while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(next_u32()) / 4294967295.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (sqr_length(v) <= 1.0f) return v;
    }
}

}  // namespace host
