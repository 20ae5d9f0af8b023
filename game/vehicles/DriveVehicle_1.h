#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class Animator;
class Camera;
class Collider;
class Rigidbody;
}  // namespace host

namespace pkg::vehicle {
class CarController;
class ChaseCamera;
class BikeChaseCamera;
}  // namespace pkg::vehicle

namespace game {

class BikeComponentss;
class CarComponents_1;
class PlayerIKpos;

enum class PlayerCarStatus {
    Idle = 0,
    OpenDoor = 1,
    inCar = 2,
    RollDoor = 3,
    Sit = 4,
    OutCar = 5,
    CloseDoor = 6
};
HOST_ENUM(PlayerCarStatus, "Idle", "OpenDoor", "inCar", "RollDoor", "Sit", "OutCar", "CloseDoor")

enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };
HOST_ENUM(PlayerBikeStatus, "Idle", "GettingOn", "Sit", "GettingOff")

// The player's parts that change hands between walking and driving.
struct CharacterComponents {
    HOST_RECORD_DECL
    host::Ref<host::Rigidbody> rigidbody;
    host::Ref<host::Collider> collider;
    host::Ref<host::Component> navMeshObstacle;
    host::Ref<host::Object> playerCam;
    host::Ref<pkg::vehicle::ChaseCamera> rcc_Cam;
    host::Ref<host::Object> rccUI;
    host::Ref<host::Object> bikecam;
    host::Ref<host::Object> playerControls;
    host::Ref<host::Object> BikeControls;
};

const char* car_status_name(PlayerCarStatus s);

// Steps a character toward a spot: at most 3 m and 250 degrees per second.
void step_toward(host::Transform& who, const host::Object* spot);
// Turns a door's local rotation toward Euler angles at a speed in degrees per second.
void turn_door(const host::Ref<host::Object>& door, float x, float y, float z, float speed);
// The normalised time of the state playing on the animator (0 without one).
float state_time(const host::Animator* anim);
// Plays the current state again from its start.
void restart_state(host::Animator* anim);
void request_door_sound(bool open);

// The player's way into and out of cars and bikes: a scripted entry driven by the progress of the
// character's own animation, one step per frame.
class DriveVehicle_1 : public host::Behaviour {
    HOST_COMPONENT(DriveVehicle_1, host::Behaviour)
public:
    static constexpr const char* control_key = "F";
    static constexpr const char* ship_exit_key = "H";

    static host::ClassSlot<DriveVehicle_1> instance;
    CharacterComponents characterComponents;
    host::Ref<host::Object> EnterExitBtn;
    PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
    PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
    bool gettingOnCar = false;
    bool gettingOnBike = false;
    bool gettingOnShip = false;
    host::Ref<host::Animator> animator;
    host::Ref<PlayerIKpos> _IkPos;
    host::Ref<CarComponents_1> carComponents;
    host::Ref<BikeComponentss> bikeComponents;
    host::Ref<host::Object> handleTrigger;
    host::Ref<host::Object> door;
    host::Ref<host::Object> sitPoint;
    bool sitbool = false;
    bool enterPlayer = false;
    host::Ref<host::Object> sceneManager;

    void ComponentsStatus(bool active);
    void CarInOrExitStatus(bool active);
    void GetinCar();
    void GetinBike();
    void GetinShip();
    void PlayerStatus();
    void DisableCarControls();
    void DisableBikeAnim();

    // On foot and not in any sequence: only then may a handle volume choose a vehicle.
    bool on_foot() const;
    // The car the character sits in (a car controller among its parents).
    pkg::vehicle::CarController* seated_car() const;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_stay(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;
    void on_remove() override;

private:
    void choose_car(CarComponents_1& rec, bool from_enter_player);
    void choose(host::Collider& other);
    void begin_entry();
    void leave_requested();
    void enter_car_step(PlayerCarStatus next);
    bool held() const;

    bool step_requested_ = false;  // the current step's delayed call is on its way
    bool seat_set_ = false;        // the seat state of the current Sit is set
    bool leave_asked_ = false;     // the control hub honoured a leave request
    bool subscribed_ = false;
    std::uint64_t leave_sub_ = 0;
};

// The motorbike touch controls.
class BikeControlles : public host::Behaviour {
    HOST_COMPONENT(BikeControlles, host::Behaviour)
public:
    host::Ref<host::Object> biker;

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(int) {}
    void BikeShift(int) {}
};

}  // namespace game
