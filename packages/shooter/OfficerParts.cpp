/*
 * Runs a character's head tracking and ragdoll, both by polling each frame: one tests a tagged
 * object against a range, the other watches the health controller for death. The other two
 * components only register, since they add no fields or methods of their own.
 */
#include "packages/shooter/OfficerParts.h"

#include "host/World.h"
#include "host/physics.h"
#include "packages/shooter/HealthController.h"

namespace pkg::shooter {

HOST_REGISTER(BehaviourTreeController) {}
HOST_REGISTER(ShooterManager) {}

HOST_REGISTER(HeadTracking) {
    r.field<&HeadTracking::lookAtTag>("lookAtTag");
    r.field<&HeadTracking::range>("range").range(0.0, 1e5);
    r.state<&HeadTracking::lookTarget>("lookTarget");
}

HOST_REGISTER(Ragdoll) {
    r.state<&Ragdoll::fallen_>("fallen");
}

void HeadTracking::on_frame() {
    host::Object* t = host::find_with_tag(lookAtTag);
    const bool near = t && host::distance(t->transform().position(), transform().position()) <= range;
    lookTarget = near ? t : nullptr;
}

void Ragdoll::fall() {
    // Falling happens once: later frames of the same death stop here, and a revival does not undo
    // it.
    if (fallen_) return;
    fallen_ = true;
    for (host::Rigidbody* b : object().get_components_in_children<host::Rigidbody>(true))
        b->is_kinematic = false;
    for (host::Collider* c : object().get_components_in_children<host::Collider>(true)) c->set_enabled(true);
}

void Ragdoll::on_frame() {
    if (const auto* h = object().get_component<HealthController>(); h && h->is_dead()) fall();
}

}  // namespace pkg::shooter
