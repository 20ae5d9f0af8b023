/*
 * Accumulates its own copy of the angles and writes it back each frame, overriding turns made by
 * other code.
 */
#include "game/settings/Rotate.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Rotate) {
    r.state<&Rotate::angles>("angles");
}

void Rotate::on_first_frame() {
    angles = transform().euler_angles();
}

void Rotate::on_frame() {
    angles.y += degrees_per_second * host::time::delta();
    transform().set_euler_angles(angles);
}

}  // namespace game
