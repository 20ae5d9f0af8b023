#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A police car's stop sensor: reaching a volume tagged "carStop" (around the player) stops the car's
// pursuit and sends its officers out, once.
class RaycastDetection : public host::Behaviour {
    HOST_COMPONENT(RaycastDetection, host::Behaviour)
public:
    host::Ref<host::Object> policeCar;
    bool isCar = false;

    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
