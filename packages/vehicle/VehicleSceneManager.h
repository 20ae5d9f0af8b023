#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "packages/vehicle/CarController.h"

namespace pkg::vehicle {

// The vehicle package's scene manager: which car is the player's active vehicle. Setting it marks that
// car as the player's and fills CarController::active, which the chase cameras and the dashboard follow.
class VehicleSceneManager : public host::Behaviour {
    HOST_COMPONENT(VehicleSceneManager, host::Behaviour)
public:
    host::Ref<CarController> activePlayerVehicle;

    void set_active_player_vehicle(CarController* car);
};

// The driving dashboard: the car's speed on a label, and the pedals and wheel bound to its buttons, all
// writing to the player's active vehicle.
class Dashboard : public host::Behaviour {
    HOST_COMPONENT(Dashboard, host::Behaviour)
public:
    host::Ref<host::Component> speedLabel;  // a Text

    void Gas(float amount);
    void Brake(float amount);
    void Steer(float amount);

    void on_frame() override;

private:
    float gas_ = 0.0f;
    float brake_ = 0.0f;
    float steer_ = 0.0f;
};

// The sound an engine makes, by what the car is doing (the city's sound router picks clips by it).
enum class EngineAudioType { Idle = 0, Low = 1, High = 2, Off = 3 };
HOST_ENUM(EngineAudioType, "Idle", "Low", "High", "Off")

EngineAudioType engine_audio_type(const CarController& car);

}  // namespace pkg::vehicle
