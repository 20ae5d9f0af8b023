/*
 * Turns a held button into a burn. The press handlers set flags, move the camera and let go of the
 * gas, while on_frame drains or refills the gauge and pushes the car. The car and the flames are
 * reached through PlayerDetection's shared slot, so without a detection there are no flames and
 * the car is searched for in the scene.
 */
#include "game/stunt/noscontroller.h"

#include "game/common/shown.h"
#include "game/stunt/PlayerDetection.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/DashboardButton.h"

namespace game {

host::ClassSlot<noscontroller> noscontroller::instance;

HOST_REGISTER(noscontroller) {
    r.slot<&noscontroller::instance>("instance");
    r.field<&noscontroller::_rccCam>("_rccCam");
    r.field<&noscontroller::_gas>("_gas");
    r.field<&noscontroller::_img>("_img");
    r.state<&noscontroller::nos>("nos");
    r.state<&noscontroller::stop>("stop");
    r.state<&noscontroller::oneTime>("oneTime");
    r.field<&noscontroller::nosSound>("nosSound");
    r.state<&noscontroller::rb>("rb");
    r.op<&noscontroller::mouseDown>("mouseDown");
    r.op<&noscontroller::mouseUp>("mouseUp");
}

namespace {

// Prefers the controller on the detection's own object. The result can be null, so callers test
// it.
pkg::vehicle::CarController* stunt_car() {
    if (PlayerDetection* d = host::shared(PlayerDetection::instance))
        if (auto* c = d->object().get_component<pkg::vehicle::CarController>()) return c;
    return host::find_object_of_type<pkg::vehicle::CarController>();
}

}  // namespace

void noscontroller::on_create() {
    instance = this;
    if (!_rccCam)
        if (auto* chase = host::find_object_of_type<pkg::vehicle::ChaseCamera>()) _rccCam = &chase->object();
}

void noscontroller::Zoom(const char* trigger) {
    if (host::Object* c = _rccCam.get())
        if (auto* a = c->get_component<host::Animator>()) a->set_trigger(trigger);
}

// The dashboard's gas pedal marked pressed or released; without a pedal, the throttle itself.
void noscontroller::Gas(bool pressed) {
    if (auto* pedal = pkg::vehicle::DashboardButton::of(_gas.get())) {
        pedal->SetPressed(pressed);
        return;
    }
    // Steering and brake are passed back unchanged, since set_input takes all three at once.
    if (auto* car = stunt_car()) car->set_input(pressed ? 1.0f : 0.0f, car->steer(), car->brake());
}

void noscontroller::Flames(bool shown) {
    if (PlayerDetection* d = host::shared(PlayerDetection::instance)) set_shown(d->nosParticle, shown);
}

void noscontroller::mouseDown() {
    nos = true;
    stop = false;
    Zoom("zoomIn");
}

void noscontroller::mouseUp() {
    nos = false;
    // stop means that the tank ran dry and on_frame has already zoomed out.
    if (!stop) Zoom("zoomOut");
    Gas(false);
}

void noscontroller::on_frame() {
    host::Image* tank = _img.get();
    if (!tank) return;
    const float dt = host::time::delta();
    if (tank->fill_amount() > 0.0f && nos) {
        if (!rb)
            if (auto* car = stunt_car()) rb = car->body();
        Gas(true);
        Flames(true);
        // A fill of 1 burns for 1 / 0.15, about 6.7 seconds, and comes back in 10 at the rate
        // below.
        tank->set_fill_amount(tank->fill_amount() - 0.15f * dt);
        if (host::Rigidbody* body = rb.get())
            body->add_relative_force(transform().forward() * 0.1f, host::ForceMode::VelocityChange);
        if (tank->fill_amount() == 0.0f) {
            Flames(false);
            // With the flag cleared the tank refills from the next frame even under a held button;
            // burning again takes a new press.
            nos = false;
            stop = true;
            Gas(false);
            Zoom("zoomOut");
        }
    } else if (!(tank->fill_amount() <= 0.0f && nos)) {
        // Reached only with nos false: a press on an empty tank neither burns nor refills.
        Flames(false);
        tank->set_fill_amount(tank->fill_amount() + 0.1f * dt);
    }
}

void noscontroller::on_disable() {
    // Hidden while held (the dashboard hides on a fall or the finish): the press ends here.
    nos = false;
    Flames(false);
    // An instance that another has replaced in the slot must not release the new one's gas or
    // camera.
    if (instance.get() != this) return;
    Zoom("zoomOut");
    Gas(false);
}

}  // namespace game
