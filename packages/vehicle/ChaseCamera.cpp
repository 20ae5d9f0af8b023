/*
 * Places a camera rig behind a car in the late frame. The rig's own transform is rewritten each
 * time, while shot offsets go on the pivot, so the two do not overwrite each other. Pivot and
 * camera are optional, and calls that need a missing one do nothing.
 */
#include "packages/vehicle/ChaseCamera.h"

#include "host/World.h"
#include "host/camera.h"
#include "packages/vehicle/CarController.h"

namespace pkg::vehicle {

HOST_REGISTER(ChaseCamera) {
    r.field<&ChaseCamera::target>("target");
    r.field<&ChaseCamera::pivot>("pivot");
    r.field<&ChaseCamera::camera>("camera");
    r.field<&ChaseCamera::distance>("distance").range(0.0, 1000.0);
    r.field<&ChaseCamera::height>("height").range(-1000.0, 1000.0);
}

// Resolved anew on each call, so without a target of its own the rig moves to another car as soon
// as the active vehicle changes.
CarController* ChaseCamera::target_car() const {
    if (CarController* c = target.get()) return c;
    return CarController::active_player_vehicle();
}

void ChaseCamera::set_pivot(host::Vec3 local_position, host::Quat local_rotation) {
    if (host::Object* p = pivot.get()) {
        p->transform().set_local_position(local_position);
        p->transform().set_local_rotation(local_rotation);
    }
}

void ChaseCamera::reset_pivot() {
    set_pivot(host::Vec3{}, host::Quat{});
}

void ChaseCamera::set_camera_on(bool on) {
    if (host::Camera* c = camera.get()) c->set_enabled(on);
}

bool ChaseCamera::camera_on() const {
    const host::Camera* c = camera.get();
    return c && c->enabled();
}

void ChaseCamera::on_late_frame() {
    const CarController* car = target_car();
    if (!car) return;
    const host::Transform& t = car->transform();
    // Runs along the car's full forward axis, so a nose-up car lowers the rig, while height is
    // added straight up in the world.
    const host::Vec3 back = t.forward() * -distance;
    transform().set_position(t.position() + back + host::Vec3{0.0f, height, 0.0f});
    // Takes the heading alone, which keeps the horizon level on slopes.
    transform().set_rotation(host::euler({0.0f, t.euler_angles().y, 0.0f}));
}

}  // namespace pkg::vehicle
