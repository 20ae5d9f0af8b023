/*
 * Runs two button-driven blasts through one shared timed sequence. Each click handler starts its
 * own Blast, which only chooses the pair of objects; two_stage does the showing, the waiting and
 * the hiding for both, so a change to its timing affects fire and lightning alike.
 */
#include "game/street/PlayerControllerFire.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(PlayerControllerFire) {
    r.field<&PlayerControllerFire::fireEffect>("fireEffect");
    r.field<&PlayerControllerFire::fireSecondStage>("fireSecondStage");
    r.op<&PlayerControllerFire::FireButtonClicked>("FireButtonClicked");
}

HOST_REGISTER(PlayerControllerLigthening) {
    r.field<&PlayerControllerLigthening::lightningEffect>("lightningEffect");
    r.field<&PlayerControllerLigthening::LightCollider>("LightCollider");
    r.op<&PlayerControllerLigthening::LightButtonClicked>("LightButtonClicked");
}

namespace {
// A reference that gives no object is skipped, so either part may be left unset.
void show(const host::Ref<host::Object>& o, bool shown) {
    if (host::Object* p = o.get()) p->set_shown(shown);
}

// The effect, 1 s later the second part, 0.5 s after that the effect goes (scaled time).
host::Sequence two_stage(host::Ref<host::Object> effect, host::Ref<host::Object> second) {
    // The references are parameters by value, so the sequence keeps its own copies across the
    // waits and looks each object up again when its turn comes.
    show(effect, true);
    co_await host::wait(1.0);
    show(second, true);
    co_await host::wait(0.5);
    show(effect, false);
}
}  // namespace

void PlayerControllerFire::FireButtonClicked() {
    start_sequence(Blast());
}

host::Sequence PlayerControllerFire::Blast() {
    return two_stage(fireEffect, fireSecondStage);
}

void PlayerControllerLigthening::LightButtonClicked() {
    start_sequence(Blast());
}

host::Sequence PlayerControllerLigthening::Blast() {
    return two_stage(lightningEffect, LightCollider);
}

}  // namespace game
