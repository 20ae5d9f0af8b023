/*
 * Asks the scene's Handler to show or hide the medium banner, looking it up at each call; without
 * one, nothing happens.
 */
#include "game/ads/ShowBigBanner.h"

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(ShowBigBanner) {
    r.op<&ShowBigBanner::HideBigBanner>("HideBigBanner");
}

void ShowBigBanner::on_enable() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->ShowMediumBanner(AdPosition::BottomLeft);
}

void ShowBigBanner::HideBigBanner() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->HideMediumBannerEvent();
}

}  // namespace game
