/*
 * Chooses the player's car and feeds it from the dashboard. The pedal and wheel calls only store
 * amounts; on_frame() sends them to the car in CarController::active and shows its speed. Without
 * an active car they are kept for the next one.
 */
#include "packages/vehicle/VehicleSceneManager.h"

#include <cmath>

#include "host/log.h"
#include "host/ui.h"

namespace pkg::vehicle {

HOST_REGISTER(VehicleSceneManager) {
    r.state<&VehicleSceneManager::activePlayerVehicle>("activePlayerVehicle");
}

HOST_REGISTER(Dashboard) {
    r.field<&Dashboard::speedLabel>("speedLabel");
    r.op<&Dashboard::Gas>("Gas");
    r.op<&Dashboard::Brake>("Brake");
    r.op<&Dashboard::Steer>("Steer");
}

void VehicleSceneManager::set_active_player_vehicle(CarController* car) {
    activePlayerVehicle = car;
    CarController::active = car;
    // Null empties the slot and marks no car.
    if (car) car->isPlayerVehicle = true;
}

void Dashboard::Gas(float amount) {
    gas_ = amount;
}
void Dashboard::Brake(float amount) {
    brake_ = amount;
}
void Dashboard::Steer(float amount) {
    steer_ = amount;
}

void Dashboard::on_frame() {
    CarController* car = CarController::active.get();
    if (!car) return;
    // All three inputs are sent on each frame, replacing what other callers set on this car.
    car->set_input(gas_, steer_, brake_);
    // Metres per second to km/h, without sign: -10 m/s shows as 36.
    if (auto* t = dynamic_cast<host::Text*>(speedLabel.get()))
        t->text = host::cat(static_cast<int>(std::lround(std::fabs(car->speed()) * 3.6f)));
}

EngineAudioType engine_audio_type(const CarController& car) {
    if (!car.engineRunning || car.engineAudioOff) return EngineAudioType::Off;
    const float v = std::fabs(car.speed());
    // With max_speed 30, below 0.5 m/s is Idle, below 15 is Low, and from 15 on is High.
    if (v < 0.5f) return EngineAudioType::Idle;
    return v < car.max_speed * 0.5f ? EngineAudioType::Low : EngineAudioType::High;
}

}  // namespace pkg::vehicle
