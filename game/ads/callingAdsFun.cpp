/*
 * Enabling the object asks the Handler to show an interstitial, then schedules the load of the
 * next one half a second later.
 */
#include "game/ads/callingAdsFun.h"

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(callingAdsFun) {
    r.op<&callingAdsFun::ShowInterstitial>("ShowInterstitial");
    r.op<&callingAdsFun::LoadInterstitial>("LoadInterstitial");
}

void callingAdsFun::on_enable() {
    ShowInterstitial();
}

void callingAdsFun::ShowInterstitial() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->ShowInterstitialAd();
    // Scheduled by name, so the string must match the one registered for LoadInterstitial.
    invoke("LoadInterstitial", 0.5);
}

void callingAdsFun::LoadInterstitial() {
    if (Handler* h = host::find_object_of_type<Handler>()) h->LoadInterstitialAd();
}

}  // namespace game
