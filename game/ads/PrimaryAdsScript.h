#pragma once

#include <memory>
#include <string>

#include "game/ads/Handler.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace pkg::ads {
class FullScreenAd;
class BannerView;
}  // namespace pkg::ads

namespace game {

enum class BannerType { Standard, Smart };
HOST_ENUM(BannerType, "Standard", "Smart")

// The unit identifiers of the older primary-service script (settings: scene data, never code).
struct PrimaryAdUnits {
    HOST_RECORD_DECL
    std::string Interstitial;
    std::string Banner1;
    std::string Banner2;
    std::string BigBanner;  // 300 by 250
    std::string Rewarded;
};

// The older path to the primary service: its banners, interstitial and rewarded ad, started on devices
// with enough memory; a reward earned goes to AdCalls' dispatcher. One instance survives scene loads.
class PrimaryAdsScript : public host::Behaviour {
    HOST_COMPONENT(PrimaryAdsScript, host::Behaviour)
public:
    static host::ClassSlot<PrimaryAdsScript> instance;

    std::string reward;
    PrimaryAdUnits AdUnits;
    PrimaryAdUnits TestAdUnits;  // replace AdUnits when TestAds is set
    BannerType _bannerType = BannerType::Standard;
    AdPosition _bannerPosition1 = AdPosition::Top;
    AdPosition _bannerPosition2 = AdPosition::Bottom;
    AdPosition _BigbannerPosition = AdPosition::BottomLeft;
    bool TestAds = false;
    bool TwoBanners = false;
    bool BigBanner = false;

    PrimaryAdsScript();
    ~PrimaryAdsScript() override;
    void on_first_frame() override;
    void on_remove() override;

    void RequestBanner();
    void RequestBanner2();
    void RequestBigBanner();
    void RequestInterstitial();
    void FT_CreateAndLoadRewardedAd();
    void CreateAndLoadRewardedAd();

    void ShowBanners();
    void HideBanners();
    void ShowBanner2();
    void ShowBigBanner();
    void HideBigBanner();
    void HideBanner();

    bool IsInterstitialLoaded() const;
    void ShowInterstitial();
    bool IsRewardedLoaded() const;
    void ShowRewarded();

    // The units in use: the test set once TestAds has applied it.
    const PrimaryAdUnits& units() const { return units_; }

private:
    void OnInitialized();
    std::shared_ptr<pkg::ads::BannerView> MakeBanner(const std::string& unit, bool big, AdPosition pos);
    void LoadRewarded();

    PrimaryAdUnits units_;
    std::shared_ptr<pkg::ads::BannerView> banner1_, banner2_, bigBanner_;
    std::shared_ptr<pkg::ads::FullScreenAd> interstitial_, rewarded_;
};

}  // namespace game
