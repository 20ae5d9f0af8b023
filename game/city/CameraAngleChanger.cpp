/*
 * Two camera effects for driving scenes. CameraAngleChanger reacts to the player's car entering
 * its volume: it slows the world's time, moves the chase camera or hands over to a side camera,
 * and schedules ResetCamera to undo it all. Its canDetect flag carries the state, being false
 * while a shot runs. StartView works on its own from the first frame, stepping through its shots
 * and pictures in one timed sequence while the car's body is made kinematic.
 */
#include "game/city/CameraAngleChanger.h"

#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/World.h"
#include "host/physics.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"

namespace game {

HOST_REGISTER(CameraAngleChanger) {
    r.state<&CameraAngleChanger::playerCamera>("playerCamera");
    r.field<&CameraAngleChanger::sideCamera>("sideCamera");
    r.field<&CameraAngleChanger::cameraPositionsToReach>("cameraPositionsToReach");
    r.field<&CameraAngleChanger::resetTime>("resetTime").range(0.0, 3600.0);
    r.field<&CameraAngleChanger::slowDownTimeScale>("slowDownTimeScale").range(0.0, 100.0);
    r.field<&CameraAngleChanger::stopFollowing>("stopFollowing");
    r.field<&CameraAngleChanger::canDetect>("canDetect");
    r.field<&CameraAngleChanger::voiceOvers>("voiceOvers");
    r.op<&CameraAngleChanger::ResetCamera>("ResetCamera");
    r.op<&CameraAngleChanger::PlayVoiceOver>("PlayVoiceOver");
}

HOST_REGISTER(StartView) {
    r.field<&StartView::camPoints>("camPoints");
    r.field<&StartView::countText>("countText");
    r.field<&StartView::playerCam>("playerCam");
    r.field<&StartView::canvas>("canvas");
    r.field<&StartView::fadeOut>("fadeOut");
    r.field<&StartView::FemaleChar>("FemaleChar");
    r.field<&StartView::player>("player");
    r.op<&StartView::Cameras>("Cameras");
}

void CameraAngleChanger::on_first_frame() {
    playerCamera = host::find_object_of_type<pkg::vehicle::ChaseCamera>();
}

void CameraAngleChanger::on_trigger_enter(host::Collider& other) {
    // The tag is read from the root object, so a collider on any part of the car counts. While a
    // shot runs canDetect is false, so the car's other colliders cannot start a second one.
    if (!canDetect || !other.object().root().compare_tag("Player")) return;
    host::World::current().set_time_scale(slowDownTimeScale);
    canDetect = false;
    const host::Ref<host::Object>* spot = pick(cameraPositionsToReach);
    pkg::vehicle::ChaseCamera* cam = playerCamera.get();
    // With stopFollowing set, the side camera takes the place of the chase camera; otherwise the
    // chase camera stays on and only its pivot moves.
    if (stopFollowing && cam) {
        cam->set_camera_on(false);
        set_shown(sideCamera, true);
    }
    if (cam && spot && *spot)
        cam->set_pivot((*spot)->transform().local_position(), (*spot)->transform().local_rotation());
    // These names must match the operations registered above.
    invoke("ResetCamera", resetTime);
    invoke("PlayVoiceOver", 1.3);
}

void CameraAngleChanger::on_late_frame() {
    if (canDetect) return;
    const pkg::vehicle::ChaseCamera* cam = playerCamera.get();
    const pkg::vehicle::CarController* car = cam ? cam->target_car() : nullptr;
    // Keeps the side camera aimed at the car for the length of a shot; without a chase camera
    // there is no target and it keeps its direction.
    if (host::Object* side = sideCamera.get(); side && car)
        side->transform().look_at(car->transform().position());
}

// Time and detection are restored even when the chase camera is gone, so a lost camera cannot
// leave the world slowed or the volume dead.
void CameraAngleChanger::ResetCamera() {
    pkg::vehicle::ChaseCamera* cam = playerCamera.get();
    if (cam) cam->reset_pivot();
    host::World::current().set_time_scale(1.0f);
    canDetect = true;
    if (stopFollowing && cam) {
        set_shown(sideCamera, false);
        cam->set_camera_on(true);
    }
}

// Removal cancels the pending reset: the slow motion must not outlive the trigger.
void CameraAngleChanger::on_remove() {
    // Time is put back only if this trigger's shot is still running, so removing an idle trigger
    // does not disturb a time scale set elsewhere.
    if (!canDetect) host::World::current().set_time_scale(1.0f);
}

void StartView::on_first_frame() {
    Cameras();
}

// The scene's single car controller is the car held still.
void StartView::on_frame() {
    // A player that is already set is kept; the search repeats each frame only until a car is
    // found.
    if (player) return;
    if (auto* car = host::find_object_of_type<pkg::vehicle::CarController>()) player = car->object().ref();
}

void StartView::Cameras() {
    start_sequence(CountDown());
}

void StartView::hold(bool held) {
    host::Object* car = player.get();
    if (!car) return;
    // Releasing sets the body to non-kinematic whatever it was before the hold. With no car known
    // yet the call does nothing.
    if (auto* body = car->get_component<host::Rigidbody>()) body->is_kinematic = held;
}

void StartView::shot(int i, bool on) {
    if (host::Object* o = object_at(camPoints, i, "StartView: no camera shot")) o->set_shown(on);
}

void StartView::picture(int i, bool on) {
    if (host::Object* o = object_at(countText, i, "StartView: no count-down picture")) o->set_shown(on);
}

// Counted from the start: the car is held at 1 second, shot 1 comes at 3, shot 2 at 5, the player
// camera with the last picture at 6.1, and the canvas at 7.1, when the car is released. The hold
// must come after on_frame has had a chance to find the car.
host::Sequence StartView::CountDown() {
    set_shown(playerCam, false);
    set_shown(canvas, false);
    shot(0, true);
    picture(0, true);
    co_await host::wait(1.0);
    hold(true);
    co_await host::wait(2.0);
    shot(0, false);
    picture(0, false);
    shot(1, true);
    picture(1, true);
    co_await host::wait(2.0);
    shot(0, false);
    shot(1, false);
    picture(1, false);
    shot(2, true);
    picture(2, true);
    co_await host::wait(1.0);
    shot(0, false);
    shot(1, false);
    co_await host::wait(0.1);
    shot(2, false);
    picture(2, false);
    picture(3, true);
    set_shown(playerCam, true);
    co_await host::wait(0.6);
    picture(3, false);
    co_await host::wait(0.4);
    set_shown(canvas, true);
    hold(false);
}

}  // namespace game
