/*
 * Each enable starts a wait of time seconds, after which the object is hidden or, for the headshot
 * variant, scaled to zero and hidden two seconds later.
 */
#include "game/arena/AutoDisabler.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(AutoDisabler) {
    r.field<&AutoDisabler::time>("time").range(0.0, 1e6);
    r.field<&AutoDisabler::isHeadshotAnim>("isHeadshotAnim");
    r.op<&AutoDisabler::DisablingHeadshotIcon>("DisablingHeadshotIcon");
}

void AutoDisabler::on_enable() {
    // If the object is shown again before DisablingHeadshotIcon ran, its scale is still zero;
    // restoring it here keeps HideLater from saving zero as the original size.
    if (shrunk_) {
        transform().set_local_scale(scale_);
        shrunk_ = false;
    }
    start_sequence(HideLater());
}

host::Sequence AutoDisabler::HideLater() {
    co_await host::wait(time);
    if (isHeadshotAnim) {
        scale_ = transform().local_scale();
        shrunk_ = true;
        transform().set_local_scale(host::Vec3::zero());
        invoke("DisablingHeadshotIcon", 2.0);
    } else {
        object().set_shown(false);
    }
}

void AutoDisabler::DisablingHeadshotIcon() {
    object().set_shown(false);
    // The icon comes back at its own size the next time it is shown.
    if (shrunk_) {
        transform().set_local_scale(scale_);
        shrunk_ = false;
    }
}

}  // namespace game
