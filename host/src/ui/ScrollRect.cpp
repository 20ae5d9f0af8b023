/*
 * Keeps both scroll coordinates as numbers from 0 to 1. The setters and the getter share unit(),
 * so a value stored by another route is still read back in range.
 */
#include <cmath>

#include "host/ui.h"

namespace host {

HOST_REGISTER(ScrollRect) {
    r.field<ScrollRect::position_member()>("normalizedPosition");
}

namespace {
float unit(float v) {
    // NaN is caught first, since comparing it with a limit is false.
    return std::isnan(v) ? 0.0f : clamp01(v);
}
}  // namespace

Vec2 ScrollRect::normalized_position() const {
    return {unit(position_.x), unit(position_.y)};
}

void ScrollRect::set_normalized_position(Vec2 p) {
    position_ = {unit(p.x), unit(p.y)};
}

void ScrollRect::set_horizontal_normalized_position(float x) {
    position_.x = unit(x);
}

void ScrollRect::set_vertical_normalized_position(float y) {
    position_.y = unit(y);
}

}  // namespace host
