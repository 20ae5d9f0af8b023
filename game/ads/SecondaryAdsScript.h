#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The older path to the secondary video service: its interstitial and rewarded placements, started on
// devices with enough memory; a completed rewarded video goes to AdCalls' dispatcher. One instance
// survives scene loads.
class SecondaryAdsScript : public host::Behaviour {
    HOST_COMPONENT(SecondaryAdsScript, host::Behaviour)
public:
    static host::ClassSlot<SecondaryAdsScript> instance;

    std::string reward;
    std::string gameId;
    std::string otherPlatformGameId;
    std::string interstitialPlacement;
    std::string rewardedPlacement;
    bool TestAds = false;

    // What the service last reported for each placement (a shown placement is no longer loaded).
    bool rewardedLoaded = false;
    bool interstitialLoaded = false;

    void on_first_frame() override;

    void ShowSecondaryInterstitial();
    void ShowSecondaryRewarded();

private:
    void LoadPlacement(bool rewarded);
};

}  // namespace game
