/*
 * Opens the jar by enabling the lid's animator and telling CandyManager to remove the jar, on the
 * first frame that finds gameStart set or on a pointer release after it.
 */
#include "game/survival/jarCap.h"

#include "game/survival/CandyManager.h"
#include "host/animation.h"

namespace game {

HOST_REGISTER(jarCap) {
    r.state<&jarCap::gameStart>("gameStart").copied();
    r.field<&jarCap::cap>("cap");
    r.state<&jarCap::oneTime>("oneTime").copied();
    r.op<&jarCap::OnMouseUp>("OnMouseUp");
}

void jarCap::on_frame() {
    if (!gameStart || oneTime) return;
    // Later frames skip the automatic opening.
    oneTime = true;
    if (cap) cap->set_enabled(true);
    if (CandyManager::instance) CandyManager::instance->removeJar();
}

void jarCap::OnMouseUp() {
    if (!gameStart) return;
    if (cap) cap->set_enabled(true);
    if (CandyManager::instance) CandyManager::instance->removeJar();
    object().set_shown(false);
}

}  // namespace game
