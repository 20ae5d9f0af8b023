/*
 * Registers the ad façade's fields, statuses and operations with the host, and supplies the few
 * parts that are not left to an implementation. Rewarded requests go through ShowRewardedAdsBoth,
 * which alternates between two virtual show calls and passes the callback on. An interstitial step
 * goes through the loading panel instead: ShowInt hands the callback to LoadingAds and shows the
 * panel, whose own timing does the rest.
 */
#include "game/ads/Handler.h"

#include "game/ads/LoadingAds.h"
#include "game/common/refuse.h"
#include "host/Object.h"
#include "host/log.h"

namespace game {

host::ClassValue<AdsLoadingStatus> Handler::iAdStatus{AdsLoadingStatus::NotLoaded};
host::ClassValue<AdsLoadingStatus> Handler::rAdStatus{AdsLoadingStatus::NotLoaded};
host::ClassValue<AdsLoadingStatus> Handler::riAdStatus{AdsLoadingStatus::NotLoaded};
host::ClassValue<AdsLoadingStatus> Handler::smallBannerStatus{AdsLoadingStatus::NotLoaded};
host::ClassValue<AdsLoadingStatus> Handler::small2ndBannerStatus{AdsLoadingStatus::NotLoaded};
host::ClassValue<AdsLoadingStatus> Handler::mediumBannerStatus{AdsLoadingStatus::NotLoaded};

HOST_REGISTER(Handler) {
    r.field<&Handler::EnableTestModeAds>("EnableTestModeAds");
    r.field<&Handler::DisableDebugLogs>("DisableDebugLogs");
    r.field<&Handler::Loading>("Loading");
    r.field<&Handler::a>("a").range(0, 1);
    r.value<&Handler::iAdStatus>("iAdStatus");
    r.value<&Handler::rAdStatus>("rAdStatus");
    r.value<&Handler::riAdStatus>("riAdStatus");
    r.value<&Handler::smallBannerStatus>("smallBannerStatus");
    r.value<&Handler::small2ndBannerStatus>("small2ndBannerStatus");
    r.value<&Handler::mediumBannerStatus>("mediumBannerStatus");
    r.op<&Handler::ShowInterstitialAd>("ShowInterstitialAd");
    r.op<&Handler::LoadInterstitialAd>("LoadInterstitialAd");
    r.op<&Handler::Load_SmallBanner1>("Load_SmallBanner1");
    r.op<&Handler::Show_SmallBanner1>("Show_SmallBanner1");
    r.op<&Handler::Hide_SmallBanner1Event>("Hide_SmallBanner1Event");
    r.op<&Handler::Load_SmallBanner2>("Load_SmallBanner2");
    r.op<&Handler::Show_SmallBanner2>("Show_SmallBanner2");
    r.op<&Handler::Hide_SmallBanner2Event>("Hide_SmallBanner2Event");
    r.op<&Handler::LoadMediumBanner>("LoadMediumBanner");
    r.op<&Handler::ShowMediumBanner>("ShowMediumBanner");
    r.op<&Handler::HideMediumBannerEvent>("HideMediumBannerEvent");
    r.op<&Handler::LoadRewardedVideo>("LoadRewardedVideo");
    r.op<&Handler::LoadRewardedInterstitial>("LoadRewardedInterstitial");
    r.op<&Handler::ShowRewardVideo>("ShowRewardVideo");
    r.op<&Handler::GiveReward>("GiveReward");
}

// A pure virtual destructor still needs this body, since the destructor of a derived class calls
// it.
Handler::~Handler() = default;

// Flips a before the show call, so the turn passes whether or not an ad appears: from 0 the first
// request is a video and leaves 1, the second is a rewarded interstitial and leaves 0.
void Handler::ShowRewardedAdsBoth(RewardUserDelegate _delegate) {
    if (a == 0) {
        a = 1;
        ShowRewardedVideo(std::move(_delegate));
    } else {
        a = 0;
        ShowRewardedInterstitialAd(std::move(_delegate));
    }
}

void Handler::ShowRewardVideo() {
    ShowRewardedAdsBoth(RewardUserDelegate(this, &Handler::GiveReward));
}

void Handler::GiveReward() {
    host::log("RewardGiven");
}

void Handler::ShowInt(AfterLoading afterLoading, bool IsTimeScaled) {
    host::Object* panel = Loading.get();
    LoadingAds* loading = panel ? panel->get_component<LoadingAds>() : nullptr;
    if (!loading) {
        // No panel to run the step: it is over at once, so that whoever waits on it goes on.
        refuse("Handler: no loading panel with a LoadingAds; no interstitial step");
        afterLoading();
        return;
    }
    // Both settings go in before the panel is shown, because LoadingAds::on_enable picks its clock
    // from IsTimeScaled and the chain it starts ends by calling Notify.
    loading->IsTimeScaled = IsTimeScaled;
    LoadingAds::Notify = std::move(afterLoading);
    panel->set_shown(true);
}

}  // namespace game
