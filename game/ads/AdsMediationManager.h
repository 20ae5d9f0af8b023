#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsLogHelper.h"
#include "game/ads/Handler.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace pkg::ads {
class FullScreenAd;
class BannerView;
}  // namespace pkg::ads

namespace game {

// The identifiers of one set of ad units (settings: scene data, never code).
struct AdUnitIDs {
    HOST_RECORD_DECL
    std::string SecondaryGameID;
    std::string SecondaryInterstitialID;
    std::string SecondaryRewardedID;
    std::string AppID;
    std::string InterstitialID;  // high tier
    std::string SmallBanner1MediumID;
    std::string SmallBanner1LowID;
    std::string SmallBanner2MediumID;
    std::string SmallBanner2LowID;
    std::string MediumBannerMediumID;
    std::string MediumBannerLowID;
    std::string RewardedID;              // high tier
    std::string RewardedInterstitialID;  // high tier
};

// The façade's implementation: each ad kind loads in price tiers on the primary service, falling back to
// the secondary service where it has the kind. The first one made keeps the class slot and survives scene
// loads; a copy a later scene brings removes itself.
class AdsMediationManager : public Handler {
    HOST_COMPONENT(AdsMediationManager, Handler)
public:
    static host::ClassSlot<AdsMediationManager> Instance;

    AdUnitIDs ProductionIDs;
    AdUnitIDs OtherPlatformIDs;
    AdUnitIDs TestIDs;

    // A load that has not answered after this long (real time) no longer blocks the next one.
    static constexpr double load_timeout_seconds = 30.0;

    AdsMediationManager();
    ~AdsMediationManager() override;
    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_remove() override;

    bool IsInterstitialAdReady() override;
    void ShowInterstitialAd() override;
    void LoadInterstitialAd() override;
    bool IsSmallFirstBannerReady() override;
    void Load_SmallBanner1() override;
    void Show_SmallBanner1() override;
    void Hide_SmallBanner1Event() override;
    bool IsSecondBannerReady() override;
    void Load_SmallBanner2() override;
    void Show_SmallBanner2() override;
    void Hide_SmallBanner2Event() override;
    bool IsMediumBannerReady() override;
    void LoadMediumBanner() override;
    void ShowMediumBanner(AdPosition pos) override;
    void HideMediumBannerEvent() override;
    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(RewardUserDelegate _delegate) override;
    void LoadRewardedInterstitial() override;
    void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
    bool IsRewardedInterstitialAdReady() override;

    // The identifier set in use (test or production), chosen when created.
    const AdUnitIDs& ids() const { return *ids_; }

private:
    enum Kind {
        interstitial,
        rewarded,
        rewarded_interstitial,
        small_banner_1,
        small_banner_2,
        medium_banner
    };
    struct Tier {
        AdsLogHelper::Tier tier;
        std::string AdUnitIDs::*unit;
        bool secondary = false;
    };
    struct Slot {
        AdsLogHelper::Kind log_kind;
        host::ClassValue<AdsLoadingStatus>* status;
        std::vector<Tier> tiers;
        int step = -1;                 // the tier loading or holding the loaded ad
        std::uint64_t generation = 0;  // of the current load: older answers are ignored
        std::int64_t started_us = 0;   // real time the current load was asked for
        bool waiting = false;          // asked for before the primary service started
        bool wanted = false;           // banners: shown by a Show call
        AdPosition position = AdPosition::Top;
        bool secondary_loaded = false;
        std::shared_ptr<pkg::ads::FullScreenAd> ad;       // the primary ad loading or loaded
        std::shared_ptr<pkg::ads::FullScreenAd> showing;  // the primary ad on screen
        std::shared_ptr<pkg::ads::BannerView> view;
    };
    enum class Primary { not_started, started, unavailable };

    void OnPrimaryInitialized(bool own_adapter_ready);
    static const char* Label(Kind k);
    bool Ready(Kind k) const;
    void Load(Kind k, int from_step = 0);
    void RequestStep(Kind k, int step);
    void Loaded(Kind k, std::uint64_t generation);
    void Failed(Kind k, std::uint64_t generation, const std::string& error);
    const std::string& Unit(const Slot& s, int step) const;
    AdsLogHelper::Tier TierOf(const Slot& s) const;
    void Report(Kind k, AdsLogHelper::Event e, AdsLogHelper::Tier tier) const;
    void ShowFullScreen(Kind k, RewardUserDelegate reward, bool rewarded);
    void AfterShow(Kind k, std::uint64_t show, bool secondary);
    void Pay(std::uint64_t show);
    void ShowBanner(Kind k, AdPosition pos);
    void HideBanner(Kind k);
    void ApplyBanner(Slot& s);

    std::array<Slot, 6> slots_;
    const AdUnitIDs* ids_ = &ProductionIDs;
    Primary primary_ = Primary::not_started;
    bool copy_ = false;  // a later scene's copy, removing itself
    // The one rewarded callback held, for the show that asked for it.
    RewardUserDelegate reward_;
    std::uint64_t reward_show_ = 0;
    std::uint64_t shows_ = 0;
};

}  // namespace game
