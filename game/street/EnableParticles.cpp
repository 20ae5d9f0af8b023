/*
 * Hides an effect once a "Player" collider enters, then disables itself even when no particle
 * object is set.
 */
#include "game/street/EnableParticles.h"

#include "host/physics.h"

namespace game {

HOST_REGISTER(EnableParticles) {
    r.field<&EnableParticles::particle>("particle");
}

void EnableParticles::on_trigger_enter(host::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    if (host::Object* p = particle.get()) p->set_shown(false);
    set_enabled(false);
}

}  // namespace game
