#pragma once

#include <functional>

#include "host/Component.h"
#include "host/Registry.h"

namespace game {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
HOST_ENUM(AdPosition, "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center")

// The ad façade. Callers find the scene's single Handler and skip their call when there is none.
class Handler : public host::Behaviour {
    HOST_COMPONENT(Handler, host::Behaviour)
public:
    // Grants a reward; run at most once, on the main thread, and only when the reward was earned.
    using RewardUserDelegate = std::function<void()>;
    // The interstitial step is over.
    using AfterLoading = std::function<void()>;

    virtual void ShowRewardedAdsBoth(RewardUserDelegate callback) = 0;
    virtual void ShowMediumBanner(AdPosition pos) = 0;
    virtual void HideMediumBannerEvent() = 0;
    virtual void ShowInterstitial(AfterLoading after) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace game
