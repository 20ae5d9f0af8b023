/*
 * Holds a slider's value within its range. Drags pass through can_drag() and then set_value(),
 * which raises on_value_changed after storing the value.
 */
#include <algorithm>
#include <cmath>

#include "host/ui.h"

namespace host {

HOST_REGISTER(Slider) {
    r.field<&Slider::min_value>("minValue");
    r.field<&Slider::max_value>("maxValue");
    r.field<Slider::value_member()>("value");
    r.field<&Slider::whole_numbers>("wholeNumbers");
    r.field<&Slider::interactable>("interactable");
    r.field<&Slider::on_value_changed>("onValueChanged");
}

float Slider::fit(float v) const {
    // std::clamp needs its low end first, and the two fields may be reversed.
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

float Slider::normalized_value() const {
    const float span = max_value - min_value;
    // From 10 down to 0, a value of 4 gives -6 / -10 = 0.6.
    return span == 0.0f ? 0.0f : (value() - min_value) / span;
}

void Slider::set_value(float v) {
    const float before = value();
    value_ = fit(v);
    // A listener that sets the same value again stops here.
    if (value_ == before) return;
    on_value_changed.set_sender(this);
    on_value_changed.raise(value_);
}

bool Slider::drag(float v) {
    if (!can_drag()) return false;
    set_value(v);
    return true;
}

}  // namespace host
