/*
 * Passes ad requests on to whichever Handler is found at the moment of the call, keeping no
 * pointer between calls; with none found, the request is dropped. The first frame loads an
 * interstitial, then shows both small banners.
 */
#include "game/ads/AdCallingFn.h"

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(AdCallingFn) {
    r.op<&AdCallingFn::LoadInterstitial>("LoadInterstitial");
    r.op<&AdCallingFn::SmartBanners>("SmartBanners");
    r.op<&AdCallingFn::ShowInterstitial>("ShowInterstitial");
}

void AdCallingFn::on_first_frame() {
    LoadInterstitial();
    SmartBanners();
}

void AdCallingFn::LoadInterstitial() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->LoadInterstitialAd();
}

void AdCallingFn::SmartBanners() {
    if (Handler* h = host::find_object_of_type<Handler>()) {
        h->Show_SmallBanner1();
        h->Show_SmallBanner2();
    }
}

void AdCallingFn::ShowInterstitial() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->ShowInterstitialAd();
    // Queued even when no Handler was found, so the next interstitial is requested after each
    // show. The operation is named by string, which must match its registration above.
    invoke("LoadInterstitial", 0.5);
}

}  // namespace game
