/*
 * Registers an image's fields and keeps the assigned fill amount within 0 to 1.
 */
#include <cmath>

#include "host/ui.h"

namespace host {

HOST_REGISTER(Image) {
    r.field<&Image::picture>("picture");
    r.field<&Image::color>("color");
    r.field<Image::fill_amount_member()>("fillAmount").range(0, 1);
}

void Image::set_fill_amount(float v) {
    // NaN fails every comparison, so it is caught before clamping.
    fill_amount_ = std::isnan(v) ? 0.0f : clamp01(v);
}

}  // namespace host
