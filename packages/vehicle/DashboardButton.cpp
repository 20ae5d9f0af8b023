/*
 * Turns a held button into one input of a car. Pointer events and script calls only change the
 * pressed flag; the physics step carries it to the car, and applied_ remembers that a full input
 * was written and still has to be taken back.
 */
#include "packages/vehicle/DashboardButton.h"

namespace pkg::vehicle {

HOST_REGISTER(DashboardButton) {
    r.field<&DashboardButton::input>("input");
    r.field<&DashboardButton::car>("car");
    r.state<&DashboardButton::pressed>("pressed");
    r.op<&DashboardButton::SetPressed>("SetPressed");
    r.op<&DashboardButton::Press>("Press");
    r.op<&DashboardButton::Release>("Release");
}

DashboardButton* DashboardButton::of(host::Object* o) {
    return o ? o->get_component<DashboardButton>() : nullptr;
}

CarController* DashboardButton::Target() const {
    if (CarController* c = car.get()) return c;
    return CarController::active_player_vehicle();
}

void DashboardButton::Apply(CarController& c, float amount) const {
    // set_input() replaces all three values, so the other two are read back from the car and
    // passed on; this lets gas and steering buttons work together.
    switch (input) {
        case DashboardInput::Gas:
            c.set_input(amount, c.steer(), c.brake());
            break;
        case DashboardInput::Brake:
            c.set_input(c.throttle(), c.steer(), amount);
            break;
        case DashboardInput::SteerLeft:
            c.set_input(c.throttle(), -amount, c.brake());
            break;
        case DashboardInput::SteerRight:
            c.set_input(c.throttle(), amount, c.brake());
            break;
    }
}

void DashboardButton::on_physics_step() {
    // An idle button writes nothing, leaving the input to others. If no car is found, applied_
    // keeps its value and the release is tried again on the next step.
    if (!pressed && !applied_) return;
    CarController* c = Target();
    if (!c) return;
    Apply(*c, pressed ? 1.0f : 0.0f);
    applied_ = pressed;
}

void DashboardButton::on_disable() {
    // Cleared so that a button shown again does not resume its press; the input is taken back here
    // without waiting for a physics step.
    pressed = false;
    if (!applied_) return;
    applied_ = false;
    if (CarController* c = Target()) Apply(*c, 0.0f);
}

}  // namespace pkg::vehicle
