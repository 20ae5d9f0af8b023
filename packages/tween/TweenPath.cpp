/*
 * Moves an object along a line of points at a pace set by length, not by waypoint count. begin()
 * rebuilds the points from the remembered start and the current waypoints, so edits to the
 * waypoints count from the next begin().
 */
#include "packages/tween/TweenPath.h"

namespace pkg::tween {

HOST_REGISTER(TweenPath) {
    r.field<&TweenPath::waypoints>("waypoints");
    r.field<&TweenPath::orientToPath>("orientToPath");
}

void TweenPath::begin() {
    // The start is where the object stood when the path first began; a restart goes back there.
    if (!has_start_) {
        start_ = transform().position();
        has_start_ = true;
    }
    points_.clear();
    points_.push_back(start_);
    points_.insert(points_.end(), waypoints.begin(), waypoints.end());
}

host::Vec3 TweenPath::point_at(float t) const {
    if (points_.empty()) return transform().position();  // never begun
    float total = 0.0f;
    for (std::size_t i = 1; i < points_.size(); ++i) total += host::distance(points_[i - 1], points_[i]);
    if (total <= 0.0f) return points_.back();
    float left = host::clamp01(t) * total;
    // Uses up the distance segment by segment: with lengths 2 and 6 and t = 0.5, left is 4, the
    // first takes 2, and the second is entered at 2/6. Zero-length segments never reach the
    // division.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const float seg = host::distance(points_[i - 1], points_[i]);
        if (left <= seg && seg > 0.0f) return host::lerp(points_[i - 1], points_[i], left / seg);
        left -= seg;
    }
    return points_.back();
}

void TweenPath::apply(float t) {
    const host::Vec3 from = transform().position();
    const host::Vec3 to = point_at(t);
    transform().set_position(to);
    const host::Vec3 dir = to - from;
    if (orientToPath && host::sqr_length(dir) > 1e-10f) transform().set_rotation(host::look_rotation(dir));
}

}  // namespace pkg::tween
