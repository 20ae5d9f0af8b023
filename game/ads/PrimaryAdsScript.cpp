/*
 * Creates, shows and destroys the banners, interstitial and rewarded ad of one surviving script.
 * The first frame claims instance, fixes the ad units and initialises the service; its callback
 * leads to OnInitialized, which spaces out the first requests with delayed calls by name. Each
 * request checks AdCalls::IsValidSDK, destroys the ad it replaces and stores a new one, while the
 * show and hide methods act only on ads that exist. Callbacks that need the script hold a
 * host::Ref, since they may run after it is gone.
 */
#include "game/ads/PrimaryAdsScript.h"

#include "game/ads/AdCalls.h"
#include "game/ads/AdsLogHelper.h"
#include "host/Object.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "packages/ads/BannerView.h"
#include "packages/ads/FullScreenAd.h"
#include "packages/ads/PrimaryAds.h"

namespace game {

host::ClassSlot<PrimaryAdsScript> PrimaryAdsScript::instance;

HOST_RECORD(PrimaryAdUnits) {
    r.field<&PrimaryAdUnits::Interstitial>("Interstitial");
    r.field<&PrimaryAdUnits::Banner1>("Banner1");
    r.field<&PrimaryAdUnits::Banner2>("Banner2");
    r.field<&PrimaryAdUnits::BigBanner>("BigBanner");
    r.field<&PrimaryAdUnits::Rewarded>("Rewarded");
}

HOST_REGISTER(PrimaryAdsScript) {
    r.slot<&PrimaryAdsScript::instance>("instance");
    r.field<&PrimaryAdsScript::reward>("reward");
    r.field<&PrimaryAdsScript::AdUnits>("AdUnits");
    r.field<&PrimaryAdsScript::TestAdUnits>("TestAdUnits");
    r.field<&PrimaryAdsScript::_bannerType>("_bannerType");
    r.field<&PrimaryAdsScript::_bannerPosition1>("_bannerPosition1");
    r.field<&PrimaryAdsScript::_bannerPosition2>("_bannerPosition2");
    r.field<&PrimaryAdsScript::_BigbannerPosition>("_BigbannerPosition");
    r.field<&PrimaryAdsScript::TestAds>("TestAds");
    r.field<&PrimaryAdsScript::TwoBanners>("TwoBanners");
    r.field<&PrimaryAdsScript::BigBanner>("BigBanner");
    r.op<&PrimaryAdsScript::RequestBanner>("RequestBanner");
    r.op<&PrimaryAdsScript::RequestBanner2>("RequestBanner2");
    r.op<&PrimaryAdsScript::RequestBigBanner>("RequestBigBanner");
    r.op<&PrimaryAdsScript::RequestInterstitial>("RequestInterstitial");
    r.op<&PrimaryAdsScript::FT_CreateAndLoadRewardedAd>("FT_CreateAndLoadRewardedAd");
    r.op<&PrimaryAdsScript::CreateAndLoadRewardedAd>("CreateAndLoadRewardedAd");
    r.op<&PrimaryAdsScript::ShowBanners>("ShowBanners");
    r.op<&PrimaryAdsScript::HideBanners>("HideBanners");
    r.op<&PrimaryAdsScript::ShowBanner2>("ShowBanner2");
    r.op<&PrimaryAdsScript::ShowBigBanner>("ShowBigBanner");
    r.op<&PrimaryAdsScript::HideBigBanner>("HideBigBanner");
    r.op<&PrimaryAdsScript::HideBanner>("HideBanner");
    r.op<&PrimaryAdsScript::ShowInterstitial>("ShowInterstitial");
    r.op<&PrimaryAdsScript::ShowRewarded>("ShowRewarded");
}

PrimaryAdsScript::PrimaryAdsScript() = default;
PrimaryAdsScript::~PrimaryAdsScript() = default;

void PrimaryAdsScript::on_first_frame() {
    // A second copy, such as one in a reloaded scene, removes its whole object; the inner test
    // spares the holder itself should the slot already be its own.
    if (!instance.claim_if_empty(this)) {
        if (instance.get() != this) host::remove(&object());
        return;
    }
    host::keep_across_loads(&object());
    // Copied once, ahead of initialisation because the requests read units_; changing TestAds
    // afterwards has no effect.
    units_ = TestAds ? TestAdUnits : AdUnits;
    if (AdCalls::IsValidSDK()) {
        host::Ref<PrimaryAdsScript> self(this);
        pkg::ads::PrimaryAds::initialize({}, [self](const std::vector<pkg::ads::PrimaryAds::AdapterStatus>&) {
            if (PrimaryAdsScript* p = self.get()) p->OnInitialized();
        });
    }
    // Outside the device check, so analytics is started even where no ads are requested.
    AdsLogHelper::InitializeAnalytics();
}

void PrimaryAdsScript::on_remove() {
    for (auto* b : {&banner1_, &banner2_, &bigBanner_})
        if (*b) (*b)->destroy();
    for (auto* f : {&interstitial_, &rewarded_})
        if (*f) (*f)->destroy();
}

// Times run from the moment initialisation completes: the big banner is requested at 0 seconds and
// hidden at 1, banner 1 is requested at 3 and hidden at 4, and the rewarded ad is requested at 6.
// The hides are needed because MakeBanner asks each new banner to show. The names passed to invoke
// must match those registered above.
void PrimaryAdsScript::OnInitialized() {
    if (BigBanner) {
        RequestBigBanner();
        invoke("HideBigBanner", 1.0);
    }
    if (TwoBanners) invoke("RequestBanner2", 3.0);
    invoke("RequestBanner", 3.0);
    invoke("HideBanners", 4.0);
    invoke("RequestInterstitial", 3.0);
    invoke("FT_CreateAndLoadRewardedAd", 6.0);
}

// A big banner ignores _bannerType. The position is converted by number, so both AdPosition enums
// must keep the same order; BottomLeft, for example, is passed as 4.
std::shared_ptr<pkg::ads::BannerView> PrimaryAdsScript::MakeBanner(const std::string& unit, bool big,
                                                                   AdPosition pos) {
    const auto size = big                                ? pkg::ads::BannerSize::MediumRectangle
                      : _bannerType == BannerType::Smart ? pkg::ads::BannerSize::Smart
                                                         : pkg::ads::BannerSize::Standard;
    auto view =
        pkg::ads::BannerView::create(unit, size, static_cast<pkg::ads::AdPosition>(static_cast<int>(pos)));
    // A requested banner shows as soon as its ad is in.
    view->show();
    view->load();
    return view;
}

void PrimaryAdsScript::RequestBanner() {
    host::log("Banner Ad 1 Req");
    if (!AdCalls::IsValidSDK()) return;
    if (banner1_) banner1_->destroy();
    banner1_ = MakeBanner(units_.Banner1, false, _bannerPosition1);
}

void PrimaryAdsScript::RequestBanner2() {
    host::log("Banner Ad 2 Req");
    if (!AdCalls::IsValidSDK()) return;
    if (banner2_) banner2_->destroy();
    banner2_ = MakeBanner(units_.Banner2, false, _bannerPosition2);
}

void PrimaryAdsScript::RequestBigBanner() {
    host::log("Banner BigRequest Req");
    if (!AdCalls::IsValidSDK()) return;
    if (bigBanner_) bigBanner_->destroy();
    bigBanner_ = MakeBanner(units_.BigBanner, true, _BigbannerPosition);
}

void PrimaryAdsScript::RequestInterstitial() {
    if (!AdCalls::IsValidSDK()) return;
    if (interstitial_) interstitial_->destroy();
    interstitial_ = pkg::ads::FullScreenAd::create(pkg::ads::AdKind::Interstitial, units_.Interstitial);
    host::Ref<PrimaryAdsScript> self(this);
    // A closed interstitial is gone; only RequestPrimaryInterstitial asks for the next one.
    interstitial_->on_closed = [self] {
        PrimaryAdsScript* p = self.get();
        // The script may have been removed, or the ad already dropped, by the time this runs.
        if (!p || !p->interstitial_) return;
        p->interstitial_->destroy();
        p->interstitial_.reset();
    };
    interstitial_->load();
}

void PrimaryAdsScript::FT_CreateAndLoadRewardedAd() {
    host::log("At FT_CreateAndLoadRewardedAd");
    LoadRewarded();
}

void PrimaryAdsScript::CreateAndLoadRewardedAd() {
    host::log("At CreateAndLoadRewardedAd");
    LoadRewarded();
}

// Keeps a rewarded ad on hand: closing one calls CreateAndLoadRewardedAd, which comes back here,
// destroys the closed ad and loads the next. The reward hangs on on_earned_reward, so closing
// alone pays nothing.
void PrimaryAdsScript::LoadRewarded() {
    if (!AdCalls::IsValidSDK()) return;
    if (rewarded_) rewarded_->destroy();
    rewarded_ = pkg::ads::FullScreenAd::create(pkg::ads::AdKind::Rewarded, units_.Rewarded);
    host::Ref<PrimaryAdsScript> self(this);
    // Looks up the dispatcher at the moment the reward is earned, so it needs no reference to this
    // script; without an AdCalls instance nothing is paid.
    rewarded_->on_earned_reward = [] {
        host::log("givereward 2");
        if (AdCalls* calls = host::shared(AdCalls::instance)) calls->RewardUser();
    };
    rewarded_->on_closed = [self] {
        if (PrimaryAdsScript* p = self.get()) p->CreateAndLoadRewardedAd();
    };
    rewarded_->load();
}

void PrimaryAdsScript::ShowBanners() {
    if (banner1_) banner1_->show();
}
void PrimaryAdsScript::HideBanners() {
    if (banner1_) banner1_->hide();
}
// TwoBanners is tested as well, since RequestBanner2 can be called directly and create the banner
// with the setting off.
void PrimaryAdsScript::ShowBanner2() {
    if (TwoBanners && banner2_) banner2_->show();
}
void PrimaryAdsScript::ShowBigBanner() {
    if (bigBanner_) bigBanner_->show();
}
void PrimaryAdsScript::HideBigBanner() {
    if (bigBanner_) bigBanner_->hide();
}
// Hides all three banners, where HideBanners touches only the first.
void PrimaryAdsScript::HideBanner() {
    for (auto* b : {&banner1_, &banner2_, &bigBanner_})
        if (*b) (*b)->hide();
}

bool PrimaryAdsScript::IsInterstitialLoaded() const {
    return interstitial_ && interstitial_->is_loaded();
}
// Does nothing until the ad has loaded; it neither waits for one nor requests one.
void PrimaryAdsScript::ShowInterstitial() {
    if (IsInterstitialLoaded()) interstitial_->show();
}
bool PrimaryAdsScript::IsRewardedLoaded() const {
    return rewarded_ && rewarded_->is_loaded();
}
void PrimaryAdsScript::ShowRewarded() {
    if (IsRewardedLoaded()) rewarded_->show();
}

}  // namespace game
