#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "host/log.h"

namespace game {

// The longest count a survival clock shows, and the range of the time fields scene data sets.
inline constexpr float max_clock_seconds = 1e6f;

// Minutes and seconds, two digits each, the seconds rounded (60 carries into the minutes). A count
// below zero shows zero: the clocks keep falling after time-out. A count beyond the longest clock shows
// that, so the conversions below stay within their integers.
inline std::string minutes_seconds(float totalSeconds, const char* separator) {
    if (!(totalSeconds > 0.0f)) totalSeconds = 0.0f;  // also NaN
    if (totalSeconds > max_clock_seconds) totalSeconds = max_clock_seconds;
    long long minutes = static_cast<long long>(std::floor(totalSeconds / 60.0f));
    long long seconds = host::round_half_away(std::fmod(totalSeconds, 60.0f));
    if (seconds == 60) {
        seconds = 0;
        ++minutes;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld%s%02lld", minutes, separator, seconds);
    return buf;
}

}  // namespace game
