/*
 * Flips a toggle and raises on_value_changed on a real change, after storing it. press() first
 * asks can_press(); set_is_on() does not.
 */
#include "host/ui.h"

namespace host {

HOST_REGISTER(Toggle) {
    r.field<Toggle::is_on_member()>("isOn");
    r.field<&Toggle::interactable>("interactable");
    r.field<&Toggle::on_value_changed>("onValueChanged");
}

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    is_on_ = on;
    on_value_changed.set_sender(this);
    on_value_changed.raise(on);
}

bool Toggle::press() {
    if (!can_press()) return false;
    set_is_on(!is_on_);
    return true;
}

}  // namespace host
