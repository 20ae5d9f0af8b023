/*
 * Turns a camera about an object, led by one finger or by a slow idle spin. Both components pass
 * their own x to orbit_frame, which keeps the turn rate there between frames.
 */
#include "game/settings/CameraRotate.h"

#include <algorithm>

#include "host/World.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/math.h"

namespace game {

HOST_REGISTER(CameraRotate) {
    r.field<&CameraRotate::cameraRotateSpeed>("cameraRotateSpeed");
    r.field<&CameraRotate::vehicleRoot>("vehicleRoot");
    r.state<&CameraRotate::x>("x");
}

HOST_REGISTER(weaponRotate) {
    r.field<&weaponRotate::cameraRotateSpeed>("cameraRotateSpeed");
    r.field<&weaponRotate::vehicleRoot>("vehicleRoot");
    r.state<&weaponRotate::x>("x");
}

void orbit_frame(host::Transform& camera, const host::Object* root, float speed, float& x,
                 float touch_blend) {
    const float dt = host::time::delta();
    const host::InputService& in = host::input();
    host::Camera* main = host::Camera::main();
    const host::Touch* t = in.touch_count() == 1 ? in.touch(0) : nullptr;
    // At speed 5, a 10-unit swipe clamps to 2 and gives a target of 10 degrees per frame; the idle
    // target below is 0.1. A single touch that isn't moving enters neither branch, so x and the
    // field of view hold.
    if (t && t->phase == host::Touch::Phase::Moved) {
        x = host::lerpf(x, std::clamp(t->delta.x, -2.0f, 2.0f) * speed, dt * touch_blend);
        if (main) main->field_of_view = host::lerpf(std::clamp(main->field_of_view, 50.0f, 60.0f), 50.0f, dt);
    } else if (!t || in.touch_count() != 1) {
        x = host::lerpf(x, speed * 0.02f, dt * 3.0f);
        if (main) main->field_of_view = host::lerpf(main->field_of_view, 60.0f, dt);
    }
    if (!root) return;
    const host::Vec3 pivot = root->transform().position();
    const host::Quat turn = host::angle_axis(x, host::Vec3::up());
    // Position and rotation take the same turn, so the orbited object stays at the same place in
    // view.
    camera.set_position(pivot + turn * (camera.position() - pivot));
    camera.set_rotation(turn * camera.rotation());
}

void CameraRotate::on_frame() {
    orbit_frame(transform(), vehicleRoot.get(), cameraRotateSpeed, x, 1.0f);
}

void weaponRotate::on_frame() {
    // With a frame time of 0.02, the blend factor is 0.06 here against 0.02 in CameraRotate.
    orbit_frame(transform(), vehicleRoot.get(), cameraRotateSpeed, x, 3.0f);
}

}  // namespace game
