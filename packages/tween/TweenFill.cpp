/*
 * Sets an image's fill amount as the tween advances. The image is looked up on each apply, and
 * without one nothing is written.
 */
#include "packages/tween/TweenFill.h"

#include "host/ui.h"

namespace pkg::tween {

HOST_REGISTER(TweenFill) {
    r.field<&TweenFill::image>("image");
    r.field<&TweenFill::from>("from").range(0.0, 1.0);
    r.field<&TweenFill::to>("to").range(0.0, 1.0);
}

void TweenFill::apply(float t) {
    host::Image* target = image ? image.get() : object().get_component<host::Image>();
    if (target) target->set_fill_amount(host::lerpf(from, to, t));
}

}  // namespace pkg::tween
