/*
 * Ties a bot to the doll's four events: two start and stop its walk, two open and close the time
 * in which it can be shot. The animator's IsMoving flag is the one record of whether it walks, and
 * on_frame reads it both to move the bot and to shoot it. Deaths and finishes are reported to
 * Gameplay, once each per bot.
 */
#include "game/survival/CharacterAi.h"

#include "game/survival/Doll.h"
#include "game/survival/Gameplay.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(CharacterAi) {
    r.field<&CharacterAi::Blood>("Blood");
    r.field<&CharacterAi::text>("text");
    r.state<&CharacterAi::dead>("dead").copied();
    r.state<&CharacterAi::canbekilled>("canbekilled").copied();
    r.field<&CharacterAi::walkSpeed>("walkSpeed").range(0.0, 100.0);
    r.state<&CharacterAi::game>("game");
    r.op<&CharacterAi::StartMove>("StartMove");
    r.op<&CharacterAi::StopMove>("StopMove");
    r.op<&CharacterAi::CheckKill>("CheckKill");
    r.op<&CharacterAi::DontKillit>("DontKillit");
    r.op<&CharacterAi::Kill>("Kill");
    r.op<&CharacterAi::Deactive>("Deactive");
}

void CharacterAi::on_enable() {
    Doll::KillNow.subscribe(this, &CharacterAi::CheckKill);
    Doll::DontKill.subscribe(this, &CharacterAi::DontKillit);
    Doll::StartMoveAi.subscribe(this, &CharacterAi::StartMove);
    Doll::StopAi.subscribe(this, &CharacterAi::StopMove);
}

// The events are static and can outlive the bot, so a subscription left behind would call into a
// bot that is gone.
void CharacterAi::on_disable() {
    Doll::KillNow.unsubscribe_owner(this);
    Doll::DontKill.unsubscribe_owner(this);
    Doll::StartMoveAi.unsubscribe_owner(this);
    Doll::StopAi.unsubscribe_owner(this);
}

void CharacterAi::on_first_frame() {
    anim_ = object().get_component<host::Animator>();
    sound_ = object().get_component<host::AudioSource>();
    game = host::find_object_of_type<Gameplay>();
}

bool CharacterAi::is_moving() const {
    host::Animator* a = anim_.get();
    return a && a->get_bool("IsMoving");
}

void CharacterAi::StartMove() {
    if (dead) return;  // a shot bot stays down
    host::Animator* a = anim_.get();
    if (!a) return;
    // StopAfter may have disabled the animator to freeze the pose.
    a->set_enabled(true);
    a->set_bool("IsMoving", true);
    // At a walkSpeed of 4 this gives a pace of 0.4 to 2 metres per second.
    a->set_float("Input Magnitude", host::random::range(0.1f, 0.5f));
    a->set_float("AnimationSpeed", 1.0f);
}

void CharacterAi::StopMove() {
    // Doll raises KillNow 0.7 seconds after StopAi, so a draw of 0.3 stops in time and one of 0.75
    // is caught walking.
    start_sequence(StopAfter(host::random::range(0.0f, 0.8f)));
}

host::Sequence CharacterAi::StopAfter(float reaction) {
    co_await host::wait(reaction);
    // A bot shot during the wait keeps its animator running, or the kill animation could be
    // frozen.
    if (dead) co_return;
    host::Animator* a = anim_.get();
    if (!a) co_return;
    a->set_bool("IsMoving", false);
    a->set_float("Input Magnitude", 0.0f);
    a->set_float("AnimationSpeed", 0.0f);
    if (host::random::value() < 0.5f) a->set_enabled(false);  // frozen in its pose
}

void CharacterAi::CheckKill() {
    canbekilled = true;
}

void CharacterAi::DontKillit() {
    canbekilled = false;
}

void CharacterAi::Kill() {
    // IsMoving stays set after death, so on_frame keeps calling Kill while the window is open;
    // this check counts the death once.
    if (dead) return;
    if (host::Animator* a = anim_.get()) {
        a->set_enabled(true);
        a->set_trigger("Kill");
    }
    if (Blood) Blood->play();
    if (sound_) sound_->play();
    if (game) game->PlayersLeft();
    dead = true;
    invoke("Deactive", 5.0);
}

void CharacterAi::Deactive() {
    object().set_shown(false);
}

void CharacterAi::on_frame() {
    if (canbekilled && is_moving()) Kill();
    host::Animator* a = anim_.get();
    if (dead || !a || !a->enabled() || !is_moving()) return;
    const float pace = a->get_float("Input Magnitude") * a->get_float("AnimationSpeed");
    transform().translate(transform().forward() * (pace * walkSpeed * host::time::delta()));
}

void CharacterAi::on_trigger_enter(host::Collider& other) {
    // A bot counts once at the finish, however many of its colliders or line volumes meet.
    if (finished_ || dead || !other.object().compare_tag("FinishLine")) return;
    finished_ = true;
    if (game) game->Positioning();
}

}  // namespace game
