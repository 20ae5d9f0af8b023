/*
 * Tracks a body's Health and turns the hit that brings it to zero or below into a ragdoll fall.
 * Damage calls Die, which takes away control, animation and navigation, then frees the bones
 * through the set_ragdoll function shared with Civilian, and finally schedules removal.
 */
#include "game/street/CivilianHealth.h"

#include "game/street/Civilian.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/tpkit/ThirdPersonCharacter.h"
#include "packages/tpkit/WalkingAI.h"

namespace game {

HOST_REGISTER(CivilianHealth) {
    r.field<&CivilianHealth::agent>("agent");
    r.field<&CivilianHealth::dieClip>("dieClip");
    r.field<&CivilianHealth::audio>("audio");
    r.field<&CivilianHealth::playerRoot>("playerRoot");
    r.field<&CivilianHealth::Health>("Health").range(-1000000, 1000000);
    r.state<&CivilianHealth::dead_>("dead");
    r.op<&CivilianHealth::Damage>("Damage");
    r.op<&CivilianHealth::Die>("Die");
    r.op<&CivilianHealth::DisableRagdoll>("DisableRagdoll");
}

void CivilianHealth::Damage(int damageAmount) {
    Health -= damageAmount;
    if (Health <= 0) Die();
}

void CivilianHealth::DisableRagdoll(bool active) {
    set_ragdoll(playerRoot.get(), active);
}

void CivilianHealth::Die() {
    // Later hits on the body still lower its health but do not kill it again.
    if (dead_) return;
    dead_ = true;
    if (auto* walker = object().get_component<pkg::tpkit::WalkingAI>()) host::remove(walker);
    if (auto* body = object().get_component<host::Rigidbody>()) body->is_kinematic = true;
    if (auto* c = object().get_component<host::Collider>()) c->is_trigger = true;
    // Switched off before the bones are freed, since an animator still posing the skeleton would
    // work against the physics.
    if (auto* a = object().get_component_in_children<host::Animator>()) a->set_enabled(false);
    if (host::NavAgent* n = agent.get()) {
        n->set_enabled(false);
        host::remove(n);
    }
    if (auto* tpc = object().get_component<pkg::tpkit::ThirdPersonCharacter>()) tpc->set_enabled(false);
    // Despite the method's name, true turns the ragdoll on: bodies under playerRoot stop being
    // kinematic and their colliders are enabled. Without a playerRoot nothing falls, but the rest
    // of the death still runs.
    DisableRagdoll(true);
    if (host::AudioSource* s = audio.get()) s->play();
    host::remove(&object(), 10.0);
}

}  // namespace game
