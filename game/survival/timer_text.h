#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "host/log.h"

namespace game {

// Minutes and seconds, two digits each, the seconds rounded (60 carries into the minutes). A count
// below zero shows zero: the clocks keep falling after time-out.
inline std::string minutes_seconds(float totalSeconds, const char* separator) {
    if (!(totalSeconds > 0.0f)) totalSeconds = 0.0f;  // also NaN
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
