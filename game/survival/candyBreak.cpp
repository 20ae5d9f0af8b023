/*
 * Breaks a piece loose on its first touch: physics takes it over, its sound plays and its candy
 * counts it.
 */
#include "game/survival/candyBreak.h"

#include "game/survival/CandyManager.h"
#include "game/survival/candy.h"
#include "host/audio.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(candyBreak) {
    r.field<&candyBreak::failObj>("failObj");
    r.state<&candyBreak::oneTime>("oneTime").copied();
    r.field<&candyBreak::noWin>("noWin");
    r.op<&candyBreak::Break>("Break");
}

void candyBreak::Break() {
    CandyManager* gm = CandyManager::instance.get();
    // Pointer enter and pointer down both lead here, so oneTime keeps a piece from counting twice.
    if (!gm || !gm->startBreak || gm->oneTimeFail || gm->levelCompleted || oneTime) return;
    if (auto* body = object().get_component<host::Rigidbody>()) {
        body->is_kinematic = false;
        body->use_gravity = true;
    }
    if (auto* sound = object().get_component<host::AudioSource>()) sound->play();
    // A failObj piece still counts below; candy::levelCompleted withholds the win if oneTimeFail
    // is set by then.
    if (failObj) gm->squidFire();
    // Each piece counts toward the candy it belongs to, not whichever candy was created last.
    candy* shape = object().get_component_in_parent<candy>();
    if (!shape) shape = candy::instance.get();
    oneTime = true;
    if (shape) {
        ++shape->countBreak;
        shape->levelCompleted();
    }
}

}  // namespace game
