/*
 * Shows the adsManager object one second after the first frame, through a delayed call by name; an
 * empty reference is skipped.
 */
#include "game/ads/InvokeAds.h"

#include "host/Object.h"

namespace game {

HOST_REGISTER(InvokeAds) {
    r.field<&InvokeAds::adsManager>("adsManager");
    r.op<&InvokeAds::EnableAds>("EnableAds");
}

void InvokeAds::on_first_frame() {
    invoke("EnableAds", 1.0);
}

void InvokeAds::EnableAds() {
    if (host::Object* o = adsManager.get()) o->set_shown(true);
}

}  // namespace game
