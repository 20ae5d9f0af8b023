/*
 * Hides the guard's gun at creation so that ShowGun can bring it out later, while ShowMuzzle shows
 * the flash and plays its sound.
 */
#include "game/survival/candySquidMan.h"

#include "game/common/shown.h"
#include "host/audio.h"

namespace game {

HOST_REGISTER(candySquidMan) {
    r.field<&candySquidMan::gun>("gun");
    r.field<&candySquidMan::muzzleFire>("muzzleFire");
    r.op<&candySquidMan::ShowGun>("ShowGun");
    r.op<&candySquidMan::ShowMuzzle>("ShowMuzzle");
}

void candySquidMan::on_create() {
    set_shown(gun, false);
}

void candySquidMan::ShowGun() {
    set_shown(gun, true);
}

void candySquidMan::ShowMuzzle() {
    if (!muzzleFire) return;
    muzzleFire->set_shown(true);
    // A muzzle object without an audio source shows silently.
    if (auto* s = muzzleFire->get_component<host::AudioSource>()) s->play();
}

}  // namespace game
