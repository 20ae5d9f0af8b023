/*
 * Runs one half of the light cycle each time its object is enabled. The green phase sets the bots
 * moving and ends by switching to red; the red phase waits and ends by switching to green. Each
 * hides the other's object at its start and shows it at its end, which starts the other phase.
 */
#include "game/survival/GreenLightRedLight.h"

#include "game/common/shown.h"
#include "game/survival/DollGameManager.h"
#include "game/survival/DollManager.h"
#include "host/audio.h"
#include "packages/tween/Tween.h"

namespace game {

HOST_REGISTER(GreenLightRedLight) {
    r.field<&GreenLightRedLight::thisObject>("thisObject");
    r.field<&GreenLightRedLight::otherObject>("otherObject");
    r.field<&GreenLightRedLight::greenLight>("greenLight");
}

void GreenLightRedLight::on_enable() {
    set_shown(otherObject, false);
    if (greenLight) {
        if (DollGameManager::instance) DollGameManager::instance->MoveAllAI();
        start_sequence(GreenPhase());
    } else {
        start_sequence(RedPhase());
    }
}

host::Sequence GreenLightRedLight::GreenPhase() {
    // Green lasts 5 seconds in all, with the animation restarted for the last 2.
    co_await host::wait(3.0);
    if (greenLight) greenLight->restart();
    co_await host::wait(2.0);
    if (greenLight) greenLight->pause();
    if (DollGameManager* gm = DollGameManager::instance.get()) {
        gm->red = true;
        gm->green = false;
        gm->StopAllAI();
    }
    if (DollManager::instance) DollManager::instance->dollBack = false;
    if (DollGameManager* gm = DollGameManager::instance.get())
        if (gm->dollLaserSound) gm->dollLaserSound->play();
    if (DollManager::instance) DollManager::instance->dollFront = true;
    // This comes last because the other phase's on_enable hides this object in turn.
    set_shown(otherObject, true);
}

host::Sequence GreenLightRedLight::RedPhase() {
    // The flags change only after this wait, so red holds for its full 5 seconds.
    co_await host::wait(5.0);
    if (DollGameManager* gm = DollGameManager::instance.get()) {
        gm->red = false;
        gm->green = true;
    }
    if (DollManager* dm = DollManager::instance.get()) {
        dm->dollBack = true;
        dm->dollFront = false;
    }
    set_shown(otherObject, true);
}

}  // namespace game
