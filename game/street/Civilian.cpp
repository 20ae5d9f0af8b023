/*
 * Gives a street character health, a single death, and movement steps toward targetSpot, with a
 * trigger volume that switches it between running and fighting. Detection finds its Civilian among
 * its parents and writes stopRunning; ChaseTarget reads that flag on its next call to choose
 * animation and speed. ChaseTarget and Facetarget each advance by one frame's time, so smooth
 * motion needs them called every frame. Damage lowers Health and passes to Die at zero or below.
 */
#include "game/street/Civilian.h"

#include <vector>

#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/math.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "packages/tpkit/ThirdPersonCharacter.h"
#include "packages/tpkit/WalkingAI.h"

namespace game {

HOST_REGISTER(Civilian) {
    r.field<&Civilian::agent>("agent");
    r.field<&Civilian::dieClip>("dieClip");
    r.field<&Civilian::audio>("audio");
    r.field<&Civilian::playerRoot>("playerRoot");
    r.field<&Civilian::state>("state");
    r.state<&Civilian::anim>("anim");
    r.field<&Civilian::targetSpot>("targetSpot");
    r.state<&Civilian::target>("target");
    r.field<&Civilian::controller>("controller");
    r.field<&Civilian::speed>("speed").range(0.0, 1000.0);
    r.field<&Civilian::rotationSpeed>("rotationSpeed").range(0.0, 1000.0);
    r.field<&Civilian::maxHealth>("maxHealth").range(0, 1000000);
    r.field<&Civilian::attackCoolDown>("attackCoolDown");
    r.field<&Civilian::attackCoolDownTimer>("attackCoolDownTimer");
    r.state<&Civilian::Health>("Health");
    r.state<&Civilian::verticalVelocity>("verticalVelocity");
    r.field<&Civilian::gravity>("gravity").range(0.0, 1000.0);
    r.state<&Civilian::stopRunning>("stopRunning");
    r.state<&Civilian::dead_>("dead");
    r.op<&Civilian::ChaseTarget>("ChaseTarget");
    r.op<&Civilian::Facetarget>("Facetarget");
    r.op<&Civilian::Damage>("Damage");
    r.op<&Civilian::Die>("Die");
    r.op<&Civilian::DisableRagdoll>("DisableRagdoll");
    r.op<&Civilian::SetState>("SetState");
    r.op<&Civilian::DestroyObject>("DestroyObject");
}

HOST_REGISTER(Detection) {
    r.state<&Detection::civilian>("civilian");
}

void set_ragdoll(host::Object* root, bool active) {
    if (!root) return;
    for (host::Rigidbody* b : root->get_components_in_children<host::Rigidbody>(true))
        b->is_kinematic = !active;
    for (host::Collider* c : root->get_components_in_children<host::Collider>(true)) c->set_enabled(active);
}

void Civilian::on_first_frame() {
    // Replaces whatever Health held before, so the starting value is set through maxHealth.
    Health = maxHealth;
    anim = object().get_component_in_children<host::Animator>();
    // Only logged: ChaseTarget and Facetarget check targetSpot themselves and do not move or turn
    // the body without it.
    if (!targetSpot) host::log_error("PlayerNotFound");
}

void Civilian::ChaseTarget() {
    host::Animator* a = anim.get();
    // Both branches overwrite speed, so a configured value lasts only until the first call. This
    // happens even when the target or controller is missing.
    if (stopRunning) {
        if (a) {
            a->set_bool("Run", false);
            a->set_bool("Fight", true);
        }
        speed = 0.0f;
    } else {
        if (a) {
            a->set_bool("Run", true);
            a->set_bool("Fight", false);
        }
        speed = 0.5f;
    }
    const host::Object* t = targetSpot.get();
    host::CharacterController* cc = controller.get();
    if (!t || !cc) return;
    const host::Vec3 dir = host::normalized(t->transform().position() - transform().position());
    host::log(host::cat("Grounded: ", cc->is_grounded()));
    const float dt = host::time::delta();
    if (!cc->is_grounded()) {
        host::log("GroundedFalse");
        verticalVelocity -= gravity * dt;
    }
    // Each axis is scaled by frame time and speed: with a target straight along x, 0.02 s and
    // speed 0.5, the step is 1 * 0.02 * 0.5 = 0.01.
    cc->move({dir.x * dt * speed, verticalVelocity * dt * speed, dir.z * dt * speed});
}

void Civilian::Facetarget() {
    const host::Object* t = targetSpot.get();
    if (!t) return;
    host::Vec3 to = t->transform().position() - transform().position();
    // Height is dropped so the body turns about the vertical axis only and does not tilt toward a
    // higher or lower target.
    to.y = 0.0f;
    // Straight above or below: no heading to turn to.
    if (host::sqr_length(to) < 1e-8f) return;
    // Turns by a share of the remaining angle: at rotationSpeed 5 and 0.02 s that is 0.1, so the
    // turn slows as it closes in.
    transform().set_rotation(host::slerp(transform().rotation(), host::look_rotation(host::normalized(to)),
                                         host::time::delta() * rotationSpeed));
}

void Civilian::Damage(int damageAmount) {
    Health -= damageAmount;
    // Exactly zero is already death. SetHealth does not pass through here, so a zero set that way
    // kills only at the next Damage call.
    if (Health <= 0) Die();
}

void Civilian::Die() {
    // Later hits on the body still lower its health but do not kill it again.
    if (dead_) return;
    dead_ = true;
    if (host::AudioSource* s = audio.get()) {
        s->play_one_shot(dieClip);
        s->play();
    }
    if (auto* walker = object().get_component<pkg::tpkit::WalkingAI>()) host::remove(walker);
    if (host::Animator* a = anim.get()) a->set_bool("Death", true);
    // A kinematic body no longer reacts to forces, and a trigger collider no longer blocks, so the
    // corpse does not obstruct others while it waits for removal.
    if (auto* body = object().get_component<host::Rigidbody>()) body->is_kinematic = true;
    if (auto* c = object().get_component<host::Collider>()) c->is_trigger = true;
    if (host::NavAgent* n = agent.get()) host::remove(n);
    if (auto* tpc = object().get_component<pkg::tpkit::ThirdPersonCharacter>()) tpc->set_enabled(false);
    // False keeps the bones kinematic and their colliders off, leaving the "Death" animation to
    // move the body; CivilianHealth passes true to let it fall instead.
    DisableRagdoll(false);
    host::remove(&object(), 10.0);
}

void Detection::on_first_frame() {
    // Without a Civilian above it the reference stays empty and both trigger handlers do nothing.
    civilian = object().get_component_in_parent<Civilian>();
}

void Detection::on_trigger_enter(host::Collider& other) {
    Civilian* c = civilian.get();
    if (!c || !other.object().compare_tag("Player")) return;
    // ChaseTarget picks this up on its next call: speed drops to 0 and "Fight" replaces "Run".
    c->stopRunning = true;
    c->SetState(static_cast<int>(CivilianState::Attack));
}

void Detection::on_trigger_exit(host::Collider& other) {
    Civilian* c = civilian.get();
    if (!c || !other.object().compare_tag("Player")) return;
    c->stopRunning = false;
    c->SetState(static_cast<int>(CivilianState::Chase));
}

}  // namespace game
