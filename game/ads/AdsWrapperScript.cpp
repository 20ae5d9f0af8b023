/*
 * Registers the ad and analytics hooks with the host and publishes a shared instance; each
 * component created overwrites Instance, so the latest one is found there.
 */
#include "game/ads/AdsWrapperScript.h"

namespace game {

host::ClassSlot<AdsWrapperScript> AdsWrapperScript::Instance;

HOST_REGISTER(AdsWrapperScript) {
    r.slot<&AdsWrapperScript::Instance>("Instance");
    r.op<&AdsWrapperScript::TriggerAdsByID>("TriggerAdsByID");
    r.op<&AdsWrapperScript::ShowBanner>("ShowBanner");
    r.op<&AdsWrapperScript::RemoveBanner>("RemoveBanner");
    r.op<&AdsWrapperScript::StoreAnalytic>("StoreAnalytic");
}

void AdsWrapperScript::on_create() {
    Instance = this;
}

}  // namespace game
