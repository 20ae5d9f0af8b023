#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace pkg::vehicle {
class BikeController;
}

namespace game {

struct cameraViewSetting {
    HOST_RECORD_DECL
    std::vector<host::Ref<host::Object>> cameraViews;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
};

// The seated driver's per-frame rule, shared by cars and bikes: while driving the driver sits at the
// seat; once not, the driver is detached from the vehicle (so that a hidden traffic car does not hide or
// silence him), falls as a ragdoll, cries out and is removed 10 s later.
void update_seated_driver(host::Ref<host::Object>& driver, bool driving, host::Object* seat,
                          host::Object* fall_spot, const std::vector<const host::Clip*>& deathSoundClips);

// The seat record of a car, on the object carrying its handle trigger volume.
class CarComponents_1 : public host::Behaviour {
    HOST_COMPONENT(CarComponents_1, host::Behaviour)
public:
    host::Ref<host::Object> Particle;
    bool AI_Car = false;
    host::Ref<host::Object> AI_Car_Object;
    host::Ref<host::Object> handleTrigger;
    host::Ref<host::Object> rccController;
    host::Ref<host::Object> door;
    host::Ref<host::Object> sitPoint;
    host::Ref<host::Object> driver;
    std::vector<const host::Clip*> deathSoundClips;
    game::cameraViewSetting cameraViewSetting;
    bool driving = true;

    // The driver rule now (the traffic car holding it may already be hidden).
    void update_driver();
    void on_frame() override { update_driver(); }
};

// The door and seat of a traffic car's drivable copy.
class DoorAndSitPosInAI : public host::Behaviour {
    HOST_COMPONENT(DoorAndSitPosInAI, host::Behaviour)
public:
    host::Ref<host::Object> door;
    host::Ref<host::Object> sitPos;
};

// The seat record of a motorbike, on its handle trigger object.
class BikeComponentss : public host::Behaviour {
    HOST_COMPONENT(BikeComponentss, host::Behaviour)
public:
    host::Ref<host::Object> handleTrigger;
    host::Ref<host::Object> sitPoint;
    host::Ref<host::Object> driver;
    std::vector<const host::Clip*> deathSoundClips;
    bool driving = true;
    game::cameraViewSetting cameraViewSetting;
    host::Ref<pkg::vehicle::BikeController> _bikeControl;

    void update_driver();
    void on_first_frame() override;
    void on_frame() override { update_driver(); }
};

}  // namespace game
