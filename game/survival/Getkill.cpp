#include "game/survival/Getkill.h"

#include "game/survival/Doll.h"
#include "game/survival/Gameplay.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(Getkill) {
    r.field<&Getkill::Blood>("Blood");
    r.field<&Getkill::Ai>("Ai");
    r.state<&Getkill::dead>("dead").copied();
    r.field<&Getkill::walkSpeed>("walkSpeed").range(0.0, 100.0);
    r.state<&Getkill::Rb>("Rb");
    r.state<&Getkill::game>("game");
    r.op<&Getkill::StartWalk>("StartWalk");
    r.op<&Getkill::StopWalk>("StopWalk");
    r.op<&Getkill::Kill>("Kill");
}

// The player is shot by the bots' rule: still walking while the doll's shooting window is open.
void Getkill::on_enable() {
    if (Ai) return;
    Doll::KillNow.subscribe(this, &Getkill::Watched);
    Doll::DontKill.subscribe(this, &Getkill::NotWatched);
}

void Getkill::on_disable() {
    Doll::KillNow.unsubscribe_owner(this);
    Doll::DontKill.unsubscribe_owner(this);
}

void Getkill::on_first_frame() {
    anim_ = object().get_component<host::Animator>();
    sound_ = object().get_component<host::AudioSource>();
    if (!Ai) Rb = object().get_component<host::Rigidbody>();
    game = host::find_object_of_type<Gameplay>();
}

void Getkill::StartWalk() {
    if (dead) return;
    walking_ = true;
    if (anim_) anim_->set_enabled(true);
    if (Rb) Rb->drag = 0.0f;
}

void Getkill::StopWalk() {
    if (dead) return;
    walking_ = false;
    if (anim_) anim_->set_enabled(false);
    if (Rb) Rb->drag = 10.0f;
}

void Getkill::Kill() {
    if (dead) return;
    if (anim_) anim_->set_trigger("Kill");
    if (Blood) Blood->play();
    if (sound_) sound_->play();
    dead = true;
    // Down where it was shot: no more walking force, and the drag of a stop so it does not slide on.
    walking_ = false;
    if (Rb) Rb->drag = 10.0f;
    // A bot's runner going down is not the player's loss.
    if (!Ai && game) game->LevelFail();
}

void Getkill::on_frame() {
    if (watched_ && walking_ && !dead) Kill();
}

void Getkill::on_physics_step() {
    host::Rigidbody* body = Rb.get();
    if (!body || dead || !walking_) return;
    const host::Vec3 v = transform().forward() * walkSpeed;
    body->velocity = host::Vec3{v.x, body->velocity.y, v.z};
}

void Getkill::on_trigger_enter(host::Collider& other) {
    if (!other.object().compare_tag("FinishLine")) return;
    // Only the player's own runner wins the level.
    if (!Ai && !dead && game) game->LevelCompleted();
}

}  // namespace game
