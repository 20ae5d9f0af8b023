/*
 * Samples a keyed curve by bisection, so the keys must be sorted by time; outside their range the
 * end values hold.
 */
#include "host/Assets.h"

#include <algorithm>

namespace host {

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const std::pair<float, float>& k) { return x < k.first; });
    const auto& hi = *it;
    const auto& lo = *(it - 1);
    // With keys (0, 10) and (2, 20), t = 0.5 gives 12.5 when linear and 10 when stepped.
    if (!linear || hi.first == lo.first) return lo.second;
    const float u = (t - lo.first) / (hi.first - lo.first);
    return lo.second + (hi.second - lo.second) * u;
}

}  // namespace host
