/*
 * Takes an officer from his seat in a police car to fighting on foot. PoliceAIEnterExit holds the
 * seats, doors and exit points of the car; DriveVehicleForAI copies those of its side when it is
 * enabled and then runs GetinCar each frame as a small state machine. Sit repeats until
 * PlayerStatus moves the state on, OutCar passes on to CloseDoor, and CloseDoor schedules
 * DisableCarControls, which frees the officer and stops the per-frame work. ComponentsStatus
 * switches between the seated and the shooting body throughout.
 */
#include "game/vehicles/DriveVehicleForAI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/OfficerParts.h"
#include "packages/traffic/RoadNode.h"
#include "packages/tween/TweenScale.h"

namespace game {

host::ClassSlot<PoliceAIEnterExit> PoliceAIEnterExit::instance;
host::ClassSlot<DriveVehicleForAI> DriveVehicleForAI::instance;

HOST_REGISTER(PoliceAIEnterExit) {
    r.slot<&PoliceAIEnterExit::instance>("instance");
    r.field<&PoliceAIEnterExit::exitPos_1>("exitPos_1");
    r.field<&PoliceAIEnterExit::exitPos_2>("exitPos_2");
    r.field<&PoliceAIEnterExit::sitPosForDriver>("sitPosForDriver");
    r.field<&PoliceAIEnterExit::sittPosForPassenger>("sittPosForPassenger");
    r.field<&PoliceAIEnterExit::doorLeftDriver>("doorLeftDriver");
    r.field<&PoliceAIEnterExit::doorRightPassenger>("doorRightPassenger");
    r.field<&PoliceAIEnterExit::AiVehicle>("AiVehicle");
    r.state<&PoliceAIEnterExit::poses>("poses");
    r.state<&PoliceAIEnterExit::exit>("exit");
    r.field<&PoliceAIEnterExit::policeEnter>("policeEnter");
    r.op<&PoliceAIEnterExit::StartCar>("StartCar");
    r.op<&PoliceAIEnterExit::Pos>("Pos");
    r.op<&PoliceAIEnterExit::OnClickedEvent>("OnClickedEvent");
}

HOST_RECORD(AICharacterComponents) {
    r.field<&AICharacterComponents::rigidbody>("rigidbody");
    r.field<&AICharacterComponents::collider>("collider");
    r.field<&AICharacterComponents::behaviourTree>("behaviourTree");
    r.field<&AICharacterComponents::aiShooter>("aiShooter");
    r.field<&AICharacterComponents::shooterManager>("shooterManager");
    r.field<&AICharacterComponents::headTracking>("headTracking");
    r.field<&AICharacterComponents::ragdoll>("ragdoll");
    r.field<&AICharacterComponents::navAgent>("navAgent");
    r.field<&AICharacterComponents::shootingBody>("shootingBody");
    r.field<&AICharacterComponents::shootingAnimator>("shootingAnimator");
    r.field<&AICharacterComponents::seatedBody>("seatedBody");
    r.field<&AICharacterComponents::seatedAnimator>("seatedAnimator");
}

HOST_REGISTER(DriveVehicleForAI) {
    r.slot<&DriveVehicleForAI::instance>("instance");
    r.field<&DriveVehicleForAI::characterComponents>("characterComponents");
    r.state<&DriveVehicleForAI::playerCarStatus>("playerCarStatus");
    r.state<&DriveVehicleForAI::gettingOnCar>("gettingOnCar");
    r.field<&DriveVehicleForAI::animator>("animator");
    r.field<&DriveVehicleForAI::carComponents>("carComponents");
    r.state<&DriveVehicleForAI::handleTrigger>("handleTrigger");
    r.state<&DriveVehicleForAI::door>("door");
    r.state<&DriveVehicleForAI::sitbool>("sitbool");
    r.state<&DriveVehicleForAI::sitPoint>("sitPoint");
    r.field<&DriveVehicleForAI::driverSide>("driverSide");
    r.field<&DriveVehicleForAI::reduceSize>("reduceSize");
    r.op<&DriveVehicleForAI::SitInCar>("SitInCar");
    r.op<&DriveVehicleForAI::GetinCar>("GetinCar");
    r.op<&DriveVehicleForAI::ComponentsStatus>("ComponentsStatus");
    r.op<&DriveVehicleForAI::PlayerStatus>("PlayerStatus");
    r.op<&DriveVehicleForAI::DisableCarControls>("DisableCarControls");
    r.op<&DriveVehicleForAI::RotatePlayerPos>("RotatePlayerPos");
}

// ---- the police car -------------------------------------------------------------------------------------

void PoliceAIEnterExit::on_first_frame() {
    // With several police cars the slot holds the one that started last. An officer therefore
    // reaches his own car through carComponents, not through this slot.
    instance = this;
}

void PoliceAIEnterExit::StartCar() {
    if (auto* chase = object().get_component<pkg::traffic::PursuitDriver>()) chase->set_enabled(true);
}

// Rebuilds the list from the objects shown at this moment, so later changes need another call. The
// match ignores case and looks anywhere in the name: "ExitPos_1" and "Position" both count.
void PoliceAIEnterExit::Pos() {
    poses.clear();
    host::World::current().for_each_shown_object([this](host::Object& o) {
        std::string n = o.name();
        // The lambda takes unsigned char because tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII letters.
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
        if (n.find("pos") != std::string::npos) poses.emplace_back(&o);
    });
}

void PoliceAIEnterExit::on_trigger_enter(host::Collider& other) {
    // The stop at the player ("carStop") is the stop sensor's (RaycastDetection, on the car).
    if (other.object().compare_tag("Stop")) policeEnter.raise(&object());
}

// ---- the officer ----------------------------------------------------------------------------------------

namespace {
void enable(host::Component* c, bool on) {
    if (c) c->set_enabled(on);
}
}  // namespace

void DriveVehicleForAI::on_enable() {
    instance = this;
    // Enabling the component again puts the officer back in his seat, whatever state he had
    // reached. The log line follows this call and so reports the fresh state.
    SitInCar();
    host::log(host::cat("PlayerCarStatus:", car_status_name(playerCarStatus)));
}

// Resets the state machine to its start. Without a car the seat, door and exit point keep their
// earlier values. Clearing `seated_` allows the shrink tween to run again, and clearing
// `step_requested_` allows a new exit to be scheduled.
void DriveVehicleForAI::SitInCar() {
    if (PoliceAIEnterExit* car = carComponents.get()) {
        sitPoint = driverSide ? car->sitPosForDriver : car->sittPosForPassenger;
        door = driverSide ? car->doorLeftDriver : car->doorRightPassenger;
        // Despite its name, handleTrigger holds the exit point of the officer's side; the later
        // steps move and turn him to it.
        handleTrigger = driverSide ? car->exitPos_1 : car->exitPos_2;
    }
    playerCarStatus = PlayerCarStatus::Sit;
    gettingOnCar = true;
    seated_ = false;
    step_requested_ = false;
}

// True gives the officer on foot: AI, navigation, collider and shooting body on, seated body off.
// False is the exact reverse. While seated the rigidbody is kinematic, so that physics does not
// pull him off the seat he is parented to. Empty references are skipped, so an officer may lack
// some parts.
void DriveVehicleForAI::ComponentsStatus(bool active) {
    AICharacterComponents& c = characterComponents;
    enable(c.behaviourTree.get(), active);
    enable(c.aiShooter.get(), active);
    enable(c.shooterManager.get(), active);
    enable(c.headTracking.get(), active);
    enable(c.ragdoll.get(), active);
    enable(c.navAgent.get(), active);
    enable(c.shootingAnimator.get(), active);
    if (host::Object* o = c.shootingBody.get()) o->set_shown(active);
    if (host::Object* o = c.seatedBody.get()) o->set_shown(!active);
    enable(c.seatedAnimator.get(), !active);
    if (host::Rigidbody* b = c.rigidbody.get()) b->is_kinematic = !active;
    enable(c.collider.get(), active);
}

void DriveVehicleForAI::on_frame() {
    if (gettingOnCar) GetinCar();
}

void DriveVehicleForAI::GetinCar() {
    host::Animator* anim = animator.get();
    const float t = state_time(anim);
    host::Transform& me = transform();
    // The doors hang on opposite sides, so the opening angle changes sign: 90 for the driver's,
    // -90 for the passenger's.
    const float door_z = driverSide ? 90.0f : -90.0f;
    switch (playerCarStatus) {
        case PlayerCarStatus::Sit:
            // This state runs again each frame, so its steps must bear repeating; the tween is the
            // exception and is guarded by `seated_`.
            object().set_parent(sitPoint.get());
            if (reduceSize && !seated_) {
                // Once per sit: a tween started every frame would never finish.
                auto* tw = object().get_component<pkg::tween::TweenScale>();
                if (!tw) tw = object().add_component<pkg::tween::TweenScale>();
                if (tw) {
                    tw->from = me.local_scale();
                    tw->to = host::Vec3{0.85f, 0.85f, 0.85f};
                    tw->duration = 0.5f;
                    tw->restart();
                    shrink_ = tw;
                }
            }
            seated_ = true;
            step_toward(me, sitPoint.get());
            ComponentsStatus(false);
            if (anim) {
                anim->set_bool("CarDrive", true);
                anim->set_float("CarStatus", driverSide ? 0.25f : 0.5f);
            }
            break;
        case PlayerCarStatus::OutCar:
            // The thresholds are tested from high to low because a time of 1.0 also exceeds 0.3
            // and 0.1. A time of 0.7 steps towards the exit, 0.2 only turns the door, and 0.05
            // does nothing.
            if (t >= 1.0f) {
                if (reduceSize) {
                    // The tween is paused before the scale is set, or a shrink still running would
                    // overwrite the new value.
                    if (pkg::tween::TweenScale* tw = shrink_.get()) tw->pause();
                    me.set_local_scale({0.8f, 0.8f, 0.8f});
                }
                if (anim) anim->set_float("CarStatus", 0.4f);
                restart_state(anim);
                turn_door(door, 0, 0, door_z, 250);
            } else if (t > 0.3f) {
                step_toward(me, handleTrigger.get());
            } else if (t > 0.1f) {
                turn_door(door, 0, 0, door_z, 250);
            }
            // Set whichever branch ran, so this state lasts a single frame and the time at that
            // frame decides which step was taken.
            playerCarStatus = PlayerCarStatus::CloseDoor;
            step_requested_ = false;
            break;
        case PlayerCarStatus::CloseDoor:
            if (t > 0.2f && t <= 0.5f) {
                turn_door(door, 0, 0, 0, 250);
                if (anim) anim->set_bool("CarDrive", false);
            }
            // CloseDoor runs every frame until DisableCarControls clears gettingOnCar. The flag
            // keeps the call from being scheduled anew on each of them.
            if (!step_requested_) {
                step_requested_ = true;
                invoke("DisableCarControls", 0.35);
            }
            sitbool = false;
            break;
        default:
            break;
    }
}

// Moves one state forward and relies on the enum values being consecutive. At CloseDoor or beyond
// it does nothing, so repeated calls cannot push the state past the exit.
void DriveVehicleForAI::PlayerStatus() {
    if (playerCarStatus >= PlayerCarStatus::CloseDoor) return;
    playerCarStatus = static_cast<PlayerCarStatus>(static_cast<int>(playerCarStatus) + 1);
    step_requested_ = false;
}

void DriveVehicleForAI::DisableCarControls() {
    // Stops GetinCar from running again; otherwise the next frame would go on driving the exit
    // after the officer has been released.
    gettingOnCar = false;
    // Out of the car for good: a wreck hiding the car must not hide the officer with it.
    object().set_parent(nullptr);
    // The exit motion ends at the exit point. A body switched on where he sat, inside the car's collider,
    // is pushed out through the ground, and from below it he never sees the player to fight.
    if (const host::Object* exit_point = handleTrigger.get())
        transform().set_position(exit_point->transform().position());
    // Comes after the move to the exit point, so the collider and the free rigidbody wake up
    // outside the car.
    ComponentsStatus(true);
    playerCarStatus = PlayerCarStatus::Idle;
    if (host::Animator* a = animator.get()) a->set_bool("CarDrive", false);
    invoke("RotatePlayerPos", 1.0);
}

// A call turns him by at most 250 times the frame time, which is 5 for a frame of 0.02, and does
// not go past the exit point's rotation.
void DriveVehicleForAI::RotatePlayerPos() {
    if (const host::Object* p = handleTrigger.get())
        transform().set_rotation(host::rotate_towards(transform().rotation(), p->transform().rotation(),
                                                      250.0f * host::time::delta()));
}

}  // namespace game
