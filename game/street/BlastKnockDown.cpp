/*
 * Reacts to colliders entering a trigger: it picks out the victim, deals optional damage and then
 * pushes the victim's bodies away from its own centre. Damage comes before the push, so the push
 * acts on whatever bodies the hit leaves behind.
 */
#include "game/street/BlastKnockDown.h"

#include <algorithm>

#include "game/street/PlayerKickController.h"
#include "host/physics.h"
#include "packages/shooter/DamageInfo.h"

namespace game {

HOST_REGISTER(BlastKnockDown) {
    r.field<&BlastKnockDown::tags>("tags");
    r.field<&BlastKnockDown::damage>("damage").range(0, 1000000);
    r.field<&BlastKnockDown::force>("force").range(0.0, 1e7);
    r.field<&BlastKnockDown::radius>("radius").range(0.0, 1e4);
    r.field<&BlastKnockDown::upwardsModifier>("upwardsModifier");
    r.state<&BlastKnockDown::knocked_>("knocked");
}

void BlastKnockDown::on_trigger_enter(host::Collider& other) {
    host::Rigidbody* own = other.attached_body();
    // A collider may sit on a child, so the object holding the rigidbody is preferred as the
    // victim.
    host::Object& victim = own ? own->object() : other.object();
    const bool listed = std::find(tags.begin(), tags.end(), victim.tag()) != tags.end();
    // Either a listed tag or a KickableObject is enough.
    if (!listed && !victim.get_component<KickableObject>()) return;
    ++knocked_;
    // The Ref shows whether the victim survived apply_damage, since the plain reference could not
    // tell.
    host::Ref<host::Object> keep(&victim);
    if (damage > 0) {
        pkg::shooter::DamageInfo hit;
        hit.damage = damage;
        hit.sender = &object();
        hit.receiver = &victim;
        hit.hitPosition = transform().position();
        hit.hitReaction = true;
        pkg::shooter::apply_damage(victim, hit);
    }
    // A death may have turned the body into a ragdoll: its free bones fly.
    if (!keep) return;
    const host::Vec3 centre = transform().position();
    // Bodies are gathered only now, after the damage; kinematic ones are skipped because forces do
    // not move them.
    for (host::Rigidbody* b : victim.get_components_in_children<host::Rigidbody>())
        if (!b->is_kinematic) b->add_explosion_force(force, centre, radius, upwardsModifier);
}

}  // namespace game
