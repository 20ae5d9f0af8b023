/*
 * Aims and scales its own transform from the hand's position each frame; without a hand the last
 * pose stays.
 */
#include "game/street/ArmStretching.h"

#include "host/math.h"

namespace game {

HOST_REGISTER(ArmStretching) {
    r.field<&ArmStretching::hand>("hand");
    r.state<&ArmStretching::distance>("distance");
    r.field<&ArmStretching::size>("size");
}

void ArmStretching::on_frame() {
    const host::Object* h = hand.get();
    if (!h) return;
    const host::Vec3 at = h->transform().position();
    transform().look_at(at);
    distance = host::distance(transform().position(), at);
    // Size is scale per unit of distance: 2 units away at 5 gives a z scale of 10.
    transform().set_local_scale({1.0f, 1.0f, distance * size});
}

}  // namespace game
