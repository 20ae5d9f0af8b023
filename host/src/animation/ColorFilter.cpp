/*
 * Exposes a colour and a fade amount, whose setter stores NaN as 0 and clamps the rest.
 */
#include <cmath>

#include "host/animation.h"

namespace host {

HOST_REGISTER(ColorFilter) {
    r.field<ColorFilter::fade_amount_member()>("fadeAmount").range(0, 1);
    r.field<&ColorFilter::color>("color");
}

void ColorFilter::set_fade_amount(float v) {
    fade_amount_ = std::isnan(v) ? 0.0f : clamp01(v);
}

}  // namespace host
