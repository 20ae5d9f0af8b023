/*
 * Turns the stick into a horizontal step and a facing, once a frame. The stick is read against the
 * camera's levelled heading and scaled to walking or sprinting speed. The step then goes through
 * an active character controller, or straight into the transform when there is none.
 */
#include "packages/tpkit/ThirdPersonCharacter.h"

#include "host/World.h"
#include "host/camera.h"
#include "host/physics.h"
#include "packages/tpkit/ThirdPersonInput.h"

namespace pkg::tpkit {

HOST_REGISTER(ThirdPersonCharacter) {
    r.field<&ThirdPersonCharacter::input>("input");
    r.field<&ThirdPersonCharacter::move_speed>("moveSpeed").range(0.0, 1000.0);
    r.field<&ThirdPersonCharacter::sprint_speed>("sprintSpeed").range(0.0, 1000.0);
    r.field<&ThirdPersonCharacter::turn_speed>("turnSpeed").range(0.0, 100000.0);
    r.state<&ThirdPersonCharacter::rotate_on_move_>("rotateOnMove");
    r.state<&ThirdPersonCharacter::velocity_>("velocity");
}

void ThirdPersonCharacter::on_frame() {
    const ThirdPersonInput* in = input ? input.get() : object().get_component<ThirdPersonInput>();
    // Cleared ahead of the early returns, so a character without input or with a centred stick
    // reports no speed.
    velocity_ = {};
    if (!in) return;
    const host::Vec2 stick = in->move();
    if (stick.x == 0.0f && stick.y == 0.0f) return;
    host::Vec3 fwd{0.0f, 0.0f, 1.0f};
    if (const host::Camera* cam = host::Camera::main()) {
        host::Vec3 f = cam->transform().forward();
        f.y = 0.0f;
        // A camera looking straight down has no level heading; world z stands in.
        if (host::sqr_length(f) > 1e-8f) fwd = host::normalized(f);
    }
    const host::Vec3 right{fwd.z, 0.0f, -fwd.x};
    const host::Vec3 dir = host::normalized(right * stick.x + fwd * stick.y);
    const float speed = in->sprint() ? sprint_speed : move_speed;
    // The direction has length 1, so the stick's length brings back a partial push: (0, 0.5) at 2
    // m/s walks at 1 m/s.
    velocity_ = dir * (speed * host::length(host::Vec3{stick.x, 0.0f, stick.y}));
    const host::Vec3 delta = velocity_ * host::time::delta();
    if (auto* cc = object().get_component<host::CharacterController>(); cc && cc->is_active())
        cc->move(delta);
    else
        transform().translate(delta);
    if (rotate_on_move_ && host::sqr_length(dir) > 0.0f)
        transform().set_rotation(host::rotate_towards(transform().rotation(), host::look_rotation(dir),
                                                      turn_speed * host::time::delta()));
}

}  // namespace pkg::tpkit
