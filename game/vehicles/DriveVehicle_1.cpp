/*
 * Moves the player between walking and driving with a state machine paced by animation progress. A
 * trigger volume picks a vehicle and fills in its door, handle and seat; on_frame then runs the
 * sequence whose getting-on flag is set. Boarding steps advance as the animator's normalised time
 * reaches 1, while leaving a car or bike also waits on named timers that a new entry cancels.
 * Body, collider, cameras and controls change hands at the start and go back at the end, and flags
 * and statuses must be at rest again before another vehicle can be chosen. A small second class
 * passes touch input to a motorbike.
 */
#include "game/vehicles/DriveVehicle_1.h"

#include "game/audio_loading/SoundsManager.h"
#include "game/city/GameManager.h"
#include "game/common/shown.h"
#include "game/vehicles/CarComponents_1.h"
#include "game/vehicles/PlayerIKpos.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/camera.h"
#include "host/input.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/hud/HudNavigation.h"
#include "packages/vehicle/BikeController.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/ControlHub.h"
#include "packages/vehicle/VehicleSceneManager.h"

namespace game {

host::ClassSlot<DriveVehicle_1> DriveVehicle_1::instance;

HOST_RECORD(CharacterComponents) {
    r.field<&CharacterComponents::rigidbody>("rigidbody");
    r.field<&CharacterComponents::collider>("collider");
    r.field<&CharacterComponents::navMeshObstacle>("navMeshObstacle");
    r.field<&CharacterComponents::playerCam>("playerCam");
    r.field<&CharacterComponents::rcc_Cam>("rcc_Cam");
    r.field<&CharacterComponents::rccUI>("rccUI");
    r.field<&CharacterComponents::bikecam>("bikecam");
    r.field<&CharacterComponents::playerControls>("playerControls");
    r.field<&CharacterComponents::BikeControls>("BikeControls");
}

HOST_REGISTER(DriveVehicle_1) {
    r.slot<&DriveVehicle_1::instance>("instance");
    r.field<&DriveVehicle_1::characterComponents>("characterComponents");
    r.field<&DriveVehicle_1::EnterExitBtn>("EnterExitBtn");
    r.state<&DriveVehicle_1::playerCarStatus>("playerCarStatus");
    r.state<&DriveVehicle_1::playerBikeStatus>("playerBikeStatus");
    r.state<&DriveVehicle_1::gettingOnCar>("gettingOnCar");
    r.state<&DriveVehicle_1::gettingOnBike>("gettingOnBike");
    r.state<&DriveVehicle_1::gettingOnShip>("gettingOnShip");
    r.state<&DriveVehicle_1::animator>("animator");
    r.state<&DriveVehicle_1::_IkPos>("_IkPos");
    r.state<&DriveVehicle_1::carComponents>("carComponents");
    r.state<&DriveVehicle_1::bikeComponents>("bikeComponents");
    r.state<&DriveVehicle_1::handleTrigger>("handleTrigger");
    r.state<&DriveVehicle_1::door>("door");
    r.state<&DriveVehicle_1::sitPoint>("sitPoint");
    r.state<&DriveVehicle_1::sitbool>("sitbool");
    r.field<&DriveVehicle_1::enterPlayer>("enterPlayer");
    r.state<&DriveVehicle_1::sceneManager>("sceneManager");
    // PlayerStatus, DisableCarControls and DisableBikeAnim are also the strings given to invoke
    // and cancel_invoke below, so a rename has to cover both places.
    r.op<&DriveVehicle_1::ComponentsStatus>("ComponentsStatus");
    r.op<&DriveVehicle_1::CarInOrExitStatus>("CarInOrExitStatus");
    r.op<&DriveVehicle_1::GetinCar>("GetinCar");
    r.op<&DriveVehicle_1::GetinBike>("GetinBike");
    r.op<&DriveVehicle_1::GetinShip>("GetinShip");
    r.op<&DriveVehicle_1::PlayerStatus>("PlayerStatus");
    r.op<&DriveVehicle_1::DisableCarControls>("DisableCarControls");
    r.op<&DriveVehicle_1::DisableBikeAnim>("DisableBikeAnim");
}

HOST_REGISTER(BikeControlles) {
    r.field<&BikeControlles::biker>("biker");
    r.op<&BikeControlles::BikeAccelForward>("BikeAccelForward");
    r.op<&BikeControlles::BikeAccelBack>("BikeAccelBack");
    r.op<&BikeControlles::BikeSteer>("BikeSteer");
    r.op<&BikeControlles::BikeHandBrake>("BikeHandBrake");
    r.op<&BikeControlles::BikeShift>("BikeShift");
}

// ---- shared steps ---------------------------------------------------------------------------------------

const char* car_status_name(PlayerCarStatus s) {
    static constexpr const char* names[] = {"Idle", "OpenDoor", "inCar",    "RollDoor",
                                            "Sit",  "OutCar",   "CloseDoor"};
    // The table follows the enum's numeric order, so a new status needs its name at the same
    // index. A value outside it, such as 7 or a negative number that wraps to a huge index, gives
    // an empty string.
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? names[i] : "";
}

void step_toward(host::Transform& who, const host::Object* spot) {
    if (!spot) return;
    const float dt = host::time::delta();
    const host::Transform& p = spot->transform();
    // Scaling by frame time makes this a per-frame call: at 0.02 s it covers up to 0.06 m and 5
    // degrees, so a spot 1.5 m away takes about half a second. A single call is just a nudge.
    who.set_position(host::move_towards(who.position(), p.position(), 3.0f * dt));
    who.set_rotation(host::rotate_towards(who.rotation(), p.rotation(), 250.0f * dt));
}

void turn_door(const host::Ref<host::Object>& door, float x, float y, float z, float speed) {
    host::Object* d = door.get();
    if (!d) return;
    host::Transform& t = d->transform();
    // The angles are a target and not an amount to add, so repeated calls settle there. From 0 to
    // 60 degrees at speed 300 takes about 0.2 s.
    t.set_local_rotation(
        host::rotate_towards(t.local_rotation(), host::euler(x, y, z), speed * host::time::delta()));
}

float state_time(const host::Animator* anim) {
    // Returning 0 without an animator means the sequences never see a step finish, so they wait
    // instead of racing ahead.
    return anim ? anim->normalized_time() : 0.0f;
}

void restart_state(host::Animator* anim) {
    // Steps that end at time 1 call this so that the next step counts from 0; otherwise the next
    // frame could still read 1 or more and skip that step.
    if (anim && !anim->current_state().empty()) anim->play(anim->current_state());
}

void request_door_sound(bool open) {
    if (SoundsManager* s = host::shared(SoundsManager::instance))
        s->SetAudio(open ? Audio_Type::openDoor : Audio_Type::closeDoor);
}

namespace {

void keep_yaw(host::Transform& t) {
    // Drops pitch and roll picked up from a tilted vehicle: angles of (10, 90, 5) become (0, 90,
    // 0), so the character stands upright and keeps his heading.
    t.set_rotation(host::euler(0.0f, t.euler_angles().y, 0.0f));
}

void set_float(const host::Ref<host::Animator>& a, const char* name, float v) {
    if (host::Animator* an = a.get()) an->set_float(name, v);
}

void set_bool(const host::Ref<host::Animator>& a, const char* name, bool v) {
    if (host::Animator* an = a.get()) an->set_bool(name, v);
}

host::Camera* camera_of(const host::Ref<host::Object>& o) {
    host::Object* ob = o.get();
    return ob ? ob->get_component_in_children<host::Camera>(true) : nullptr;
}

// The camera on the first child of an object's first child (the chase rigs hold theirs there).
host::Camera* rig_camera(host::Object* rig) {
    // A gap at any level of the rig gives null, and the callers then leave the camera switch out.
    if (!rig || rig->children().empty()) return nullptr;
    host::Object* pivot = rig->children().front();
    if (!pivot || pivot->children().empty()) return nullptr;
    host::Object* cam = pivot->children().front();
    return cam ? cam->get_component<host::Camera>() : nullptr;
}

pkg::hud::HudNavigation* markers() {
    return host::shared(pkg::hud::HudNavigation::instance);
}

host::Camera* director_camera(bool car) {
    GameManager* gm = host::shared(GameManager::instance);
    return gm ? camera_of(car ? gm->carCam : gm->playerCam) : nullptr;
}

pkg::vehicle::ControlHub* hub() {
    return host::shared(pkg::vehicle::ControlHub::instance);
}

}  // namespace

// ---- the player's controller ----------------------------------------------------------------------------

bool DriveVehicle_1::held() const {
    // Reads the key as held down, not as a fresh press, so callers need their own guard against
    // acting again on following frames.
    return host::input().key(control_key);
}

bool DriveVehicle_1::on_foot() const {
    // Flags and statuses are both tested because they change at different moments. Right after a
    // choice gettingOnCar is true while the status is still Idle; after a bike ride gettingOnBike
    // is already false while the status stays GettingOff until DisableBikeAnim runs.
    return !gettingOnCar && !gettingOnBike && !gettingOnShip && playerCarStatus == PlayerCarStatus::Idle &&
           playerBikeStatus == PlayerBikeStatus::Idle;
}

pkg::vehicle::CarController* DriveVehicle_1::seated_car() const {
    // The search begins at the parent, so it depends on the character being attached to the seat
    // and gives null once DisableCarControls has detached him.
    host::Object* p = object().parent();
    return p ? p->get_component_in_parent<pkg::vehicle::CarController>() : nullptr;
}

void DriveVehicle_1::on_first_frame() {
    instance = this;
    set_shown(EnterExitBtn, false);
    animator = object().get_component<host::Animator>();
    _IkPos = object().get_component<PlayerIKpos>();
    // The tagged object replaces the assigned one if it is found; otherwise the assigned reference
    // stays.
    if (host::Object* cam = host::find_with_tag("BikeCam")) characterComponents.bikecam = cam;
    sceneManager = host::find_with_tag("SceneManager");
    // The flag keeps this to one subscription and tells on_remove whether leave_sub_ holds a real
    // handle.
    if (pkg::vehicle::ControlHub* h = hub(); h && !subscribed_) {
        leave_sub_ = h->onLeave.subscribe(this, &DriveVehicle_1::leave_requested);
        subscribed_ = true;
    }
}

void DriveVehicle_1::on_remove() {
    // The subscription holds a pointer to this component, so it has to end before the component
    // goes.
    if (pkg::vehicle::ControlHub* h = hub(); h && subscribed_) h->onLeave.unsubscribe(leave_sub_);
}

void DriveVehicle_1::leave_requested() {
    // A request counts only while he is seated. One that arrives during boarding or exit is
    // dropped, not saved for later.
    if (gettingOnCar && playerCarStatus == PlayerCarStatus::Sit) leave_asked_ = true;
}

// True gives the character back to walking, false hands him to a scripted sequence. Entry and exit
// must call it in pairs, or he stays without collider and controls.
void DriveVehicle_1::ComponentsStatus(bool active) {
    CharacterComponents& c = characterComponents;
    if (host::Component* o = c.navMeshObstacle.get()) o->set_enabled(active);
    // Forces do not move a kinematic body, so physics cannot pull him off the path that the steps
    // set through his transform.
    if (host::Rigidbody* b = c.rigidbody.get()) b->is_kinematic = !active;
    if (host::Collider* col = c.collider.get()) col->set_enabled(active);
    set_shown(c.playerCam, active);
    set_shown(c.playerControls, active);
}

void DriveVehicle_1::CarInOrExitStatus(bool active) {
    CharacterComponents& c = characterComponents;
    set_shown(c.rccUI, active);
    if (pkg::vehicle::ChaseCamera* cam = c.rcc_Cam.get()) {
        cam->set_enabled(active);
        if (host::Camera* inner = rig_camera(&cam->object())) inner->set_enabled(active);
        // The car is reached through the chase camera's target, so choose_car has to set that
        // target before RollDoor calls this, and it must still be set when the exit takes control
        // away.
        if (pkg::vehicle::CarController* car = cam->target.get()) car->canControl = active;
    }
}

void DriveVehicle_1::begin_entry() {
    // Timers of an earlier exit must not end this entry.
    cancel_invoke("DisableCarControls");
    cancel_invoke("PlayerStatus");
    cancel_invoke("DisableBikeAnim");
    step_requested_ = false;
    seat_set_ = false;
    leave_asked_ = false;
}

void DriveVehicle_1::on_trigger_stay(host::Collider& other) {
    choose(other);
}

void DriveVehicle_1::choose(host::Collider& other) {
    host::Object& o = other.object();
    if (o.compare_tag("HandleTrigger")) {
        // With enterPlayer set, the entry starts without the button or the key. GetinCar clears it
        // in its first step, so it forces a single car entry.
        if (!enterPlayer) {
            set_shown(EnterExitBtn, true);
            if (!held()) return;
        }
        // A choice acts only on foot: held across steps it would stack copies and restart the entry.
        if (!on_foot()) return;
        begin_entry();
        if (auto* rec = o.get_component<CarComponents_1>()) choose_car(*rec, enterPlayer);
        // Tested after the car, so on an object carrying both records the bike wins: it replaces
        // the handle and seat and clears gettingOnCar.
        if (auto* bike = o.get_component<BikeComponentss>()) {
            bikeComponents = bike;
            handleTrigger = bike->handleTrigger;
            sitPoint = bike->sitPoint;
            gettingOnCar = false;
            gettingOnBike = true;
        }
        sitbool = true;
        return;
    }
    // This volume needs the key even when enterPlayer is set. It reads the records from the root
    // of the hierarchy and leaves the camera target and the HUD as they are.
    if (o.compare_tag("BuyTrigger1") && held()) {
        if (!on_foot()) return;
        begin_entry();
        host::Object& root = o.root();
        if (auto* rec = root.get_component<CarComponents_1>()) {
            carComponents = rec;
            door = rec->door;
            handleTrigger = rec->handleTrigger;
            sitPoint = rec->sitPoint;
            gettingOnCar = true;
            gettingOnBike = false;
        }
        if (auto* bike = root.get_component<BikeComponentss>()) {
            bikeComponents = bike;
            handleTrigger = bike->handleTrigger;
            sitPoint = bike->sitPoint;
            gettingOnCar = false;
            gettingOnBike = true;
        }
        sitbool = true;
    }
}

// Fills in what GetinCar works from: record, door, seat and handle. A traffic car is swapped for a
// drivable copy first, so that camera, scene manager and HUD are pointed at the car he will really
// sit in.
void DriveVehicle_1::choose_car(CarComponents_1& rec, bool from_enter_player) {
    pkg::vehicle::ChaseCamera* cam = characterComponents.rcc_Cam.get();
    host::Object* drivable = rec.rccController.get();
    pkg::hud::HudNavigation* hud = markers();
    carComponents = &rec;
    if (rec.AI_Car) {
        host::Object* traffic = rec.AI_Car_Object.get();
        if (traffic && drivable) {
            traffic->set_shown(false);
            // The copy takes over the hidden traffic car's position and rotation, so the swap
            // happens in place.
            host::Object* copy = host::instantiate(*drivable, traffic->transform().position(),
                                                   traffic->transform().rotation());
            if (copy) {
                copy->set_shown(true);
                drivable = copy;
                // Door and seat must belong to the copy, since he is parented to that seat and
                // seated_car searches upward from it. They therefore come from the component on
                // the copy, not from the record.
                if (auto* spots = copy->get_component<DoorAndSitPosInAI>()) {
                    door = spots->door;
                    sitPoint = spots->sitPos;
                }
                if (hud && !from_enter_player) hud->set_player(copy);
            }
        }
    } else {
        sitPoint = rec.sitPoint;
        door = rec.door;
    }
    // The car the player will drive: the copy for a traffic car.
    auto* car = drivable ? drivable->get_component<pkg::vehicle::CarController>() : nullptr;
    // A normal choice without a controller keeps the old target. A forced entry assigns it
    // regardless, which can clear it.
    if (cam && (car || from_enter_player)) cam->target = car;
    if (host::Object* sm = sceneManager.get())
        if (auto* m = sm->get_component<pkg::vehicle::VehicleSceneManager>())
            m->set_active_player_vehicle(car);
    if (hud && !from_enter_player) {
        // A traffic copy was already made the HUD's player above, so this covers the car that was
        // drivable from the start.
        if (!rec.AI_Car && cam && cam->target) hud->set_player(&cam->target->object());
        hud->set_camera(director_camera(true));
    }
    // Taken from the record in both cases. The exit walks him back to this handle, and CloseDoor
    // looks for its door there.
    handleTrigger = rec.handleTrigger;
    gettingOnCar = true;
    gettingOnBike = false;
    gettingOnShip = false;
}

void DriveVehicle_1::on_trigger_exit(host::Collider&) {
    // While he is seated, Sit shows the button again on its next frame, so this hides it for good
    // only when he is on foot.
    set_shown(EnterExitBtn, false);
}

void DriveVehicle_1::on_frame() {
    // At most one sequence runs per frame, with the car ahead of the bike and the bike ahead of
    // the ship.
    if (gettingOnCar)
        GetinCar();
    else if (gettingOnBike)
        GetinBike();
    else if (gettingOnShip)
        GetinShip();
}

void DriveVehicle_1::enter_car_step(PlayerCarStatus next) {
    playerCarStatus = next;
    // Clearing the flag with each change lets the new step start its own timer, so car steps
    // should change through here and not by writing the status directly.
    step_requested_ = false;
}

void DriveVehicle_1::GetinCar() {
    host::Animator* anim = animator.get();
    host::Transform& me = transform();
    // Read once before the switch, so a restart made by a step shows in the time on the next frame
    // at the earliest.
    const float t = state_time(anim);
    switch (playerCarStatus) {
        case PlayerCarStatus::Idle:
            set_bool(animator, "CarDrive", true);
            host::log("IdleCall");
            // Attaching him to the seat before he gets there lets him move along with the car and
            // lets inCar turn him to face as the seat does.
            object().set_parent(sitPoint.get());
            ComponentsStatus(false);
            enterPlayer = false;
            // ComponentsStatus has just hidden this camera. It is shown again to film the boarding
            // until RollDoor switches to the chase camera, so the order of the two calls matters.
            set_shown(characterComponents.playerCam, true);
            step_toward(me, handleTrigger.get());
            restart_state(anim);
            set_float(animator, "CarStatus", 1.0f);
            if (anim) anim->play("Drive Car");
            enter_car_step(PlayerCarStatus::OpenDoor);
            break;
        case PlayerCarStatus::OpenDoor:
            if (t >= 1.0f) {
                set_float(animator, "CarStatus", 0.1f);
                restart_state(anim);
                enter_car_step(PlayerCarStatus::inCar);
            } else if (t > 0.6f) {
                // The door starts to move after 60 percent of the animation; its 60 degrees at 300
                // per second need about 0.2 s of what remains.
                turn_door(door, 0, 0, 60, 300);
                request_door_sound(true);
            }
            break;
        case PlayerCarStatus::inCar:
            if (CarComponents_1* rec = carComponents.get()) {
                rec->driving = false;
                rec->update_driver();
            }
            if (t >= 1.0f) {
                set_float(animator, "CarStatus", 0.2f);
                restart_state(anim);
                enter_car_step(PlayerCarStatus::RollDoor);
            } else if (t > 0.3f) {
                step_toward(me, sitPoint.get());
            } else {
                // The identity as local rotation means facing the way the seat does. He turns
                // during the first 30 percent at up to 500 degrees per second, half a turn in 0.36
                // s, and slides into the seat after that.
                me.set_local_rotation(
                    host::rotate_towards(me.local_rotation(), host::Quat{}, 500.0f * host::time::delta()));
            }
            break;
        case PlayerCarStatus::RollDoor:
            if (t >= 1.0f) {
                set_float(animator, "CarStatus", 0.3f);
                restart_state(anim);
                // The same switch as in the branch below. Repeating it makes sure the car view and
                // control arrive even if a long frame jumps from below 0.5 to past 1.
                set_shown(characterComponents.playerCam, false);
                CarInOrExitStatus(true);
                enter_car_step(PlayerCarStatus::Sit);
            } else if (t > 0.5f) {
                turn_door(door, 0, 0, 0, 250);
                request_door_sound(false);
                set_shown(characterComponents.playerCam, false);
                CarInOrExitStatus(true);
            }
            break;
        case PlayerCarStatus::Sit:
            if (!seat_set_) {
                // Once per sit, so that the mission scripts' brakes hold.
                seat_set_ = true;
                if (pkg::vehicle::CarController* car = seated_car()) {
                    car->canControl = true;
                    car->engineRunning = true;
                    if (host::Rigidbody* b = car->body()) b->drag = 0.01f;
                    if (pkg::vehicle::ControlHub* h = hub()) h->seat(car);
                }
            }
            // The key waits for the animation to play through, so a key still held from boarding
            // does not throw him out at once. A request from the hub skips that wait.
            if ((t >= 1.0f && held()) || leave_asked_) {
                leave_asked_ = false;
                set_float(animator, "CarStatus", 0.3f);
                restart_state(anim);
                enter_car_step(PlayerCarStatus::OutCar);
            }
            if (CarComponents_1* rec = carComponents.get()) set_shown(rec->Particle, false);
            set_shown(EnterExitBtn, true);
            break;
        case PlayerCarStatus::OutCar:
            // Runs on each frame of the exit, so the car stays without engine, control and input
            // while he climbs out, even if something else sets them.
            if (pkg::vehicle::CarController* car = seated_car()) {
                car->engineRunning = false;
                car->canControl = false;
                car->set_input(0.0f, 0.0f, 0.0f);
            }
            if (pkg::vehicle::ControlHub* h = hub()) h->unseat();
            if (t >= 1.0f) {
                set_float(animator, "CarStatus", 0.4f);
                restart_state(anim);
                turn_door(door, 0, 45, 0, 250);
                // The restart above sends the time back to the start, so this branch can come
                // round again within the 0.8 s. The flag keeps it to one timer; a second could
                // call PlayerStatus during a later step.
                if (!step_requested_) {
                    step_requested_ = true;
                    invoke("PlayerStatus", 0.8);
                }
            } else if (t > 0.3f) {
                step_toward(me, handleTrigger.get());
            } else if (t > 0.1f) {
                turn_door(door, 0, 0, 60, 250);
            }
            break;
        case PlayerCarStatus::CloseDoor: {
            // This step uses the door on the handle's own record instead of the door member.
            // Without a record the reference stays empty and turn_door does nothing.
            host::Ref<host::Object> handle_door;
            if (host::Object* h = handleTrigger.get())
                if (auto* rec = h->get_component<CarComponents_1>()) handle_door = rec->door;
            if (t > 0.5f) {
                turn_door(handle_door, 0, 0, 0, 250);
            } else if (t > 0.2f) {
                turn_door(handle_door, 0, 0, 0, 250);
                set_bool(animator, "CarDrive", false);
            }
            // OutCar's flag was cleared on the change of step, so this timer is a new one.
            // Together with the 0.8 s before it, he is back on foot roughly 1.15 s after the
            // climbing-out animation ends.
            if (!step_requested_) {
                step_requested_ = true;
                invoke("DisableCarControls", 0.35);
            }
            sitbool = false;
            break;
        }
    }
}

void DriveVehicle_1::PlayerStatus() {
    // The exit's own timer moves OutCar on; nothing goes past CloseDoor.
    if (playerCarStatus >= PlayerCarStatus::CloseDoor) return;
    // Relies on the enum values being consecutive: OutCar is 5, so adding 1 gives CloseDoor, 6.
    enter_car_step(static_cast<PlayerCarStatus>(static_cast<int>(playerCarStatus) + 1));
}

// Ends the car sequence and undoes what boarding changed. Clearing gettingOnCar and returning to
// Idle together make on_foot true again, so a new vehicle can be chosen from here on.
void DriveVehicle_1::DisableCarControls() {
    if (pkg::hud::HudNavigation* hud = markers()) {
        hud->set_player(&object());
        hud->set_camera(director_camera(false));
    }
    gettingOnCar = false;
    object().set_parent(nullptr);
    ComponentsStatus(true);
    CarInOrExitStatus(false);
    // Done after detaching, when the rotation he took over from the car has become his own.
    keep_yaw(transform());
    enter_car_step(PlayerCarStatus::Idle);
    set_bool(animator, "CarDrive", false);
    seat_set_ = false;
    leave_asked_ = false;
    if (pkg::vehicle::ControlHub* h = hub()) h->unseat();
}

// The bike's shorter version of GetinCar: no door steps, and leaving is by key alone because
// leave_requested accepts only cars.
void DriveVehicle_1::GetinBike() {
    host::Animator* anim = animator.get();
    host::Transform& me = transform();
    const float t = state_time(anim);
    BikeComponentss* bike = bikeComponents.get();
    switch (playerBikeStatus) {
        case PlayerBikeStatus::Idle: {
            host::log("Idel");
            ComponentsStatus(false);
            set_shown(characterComponents.BikeControls, true);
            if (host::Object* rig = characterComponents.bikecam.get()) {
                if (auto* c = rig->get_component<pkg::vehicle::BikeChaseCamera>()) {
                    c->set_enabled(true);
                    // The camera follows the chosen bike; without a bike control it keeps the
                    // target it had.
                    if (bike && bike->_bikeControl) c->target = bike->_bikeControl;
                }
                if (host::Camera* cam = rig_camera(rig)) cam->set_enabled(true);
            }
            object().set_parent(bike ? bike->sitPoint.get() : nullptr);
            step_toward(me, handleTrigger.get());
            host::log("HandleTriggerPos&Rot");
            restart_state(anim);
            set_float(animator, "BikeStatus", 0.0f);
            set_bool(animator, "DriveBike", true);
            if (anim) anim->play("Drive Bike");
            playerBikeStatus = PlayerBikeStatus::GettingOn;
            break;
        }
        case PlayerBikeStatus::GettingOn:
            if (t >= 1.0f) {
                set_float(animator, "BikeStatus", 0.25f);
                restart_state(anim);
                playerBikeStatus = PlayerBikeStatus::Sit;
            } else if (t > 0.4f) {
                // The first 40 percent of the animation plays in place before he slides to the
                // seat.
                step_toward(me, sitPoint.get());
            }
            break;
        case PlayerBikeStatus::Sit:
            if (PlayerIKpos* ik = _IkPos.get()) ik->ikActive = true;
            // As in the car, waiting for time 1 keeps a key held since boarding from ending the
            // ride at once.
            if (t >= 1.0f && held()) {
                set_float(animator, "BikeStatus", 0.5f);
                restart_state(anim);
                playerBikeStatus = PlayerBikeStatus::GettingOff;
            }
            set_shown(EnterExitBtn, true);
            break;
        case PlayerBikeStatus::GettingOff:
            if (PlayerIKpos* ik = _IkPos.get()) ik->ikActive = false;
            // Clearing the flag stops on_frame from coming back, so this step runs for a single
            // frame and starts a single timer. The status stays GettingOff for the 0.2 s until
            // DisableBikeAnim, which blocks a new choice in the meantime.
            gettingOnBike = false;
            step_toward(me, handleTrigger.get());
            object().set_parent(nullptr);
            invoke("DisableBikeAnim", 0.2);
            sitbool = false;
            break;
    }
}

void DriveVehicle_1::DisableBikeAnim() {
    // Camera and screen controls go back here, after the short delay, and the return to Idle is
    // what allows the next entry.
    if (host::Object* rig = characterComponents.bikecam.get()) {
        if (auto* c = rig->get_component<pkg::vehicle::BikeChaseCamera>()) c->set_enabled(false);
        if (host::Camera* cam = rig_camera(rig)) cam->set_enabled(false);
    }
    keep_yaw(transform());
    playerBikeStatus = PlayerBikeStatus::Idle;
    set_bool(animator, "DriveBike", false);
    ComponentsStatus(true);
    set_shown(characterComponents.BikeControls, false);
}

void DriveVehicle_1::GetinShip() {
    CarComponents_1* rec = carComponents.get();
    host::Transform& me = transform();
    // The ship has no status of its own: gettingOnShip alone keeps it going, and attaching him and
    // switching off his parts is simply repeated on each frame.
    object().set_parent(rec ? rec->sitPoint.get() : nullptr);
    ComponentsStatus(false);
    step_toward(me, handleTrigger.get());
    if (rec) rec->driving = false;
    // Leaving uses its own key and takes effect in the same frame, with no timer.
    // ComponentsStatus(true) has to come after the false call above to have the last word.
    if (host::input().key(ship_exit_key)) {
        step_toward(me, handleTrigger.get());
        gettingOnShip = false;
        object().set_parent(nullptr);
        ComponentsStatus(true);
        keep_yaw(me);
        sitbool = false;
    }
}

// ---- the bike's touch controls --------------------------------------------------------------------------

namespace {
pkg::vehicle::BikeController* bike_of(const host::Ref<host::Object>& biker) {
    // Looked up on each call, so biker can be changed at run time; without a bike controller the
    // input is dropped.
    host::Object* b = biker.get();
    return b ? b->get_component<pkg::vehicle::BikeController>() : nullptr;
}
}  // namespace

void BikeControlles::BikeAccelForward(float amount) {
    // Forward and back write the same field with the amount unchanged, so the caller's sign gives
    // the direction and the latest call wins.
    if (auto* b = bike_of(biker)) b->motorInput = amount;
}
void BikeControlles::BikeAccelBack(float amount) {
    if (auto* b = bike_of(biker)) b->motorInput = amount;
}
void BikeControlles::BikeSteer(float amount) {
    if (auto* b = bike_of(biker)) b->steerInput = amount;
}

}  // namespace game
