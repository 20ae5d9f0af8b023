#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The older interstitial and rewarded calls across both services, and the reward dispatcher keyed by the
// tag of the pending rewarded video. One instance survives scene loads.
class AdCalls : public host::Behaviour {
    HOST_COMPONENT(AdCalls, host::Behaviour)
public:
    static host::ClassSlot<AdCalls> instance;

    std::string reward;  // the tag of the pending rewarded video
    bool sdkvalid = false;

    // Devices with less memory never start the primary service.
    static constexpr int min_memory_mb = 1536;

    void on_create() override;

    void RewardVideo(std::string reward);
    // Grants the pending tag's reward once, then forgets the tag.
    void RewardUser();
    void PrimaryThenSecondary();
    void SecondaryThenPrimary();
    void RequestPrimaryInterstitial();
    static bool IsValidSDK();
};

}  // namespace game
