/*
 * Registers the two end scales; the blend itself is inline in the class.
 */
#include "packages/tween/TweenScale.h"

namespace pkg::tween {

HOST_REGISTER(TweenScale) {
    r.field<&TweenScale::from>("from");
    r.field<&TweenScale::to>("to");
}

}  // namespace pkg::tween
