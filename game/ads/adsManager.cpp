/*
 * Puts up the canvas and ad objects, then a timed sequence takes both down. The first instance
 * claims the shared slot and outlives scene loads; a later one removes its own object.
 */
#include "game/ads/adsManager.h"

#include "host/Object.h"
#include "host/World.h"

namespace game {

host::ClassSlot<adsManager> adsManager::instance;

HOST_REGISTER(adsManager) {
    r.slot<&adsManager::instance>("instance");
    r.field<&adsManager::canvasObject>("canvasObject");
    r.field<&adsManager::adsObject>("adsObject");
    r.op<&adsManager::showAds>("showAds");
}

void adsManager::on_create() {
    if (instance.claim_if_empty(this))
        host::keep_across_loads(&object());
    else if (instance.get() != this)
        host::remove(&object());
}

void adsManager::showAds() {
    if (host::Object* c = canvasObject.get()) c->set_shown(true);
    if (host::Object* a = adsObject.get()) a->set_shown(true);
    if (object().shown()) start_sequence(HideLater());
}

host::Sequence adsManager::HideLater() {
    co_await host::wait(3.0);
    // The references are resolved again because either object may have gone during the wait.
    if (host::Object* c = canvasObject.get()) c->set_shown(false);
    if (host::Object* a = adsObject.get()) a->set_shown(false);
}

}  // namespace game
