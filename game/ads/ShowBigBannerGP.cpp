/*
 * Shows the medium banner at the bottom left on enable and hides it on disable, doing nothing when
 * no Handler is found.
 */
#include "game/ads/ShowBigBannerGP.h"

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(ShowBigBannerGP) {}

void ShowBigBannerGP::on_enable() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->ShowMediumBanner(AdPosition::BottomLeft);
}

void ShowBigBannerGP::on_disable() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->HideMediumBannerEvent();
}

}  // namespace game
