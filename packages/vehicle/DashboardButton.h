#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/input.h"
#include "packages/vehicle/CarController.h"

namespace pkg::vehicle {

enum class DashboardInput { Gas = 0, Brake = 1, SteerLeft = 2, SteerRight = 3 };
HOST_ENUM(DashboardInput, "Gas", "Brake", "SteerLeft", "SteerRight")

// One pedal or steering button of the driving dashboard, with its pressed flag: while pressed it holds its
// input full on the car (`car`, else the player's active vehicle) at every physics step; released, that
// input goes back to 0 once. A button that hides while held is released.
class DashboardButton : public host::Behaviour, public host::PointerHandler {
    HOST_COMPONENT(DashboardButton, host::Behaviour)
public:
    DashboardInput input = DashboardInput::Gas;
    host::Ref<CarController> car;
    bool pressed = false;

    void SetPressed(bool on) { pressed = on; }
    void Press() { pressed = true; }
    void Release() { pressed = false; }

    void on_pointer_down(const host::PointerEvent&) override { pressed = true; }
    void on_pointer_up(const host::PointerEvent&) override { pressed = false; }
    void on_physics_step() override;
    void on_disable() override;

    // The button of that input under the object, or on it; null when there is none.
    static DashboardButton* of(host::Object* o);

private:
    CarController* Target() const;
    void Apply(CarController& c, float amount) const;
    bool applied_ = false;
};

}  // namespace pkg::vehicle
