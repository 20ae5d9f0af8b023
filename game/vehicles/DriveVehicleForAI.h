#pragma once

#include <vector>

#include "game/vehicles/DriveVehicle_1.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class NavAgent;
}
namespace pkg::shooter {
class AIShooter;
class BehaviourTreeController;
class HeadTracking;
class Ragdoll;
class ShooterManager;
}  // namespace pkg::shooter
namespace pkg::tween {
class TweenScale;
}

namespace game {

class DriveVehicleForAI;

// A police car: its officers' seats, doors and exit points, its officers, and its arrival at the player.
class PoliceAIEnterExit : public host::Behaviour {
    HOST_COMPONENT(PoliceAIEnterExit, host::Behaviour)
public:
    static host::ClassSlot<PoliceAIEnterExit> instance;
    host::Ref<host::Object> exitPos_1;
    host::Ref<host::Object> exitPos_2;
    host::Ref<host::Object> sitPosForDriver;
    host::Ref<host::Object> sittPosForPassenger;
    host::Ref<host::Object> doorLeftDriver;
    host::Ref<host::Object> doorRightPassenger;
    std::vector<host::Ref<DriveVehicleForAI>> AiVehicle;
    std::vector<host::Ref<host::Object>> poses;
    bool exit = false;
    host::Event<host::Object*> policeEnter;

    void StartCar();
    void Pos();
    void OnClickedEvent() {}

    void on_first_frame() override;
    void on_trigger_enter(host::Collider& other) override;
};

// The officer's parts that change hands between riding and fighting.
struct AICharacterComponents {
    HOST_RECORD_DECL
    host::Ref<host::Rigidbody> rigidbody;
    host::Ref<host::Collider> collider;
    host::Ref<pkg::shooter::BehaviourTreeController> behaviourTree;
    host::Ref<pkg::shooter::AIShooter> aiShooter;
    host::Ref<pkg::shooter::ShooterManager> shooterManager;
    host::Ref<pkg::shooter::HeadTracking> headTracking;
    host::Ref<pkg::shooter::Ragdoll> ragdoll;
    host::Ref<host::NavAgent> navAgent;
    host::Ref<host::Object> shootingBody;
    host::Ref<host::Animator> shootingAnimator;
    host::Ref<host::Object> seatedBody;
    host::Ref<host::Animator> seatedAnimator;
};

// A police officer: seated in the patrol car from the moment he is enabled, out of it and fighting once
// the car has stopped at the player.
class DriveVehicleForAI : public host::Behaviour {
    HOST_COMPONENT(DriveVehicleForAI, host::Behaviour)
public:
    static host::ClassSlot<DriveVehicleForAI> instance;
    AICharacterComponents characterComponents;
    PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
    bool gettingOnCar = false;
    host::Ref<host::Animator> animator;
    host::Ref<PoliceAIEnterExit> carComponents;
    host::Ref<host::Object> handleTrigger;
    host::Ref<host::Object> door;
    bool sitbool = false;
    host::Ref<host::Object> sitPoint;
    bool driverSide = false;
    bool reduceSize = false;

    void SitInCar();
    void GetinCar();
    void ComponentsStatus(bool active);
    void PlayerStatus();
    void DisableCarControls();
    void RotatePlayerPos();

    void on_enable() override;
    void on_frame() override;

private:
    bool step_requested_ = false;
    bool seated_ = false;  // the current Sit has set its scale
    host::Ref<pkg::tween::TweenScale> shrink_;
};

}  // namespace game
