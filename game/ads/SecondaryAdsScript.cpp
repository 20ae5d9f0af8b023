/*
 * Keeps one surviving script that loads and shows two placements of the video service. The first
 * frame claims instance and initialises the service, whose callback loads both placements;
 * LoadPlacement raises the matching flag when the service reports the ad in. A show lowers that
 * flag and, if it fails, loads the placement again. A rewarded show that completes pays through
 * AdCalls before loading the next video.
 */
#include "game/ads/SecondaryAdsScript.h"

#include "game/ads/AdCalls.h"
#include "host/Object.h"
#include "host/Shared.h"
#include "host/World.h"
#include "packages/ads/VideoAds.h"

namespace game {

host::ClassSlot<SecondaryAdsScript> SecondaryAdsScript::instance;

HOST_REGISTER(SecondaryAdsScript) {
    r.field<&SecondaryAdsScript::reward>("reward");
    r.field<&SecondaryAdsScript::gameId>("gameId");
    r.field<&SecondaryAdsScript::otherPlatformGameId>("otherPlatformGameId");
    r.field<&SecondaryAdsScript::interstitialPlacement>("interstitialPlacement");
    r.field<&SecondaryAdsScript::rewardedPlacement>("rewardedPlacement");
    r.field<&SecondaryAdsScript::TestAds>("TestAds");
    r.slot<&SecondaryAdsScript::instance>("instance");
    r.state<&SecondaryAdsScript::rewardedLoaded>("rewardedLoaded");
    r.state<&SecondaryAdsScript::interstitialLoaded>("interstitialLoaded");
    r.op<&SecondaryAdsScript::ShowSecondaryInterstitial>("ShowSecondaryInterstitial");
    r.op<&SecondaryAdsScript::ShowSecondaryRewarded>("ShowSecondaryRewarded");
}

void SecondaryAdsScript::on_first_frame() {
    if (!instance.claim_if_empty(this)) {
        // A copy that finds the slot taken removes its whole object, so only the holder goes on to
        // initialise the service.
        if (instance.get() != this) host::remove(&object());
        return;
    }
    host::keep_across_loads(&object());
    // On a device that fails the check the script still holds instance, but it starts neither the
    // service nor a load.
    if (!AdCalls::IsValidSDK()) return;
    host::Ref<SecondaryAdsScript> self(this);
    pkg::ads::VideoAds::initialize(gameId, TestAds, [self] {
        if (SecondaryAdsScript* s = self.get()) {
            s->LoadPlacement(false);
            s->LoadPlacement(true);
        }
    });
}

// The argument picks the placement, the ad kind and the flag together: false means
// interstitialPlacement and interstitialLoaded, true means rewardedPlacement and rewardedLoaded. A
// failed load changes neither flag.
void SecondaryAdsScript::LoadPlacement(bool rewarded) {
    host::Ref<SecondaryAdsScript> self(this);
    pkg::ads::VideoAds::load(rewarded ? rewardedPlacement : interstitialPlacement,
                             rewarded ? pkg::ads::AdKind::Rewarded : pkg::ads::AdKind::Interstitial,
                             {.on_loaded =
                                  [self, rewarded](const std::string&) {
                                      SecondaryAdsScript* s = self.get();
                                      // The load can finish after this script has been removed.
                                      if (!s) return;
                                      (rewarded ? s->rewardedLoaded : s->interstitialLoaded) = true;
                                  },
                              .on_failed = nullptr});
}

void SecondaryAdsScript::ShowSecondaryInterstitial() {
    // Lowered before the show call, so that a reload started by on_failure can raise it again
    // without being overwritten.
    interstitialLoaded = false;
    host::Ref<SecondaryAdsScript> self(this);
    pkg::ads::VideoAds::show(interstitialPlacement, {.on_start = nullptr,
                                                     .on_failure =
                                                         [self](const std::string&, const std::string&) {
                                                             if (SecondaryAdsScript* s = self.get())
                                                                 s->LoadPlacement(false);
                                                         },
                                                     .on_complete = nullptr});
}

// Pays from on_complete, and only when completed is true; starting the video or failing to show it
// pays nothing.
void SecondaryAdsScript::ShowSecondaryRewarded() {
    rewardedLoaded = false;
    host::Ref<SecondaryAdsScript> self(this);
    // Only this show's completion comes back here: another requester's rewarded show pays nothing here.
    pkg::ads::VideoAds::show(rewardedPlacement, {.on_start = nullptr,
                                                 .on_failure =
                                                     [self](const std::string&, const std::string&) {
                                                         if (SecondaryAdsScript* s = self.get())
                                                             s->LoadPlacement(true);
                                                     },
                                                 .on_complete =
                                                     [self](const std::string&, bool completed) {
                                                         SecondaryAdsScript* s = self.get();
                                                         if (!s || !completed) return;
                                                         // The dispatcher is looked up when the video ends;
                                                         // with none, the reward is skipped but the next
                                                         // video is still loaded.
                                                         if (AdCalls* calls = host::shared(AdCalls::instance))
                                                             calls->RewardUser();
                                                         s->LoadPlacement(true);
                                                     }});
}

}  // namespace game
