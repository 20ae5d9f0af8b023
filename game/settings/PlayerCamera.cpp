/*
 * Eases its own transform toward the target every frame and stays put while there is no target.
 */
#include "game/settings/PlayerCamera.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(PlayerCamera) {
    r.field<&PlayerCamera::target>("target");
    // The lower limit keeps the smoothing time above zero.
    r.field<&PlayerCamera::movementTime>("movementTime").range(0.0001, 1000.0);
    r.field<&PlayerCamera::rotationSpeed>("rotationSpeed");
}

void PlayerCamera::on_frame() {
    const host::Object* t = target.get();
    if (!t) return;
    const float dt = host::time::delta();
    host::Transform& me = transform();
    // velocity_ carries the damping speed from frame to frame; 1e9f leaves that speed practically
    // uncapped.
    me.set_position(
        host::smooth_damp(me.position(), t->transform().position(), velocity_, movementTime, 1e9f, dt));
    // Turns by a fraction of the remaining angle: 0.1 × 0.02 s gives 0.002.
    me.set_rotation(host::slerp(me.rotation(), t->transform().rotation(), rotationSpeed * dt));
}

}  // namespace game
