/*
 * Adds a relative turn scaled by frame time, so the speed does not depend on the frame rate.
 */
#include "game/settings/RotateObject.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(RotateObject) {
    r.field<&RotateObject::RotateValue>("RotateValue");
}

void RotateObject::on_frame() {
    transform().rotate({0.0f, 0.0f, RotateValue * host::time::delta()});
}

}  // namespace game
