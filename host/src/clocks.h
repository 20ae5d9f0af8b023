#pragma once

#include <cmath>
#include <cstdint>

namespace host::detail {

// Seconds from game code to the clocks' whole microseconds, rounded to the nearest.
inline std::int64_t to_us(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN waits are zero waits
    if (seconds > 9.0e12) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

}  // namespace host::detail
