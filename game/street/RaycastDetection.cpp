#include "game/street/RaycastDetection.h"

#include "game/vehicles/DriveVehicleForAI.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/traffic/RoadNode.h"

namespace game {

HOST_REGISTER(RaycastDetection) {
    r.field<&RaycastDetection::policeCar>("policeCar");
    r.state<&RaycastDetection::isCar>("isCar");
}

void RaycastDetection::on_trigger_enter(host::Collider& other) {
    // Officers take one step per stop: a second visit to the volume would send them back in.
    if (isCar || !other.object().compare_tag("carStop")) return;
    if (host::Object* car = policeCar.get()) {
        if (auto* chase = car->get_component<pkg::traffic::PursuitDriver>()) chase->set_enabled(false);
        if (auto* crew = car->get_component<PoliceAIEnterExit>()) {
            crew->exit = true;
            // Officers removed meanwhile are skipped.
            for (const auto& officer : crew->AiVehicle)
                if (DriveVehicleForAI* d = officer.get()) d->PlayerStatus();
        }
    }
    host::log("PlayerDetection");
    isCar = true;
}

}  // namespace game
