/*
 * Ends a person on first contact with a "Fire" collider.
 */
#include "game/street/BurnOnFire.h"

#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(BurnOnFire) {
    r.field<&BurnOnFire::BlastParticle>("BlastParticle");
    r.state<&BurnOnFire::burnt_>("burnt");
}

void BurnOnFire::on_trigger_enter(host::Collider& other) {
    // A body burns once: it is on its way out.
    if (burnt_ || !other.object().compare_tag("Fire")) return;
    // Set before the effects, so a second fire collider entering in the 5 seconds before removal
    // neither restarts the death nor schedules another removal.
    burnt_ = true;
    if (auto* anim = object().get_component_in_children<host::Animator>()) anim->set_trigger("Death");
    host::log("Fire");
    if (host::Object* p = BlastParticle.get()) p->set_shown(true);
    host::remove(&object(), 5.0);
}

}  // namespace game
