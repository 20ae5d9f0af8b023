/*
 * Tracks whether the player is driving and hands control between the character and a car. There
 * are two ways in: get_in(), which switches the car on and hides the character, and seat(), which
 * only records the state for a game that does the rest itself. Both fill CarController::active,
 * which other vehicle code follows, and leave() takes a different path for each.
 */
#include "packages/vehicle/ControlHub.h"

#include "host/World.h"
#include "host/physics.h"
#include "packages/vehicle/CarController.h"

namespace pkg::vehicle {

host::ClassSlot<ControlHub> ControlHub::instance;

HOST_REGISTER(ControlHub) {
    r.slot<&ControlHub::instance>("instance");
    r.field<&ControlHub::onFootPlayer>("onFootPlayer");
    r.field<&ControlHub::vehicle>("vehicle");
    r.field<&ControlHub::startDriving>("startDriving");
    r.field<&ControlHub::request_gap>("requestGap").range(0.0, 3600.0);
    r.field<&ControlHub::leaveOffset>("leaveOffset");
    r.state<&ControlHub::driving_>("driving");
    r.state<&ControlHub::requests_>("requests");
    r.state<&ControlHub::honoured_>("honoured");
    r.state<&ControlHub::seated_>("seated");
    r.field<&ControlHub::onLeave>("onLeave");
    r.op<&ControlHub::GetIn>("GetIn");
    r.op<&ControlHub::LeaveVehicle>("LeaveVehicle");
    r.field<&ControlHub::playerAnimator>("playerAnimator");
    r.field<&ControlHub::getInButton>("getInButton");
    r.state<&ControlHub::stretch_>("stretch");
    r.op<&ControlHub::Stretching>("Stretching");
}

// The request flag is raised even without an animator, and stays up until clear_stretch().
void ControlHub::Stretching() {
    stretch_ = true;
    if (host::Animator* a = playerAnimator.get()) {
        a->set_bool("IsStretching", true);
        a->play("Stretch");
    }
}

void ControlHub::on_create() {
    instance = this;
}

void ControlHub::on_first_frame() {
    // Starting in the car does not go through take_request(), so it opens no gap that would hold
    // up the player's first request.
    if (startDriving && vehicle) {
        driving_ = true;
        CarController::active = vehicle.get();
        vehicle->canControl = true;
        vehicle->engineRunning = true;
        if (host::Object* p = onFootPlayer.get()) p->set_shown(false);
    }
}

bool ControlHub::take_request() {
    ++requests_;
    const float now = host::time::now();
    // Refused requests restart the gap too: with a gap of 3, requests at 0, 2 and 4 seconds honour
    // only the first, and the next can pass from 7 on. any_request_ lets the first one through
    // however early the clock reads.
    const bool too_soon = any_request_ && now - last_request_ < request_gap;
    any_request_ = true;
    last_request_ = now;
    if (!too_soon) ++honoured_;
    return !too_soon;
}

bool ControlHub::get_in(CarController* car) {
    // The order matters: a null car or a player already driving is turned away before the request
    // is counted, so it does not restart the gap.
    if (!car || driving_ || !take_request()) return false;
    vehicle = car;
    CarController::active = car;
    car->canControl = true;
    car->engineRunning = true;
    driving_ = true;
    if (host::Object* p = onFootPlayer.get()) p->set_shown(false);
    return true;
}

void ControlHub::seat(CarController* car) {
    if (!car) return;
    vehicle = car;
    CarController::active = car;
    driving_ = true;
    seated_ = true;
}

void ControlHub::unseat() {
    if (!seated_) return;
    seated_ = false;
    driving_ = false;
}

bool ControlHub::leave() {
    // Here the request is counted first, so leaving while on foot also restarts the gap for
    // get_in().
    if (!take_request() || !driving_) return false;
    if (seated_) {
        // The game's own exit stops the car and walks the character out.
        onLeave.raise();
        // driving_ and seated_ stay set until the game calls unseat() at the end of its exit.
        return true;
    }
    driving_ = false;
    if (CarController* car = vehicle.get()) {
        // The car keeps its last input, so it is cleared here, or the car would pull away by
        // itself when next entered. The velocity is zeroed below because a car without control no
        // longer brakes itself.
        car->set_input(0.0f, 0.0f, 0.0f);
        car->canControl = false;
        car->engineRunning = false;
        if (host::Rigidbody* b = car->body()) b->velocity = host::Vec3{};
        if (host::Object* p = onFootPlayer.get()) {
            p->transform().set_position(car->transform().transform_point(leaveOffset));
            p->set_shown(true);
        }
    }
    return true;
}

}  // namespace pkg::vehicle
