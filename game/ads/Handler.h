#pragma once

#include "game/ads/OwnedCallback.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace game {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
HOST_ENUM(AdPosition, "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center")

enum class AdsLoadingStatus { NotLoaded, Loading, Loaded, NoInventory };
HOST_ENUM(AdsLoadingStatus, "NotLoaded", "Loading", "Loaded", "NoInventory")

// The ad façade. Callers find the scene's single Handler and skip their call when there is none. The
// operations below do nothing here: an implementation that never shows an ad and never runs a callback
// already satisfies every caller.
class Handler : public host::Behaviour {
    HOST_COMPONENT(Handler, host::Behaviour)
public:
    // Grants a reward: runs at most once, on the main thread, only when the reward was earned, and never
    // once its owner is gone.
    using RewardUserDelegate = OwnedCallback;
    // The interstitial step is over.
    using AfterLoading = OwnedCallback;

    ~Handler() override = 0;  // abstract: a scene holds an implementation

    bool EnableTestModeAds = false;  // use the test ad unit identifiers
    bool DisableDebugLogs = false;
    host::Ref<host::Object> Loading;  // the loading panel shown before an interstitial (a LoadingAds)
    int a = 0;  // the rewarded kind the next rewarded request uses: 0 video, 1 interstitial

    static host::ClassValue<AdsLoadingStatus> iAdStatus;
    static host::ClassValue<AdsLoadingStatus> rAdStatus;
    static host::ClassValue<AdsLoadingStatus> riAdStatus;
    static host::ClassValue<AdsLoadingStatus> smallBannerStatus;
    static host::ClassValue<AdsLoadingStatus> small2ndBannerStatus;
    static host::ClassValue<AdsLoadingStatus> mediumBannerStatus;

    virtual bool IsInterstitialAdReady() { return false; }
    virtual void ShowInterstitialAd() {}
    virtual void LoadInterstitialAd() {}
    virtual bool IsSmallFirstBannerReady() { return false; }
    virtual void Load_SmallBanner1() {}
    virtual void Show_SmallBanner1() {}
    virtual void Hide_SmallBanner1Event() {}
    virtual bool IsSecondBannerReady() { return false; }
    virtual void Load_SmallBanner2() {}
    virtual void Show_SmallBanner2() {}
    virtual void Hide_SmallBanner2Event() {}
    virtual bool IsMediumBannerReady() { return false; }
    virtual void LoadMediumBanner() {}
    virtual void ShowMediumBanner(AdPosition /*pos*/) {}
    virtual void HideMediumBannerEvent() {}
    virtual bool IsRewardedAdReady() { return false; }
    virtual void LoadRewardedVideo() {}
    virtual void ShowRewardedVideo(RewardUserDelegate /*_delegate*/) {}
    virtual void LoadRewardedInterstitial() {}
    virtual void ShowRewardedInterstitialAd(RewardUserDelegate /*_delegate*/) {}
    virtual bool IsRewardedInterstitialAdReady() { return false; }

    // The call every rewarded button makes: the video and the rewarded interstitial in turn.
    void ShowRewardedAdsBoth(RewardUserDelegate _delegate);
    // A rewarded request that pays GiveReward.
    void ShowRewardVideo();
    void GiveReward();
    // Shows the loading panel, which shows an interstitial and then calls afterLoading.
    void ShowInt(AfterLoading afterLoading, bool IsTimeScaled);
};

}  // namespace game
