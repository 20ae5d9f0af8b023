/*
 * Loads and shows six ad placements through one shared state machine, with a slot per placement
 * holding its tiers, status and current ad. Load checks whether a request may start, RequestStep
 * sends it for one tier, and the answer comes back through Loaded or Failed, which moves on to the
 * next tier. ShowFullScreen uses up the loaded ad, and AfterShow asks for its replacement. Nothing
 * is requested until the primary service has answered its start-up call; earlier requests are
 * marked as waiting. Generation and show numbers tie late callbacks to the load or show they
 * belong to.
 */
#include "game/ads/AdsMediationManager.h"

#include "host/World.h"
#include "host/log.h"
#include "packages/ads/BannerView.h"
#include "packages/ads/FullScreenAd.h"
#include "packages/ads/PrimaryAds.h"
#include "packages/ads/VideoAds.h"

namespace game {

host::ClassSlot<AdsMediationManager> AdsMediationManager::Instance;

HOST_RECORD(AdUnitIDs) {
    r.field<&AdUnitIDs::SecondaryGameID>("SecondaryGameID");
    r.field<&AdUnitIDs::SecondaryInterstitialID>("SecondaryInterstitialID");
    r.field<&AdUnitIDs::SecondaryRewardedID>("SecondaryRewardedID");
    r.field<&AdUnitIDs::AppID>("AppID");
    r.field<&AdUnitIDs::InterstitialID>("InterstitialID");
    r.field<&AdUnitIDs::SmallBanner1MediumID>("SmallBanner1MediumID");
    r.field<&AdUnitIDs::SmallBanner1LowID>("SmallBanner1LowID");
    r.field<&AdUnitIDs::SmallBanner2MediumID>("SmallBanner2MediumID");
    r.field<&AdUnitIDs::SmallBanner2LowID>("SmallBanner2LowID");
    r.field<&AdUnitIDs::MediumBannerMediumID>("MediumBannerMediumID");
    r.field<&AdUnitIDs::MediumBannerLowID>("MediumBannerLowID");
    r.field<&AdUnitIDs::RewardedID>("RewardedID");
    r.field<&AdUnitIDs::RewardedInterstitialID>("RewardedInterstitialID");
}

HOST_REGISTER(AdsMediationManager) {
    r.field<&AdsMediationManager::ProductionIDs>("ProductionIDs");
    r.field<&AdsMediationManager::OtherPlatformIDs>("OtherPlatformIDs");
    r.field<&AdsMediationManager::TestIDs>("TestIDs");
    r.slot<&AdsMediationManager::Instance>("Instance");
}

namespace {

using LogKind = AdsLogHelper::Kind;
using LogEvent = AdsLogHelper::Event;
using LogTier = AdsLogHelper::Tier;

// MediumBanner breaks out to the final return, which leaves the switch without a default.
pkg::ads::AdKind package_kind(LogKind k) {
    switch (k) {
        case LogKind::Interstitial:
            return pkg::ads::AdKind::Interstitial;
        case LogKind::Rewarded:
            return pkg::ads::AdKind::Rewarded;
        case LogKind::RewardedInterstitial:
            return pkg::ads::AdKind::RewardedInterstitial;
        case LogKind::SmallBanner:
            return pkg::ads::AdKind::Banner;
        case LogKind::MediumBanner:
            break;
    }
    return pkg::ads::AdKind::MediumBanner;
}

// The cast relies on both position enums using the same numbers, so a change to one must be
// mirrored in the other.
pkg::ads::AdPosition package_position(AdPosition p) {
    return static_cast<pkg::ads::AdPosition>(static_cast<int>(p));
}

const char* tier_word(LogTier t) {
    switch (t) {
        case LogTier::High:
            return "high";
        case LogTier::Medium:
            return "medium";
        case LogTier::Low:
            return "low";
        case LogTier::Secondary:
            break;
    }
    return "secondary";
}

bool online() {
    return host::app::state().internet_reachable;
}

}  // namespace

// The order of tiers in a slot is its fallback order, starting at index 0. Units are stored as
// member pointers rather than strings because the identifier set is chosen later, in on_create,
// and Unit resolves them against that set.
AdsMediationManager::AdsMediationManager() {
    using U = AdUnitIDs;
    slots_[interstitial] = {.log_kind = LogKind::Interstitial,
                            .status = &iAdStatus,
                            .tiers = {{LogTier::High, &U::InterstitialID},
                                      {LogTier::Secondary, &U::SecondaryInterstitialID, true}}};
    slots_[rewarded] = {
        .log_kind = LogKind::Rewarded,
        .status = &rAdStatus,
        .tiers = {{LogTier::High, &U::RewardedID}, {LogTier::Secondary, &U::SecondaryRewardedID, true}}};
    // With a single tier, a failed load of this kind ends there without a fallback.
    slots_[rewarded_interstitial] = {.log_kind = LogKind::RewardedInterstitial,
                                     .status = &riAdStatus,
                                     .tiers = {{LogTier::High, &U::RewardedInterstitialID}}};
    slots_[small_banner_1] = {
        .log_kind = LogKind::SmallBanner,
        .status = &smallBannerStatus,
        .tiers = {{LogTier::Medium, &U::SmallBanner1MediumID}, {LogTier::Low, &U::SmallBanner1LowID}},
        .position = AdPosition::Top};
    slots_[small_banner_2] = {
        .log_kind = LogKind::SmallBanner,
        .status = &small2ndBannerStatus,
        .tiers = {{LogTier::Medium, &U::SmallBanner2MediumID}, {LogTier::Low, &U::SmallBanner2LowID}},
        .position = AdPosition::Bottom};
    slots_[medium_banner] = {
        .log_kind = LogKind::MediumBanner,
        .status = &mediumBannerStatus,
        .tiers = {{LogTier::Medium, &U::MediumBannerMediumID}, {LogTier::Low, &U::MediumBannerLowID}},
        .position = AdPosition::BottomLeft};
}

AdsMediationManager::~AdsMediationManager() = default;

const char* AdsMediationManager::Label(Kind k) {
    switch (k) {
        case interstitial:
            return "Interstitial";
        case rewarded:
            return "Rewarded video";
        case rewarded_interstitial:
            return "Rewarded interstitial";
        case small_banner_1:
            return "Small banner 1";
        case small_banner_2:
            return "Small banner 2";
        case medium_banner:
            break;
    }
    return "Medium banner";
}

// ---- life ------------------------------------------------------------------------------------------

void AdsMediationManager::on_create() {
    if (!Instance.claim_if_empty(this)) {
        if (Instance.get() != this) {
            // The flag makes on_first_frame and Load return early, so this copy neither starts the
            // services nor requests ads.
            copy_ = true;
            host::remove(&object());
        }
        return;
    }
    host::keep_across_loads(&object());
    // This setting is app-wide, so the screen stays awake during the whole game and not just while
    // an ad shows.
    host::app::state().sleep_timeout = host::AppState::never_sleep;
    AdsLogHelper::DisableLogs = DisableDebugLogs;
    // Must be settled before on_first_frame, which reads AppID from the chosen set.
    ids_ = EnableTestModeAds ? &TestIDs : &ProductionIDs;
}

void AdsMediationManager::on_first_frame() {
    if (copy_) return;
    // The service may answer after this object is gone, so the callback holds a Ref and checks it
    // for null instead of capturing this.
    host::Ref<AdsMediationManager> self(this);
    pkg::ads::PrimaryAds::initialize(
        ids().AppID, [self](const std::vector<pkg::ads::PrimaryAds::AdapterStatus>& states) {
            AdsMediationManager* m = self.get();
            if (!m) return;
            // Stays false when the service's own adapter is missing from the list, which then
            // counts as unavailable.
            bool own_ready = false;
            for (const auto& s : states) {
                AdsLogHelper::Log(host::cat("Adapter: ", s.name, ", State: ", s.ready ? "Ready" : "NotReady",
                                            ", Description: ", s.description));
                if (s.name == pkg::ads::PrimaryAds::own_adapter) own_ready = s.ready;
            }
            m->OnPrimaryInitialized(own_ready);
        });
}

void AdsMediationManager::OnPrimaryInitialized(bool own_adapter_ready) {
    if (own_adapter_ready) {
        // Set before the loads below, because while the state is not_started Load would only mark
        // the slots as waiting.
        primary_ = Primary::started;
        Load_SmallBanner1();
        Load_SmallBanner2();
        LoadMediumBanner();
        LoadRewardedInterstitial();
        // Outside test mode, rewarded videos and interstitials are not loaded here unless a caller
        // asked for them earlier.
        if (EnableTestModeAds) LoadRewardedVideo();
        for (std::size_t k = 0; k < slots_.size(); ++k)
            if (slots_[k].waiting) {
                // Takes up the requests made before start-up. A kind already loading from the
                // calls above is turned away by Load's own checks.
                slots_[k].waiting = false;
                Load(static_cast<Kind>(k));
            }
    } else {
        primary_ = Primary::unavailable;
        // Load refuses every kind in this state, so the waiting marks could not lead to a request.
        for (Slot& s : slots_) s.waiting = false;
    }
    pkg::ads::VideoAds::initialize(ids().SecondaryGameID, EnableTestModeAds, nullptr);
}

// Gives up on loads that have had no answer in time. The limit is 30.0 * 1e6 = 30,000,000
// microseconds, so a load begun at 5,000,000 expires on the first frame at or after 35,000,000.
// Unscaled time keeps the limit running while game time is slowed or paused. No other tier is
// tried here; the slot just becomes free for the next Load.
void AdsMediationManager::on_frame() {
    const std::int64_t now = host::World::current().unscaled_now_us();
    const auto timeout = static_cast<std::int64_t>(load_timeout_seconds * 1e6);
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        Slot& s = slots_[k];
        if (*s.status != AdsLoadingStatus::Loading || now - s.started_us < timeout) continue;
        ++s.generation;  // its answer, should it still come, is not waited for
        *s.status = AdsLoadingStatus::NotLoaded;
        // Without its handles the slot cannot be reported as ready by Ready. A banner's wanted
        // flag and position are kept, so the view made by a later load still follows the last Show
        // or Hide call.
        if (s.ad) s.ad->destroy();
        s.ad.reset();
        if (s.view) s.view->destroy();
        s.view.reset();
        AdsLogHelper::Log(host::cat(Label(static_cast<Kind>(k)), " load timed out"));
    }
}

void AdsMediationManager::on_remove() {
    // An ad on screen sits in showing, apart from the one loading or loaded in ad, so both have to
    // be destroyed.
    for (Slot& s : slots_) {
        if (s.ad) s.ad->destroy();
        if (s.showing) s.showing->destroy();
        if (s.view) s.view->destroy();
        s.ad.reset();
        s.showing.reset();
        s.view.reset();
    }
}

// ---- loading ---------------------------------------------------------------------------------------

const std::string& AdsMediationManager::Unit(const Slot& s, int step) const {
    // The step must be a valid index into tiers. A slot that has never loaded has step -1, so
    // callers that may meet one test for step >= 0 first.
    return ids().*(s.tiers[static_cast<std::size_t>(step)].unit);
}

AdsLogHelper::Tier AdsMediationManager::TierOf(const Slot& s) const {
    // Before the first load step is -1 and the first tier is used, so a show call on an untouched
    // rewarded slot is logged as "rewarded_show_call_high".
    return s.tiers[static_cast<std::size_t>(s.step < 0 ? 0 : s.step)].tier;
}

void AdsMediationManager::Report(Kind k, LogEvent e, LogTier tier) const {
    AdsLogHelper::LogEvent(slots_[k].log_kind, e, tier);
}

bool AdsMediationManager::Ready(Kind k) const {
    const Slot& s = slots_[k];
    // A slot with a banner view is judged by that view alone. For full-screen kinds the primary ad
    // comes first; a secondary ad counts only if this slot loaded it and the service still reports
    // it as loaded.
    if (s.view) return s.view->is_loaded();
    if (s.ad && s.ad->is_loaded()) return true;
    return s.secondary_loaded && s.step >= 0 && pkg::ads::VideoAds::is_loaded(Unit(s, s.step));
}

void AdsMediationManager::Load(Kind k, int from_step) {
    Slot& s = slots_[k];
    // Does nothing if an ad is ready or on its way, which makes repeated calls harmless. Being
    // offline also ends the call here, without marking the slot as waiting, so the caller has to
    // ask again later.
    if (copy_ || Ready(k) || *s.status == AdsLoadingStatus::Loading || !online()) return;
    if (primary_ == Primary::not_started) {
        s.waiting = true;  // made once the primary service has started
        return;
    }
    if (primary_ == Primary::unavailable) return;
    RequestStep(k, from_step);
}

void AdsMediationManager::RequestStep(Kind k, int step) {
    Slot& s = slots_[k];
    const Tier& tier = s.tiers[static_cast<std::size_t>(step)];
    s.step = step;
    // The new number, start time and Loading status are all in place before the service is called,
    // so even an answer that arrives during that call is accepted by Loaded or Failed.
    const std::uint64_t generation = ++s.generation;
    s.started_us = host::World::current().unscaled_now_us();
    s.secondary_loaded = false;
    *s.status = AdsLoadingStatus::Loading;
    Report(k, LogEvent::LoadRequest, tier.tier);
    const std::string& unit = Unit(s, step);
    // A blank identifier is treated as a failed load, which moves on to the next tier. If
    // SmallBanner1MediumID is blank, step 0 fails at once and SmallBanner1LowID is requested as
    // step 1.
    if (unit.empty()) {
        Failed(k, generation, "no ad unit identifier set");
        return;
    }
    host::Ref<AdsMediationManager> self(this);
    auto loaded = [self, k, generation] {
        if (AdsMediationManager* m = self.get()) m->Loaded(k, generation);
    };
    auto failed = [self, k, generation](const std::string& error) {
        if (AdsMediationManager* m = self.get()) m->Failed(k, generation, error);
    };
    const pkg::ads::AdKind kind = package_kind(s.log_kind);
    if (tier.secondary) {
        pkg::ads::VideoAds::load(
            unit, kind,
            {.on_loaded = [loaded](const std::string&) { loaded(); },
             .on_failed = [failed](const std::string&, const std::string& e) { failed(e); }});
    } else if (!pkg::ads::full_screen(kind)) {
        // The previous view is destroyed before its pointer is replaced, so a slot holds at most
        // one banner.
        if (s.view) s.view->destroy();
        s.view = pkg::ads::BannerView::create(unit,
                                              kind == pkg::ads::AdKind::MediumBanner
                                                  ? pkg::ads::BannerSize::MediumRectangle
                                                  : pkg::ads::BannerSize::Standard,
                                              package_position(s.position));
        s.view->on_loaded = loaded;
        s.view->on_failed_to_load = failed;
        // Applies any Show call made before this view existed: it starts out visible if wanted is
        // set and hidden otherwise.
        ApplyBanner(s);
        s.view->load();
    } else {
        // Only the ad waiting to be shown is replaced; one already on screen has been moved to
        // showing and is untouched.
        if (s.ad) s.ad->destroy();
        s.ad = pkg::ads::FullScreenAd::create(kind, unit);
        s.ad->on_loaded = loaded;
        s.ad->on_failed_to_load = failed;
        s.ad->load();
    }
}

void AdsMediationManager::Loaded(Kind k, std::uint64_t generation) {
    Slot& s = slots_[k];
    // The generation check drops answers to older loads, and the status check drops a second
    // answer to the same load. If load 4 times out, the slot moves to 5, and a late answer
    // carrying 4 is ignored.
    if (generation != s.generation || *s.status != AdsLoadingStatus::Loading) return;
    *s.status = AdsLoadingStatus::Loaded;
    // Primary ads can be queried through their own object, but a secondary ad has none in the
    // slot, so this flag records it.
    if (s.tiers[static_cast<std::size_t>(s.step)].secondary) s.secondary_loaded = true;
    Report(k, LogEvent::Loaded, TierOf(s));
}

void AdsMediationManager::Failed(Kind k, std::uint64_t generation, const std::string& error) {
    Slot& s = slots_[k];
    if (generation != s.generation || *s.status != AdsLoadingStatus::Loading) return;
    *s.status = AdsLoadingStatus::NoInventory;
    // Read now because the fallback load below changes the slot's step.
    const LogTier tier = TierOf(s);
    AdsLogHelper::Log(host::cat(Label(k), " failed to load (", tier_word(tier), "): ", error));
    Report(k, LogEvent::NoInventory, tier);
    // Comes last because Load refuses while the status is Loading. For an interstitial, step 0
    // failing gives 1 < 2, so the secondary tier is requested; step 1 failing gives 2 < 2, which
    // is false, and the slot stays at NoInventory. Going through Load also stops the chain if the
    // device has gone offline.
    if (static_cast<std::size_t>(s.step + 1) < s.tiers.size()) Load(k, s.step + 1);
}

// ---- showing ---------------------------------------------------------------------------------------

void AdsMediationManager::ShowFullScreen(Kind k, RewardUserDelegate reward, bool rewarded) {
    // Shows the primary ad if one is loaded, otherwise a loaded secondary one. The show call is
    // reported in either case, even when nothing turns out to be available.
    Slot& s = slots_[k];
    const LogTier tier = TierOf(s);
    Report(k, LogEvent::ShowCall, tier);
    if (rewarded) {
        // A new rewarded request replaces the callback held for an earlier one.
        reward_ = RewardUserDelegate();
        reward_show_ = 0;
    }
    // Numbers start at 1, so 0 in reward_show_ can stand for no callback held.
    const std::uint64_t show = ++shows_;
    host::Ref<AdsMediationManager> self(this);
    if (s.ad && s.ad->is_loaded()) {
        *s.status = AdsLoadingStatus::NotLoaded;
        if (rewarded) {
            reward_ = std::move(reward);
            reward_show_ = show;
        }
        if (s.showing) s.showing->destroy();  // an earlier show that never closed
        // Moving the ad out leaves s.ad empty, so a new load for this kind can neither replace nor
        // destroy the ad on screen.
        s.showing = std::move(s.ad);
        // The handlers are attached before show() so that no event is missed. They capture the
        // tier by value because the slot may have moved to another step by the time they run.
        s.showing->on_will_display = [self, k, tier] {
            if (AdsMediationManager* m = self.get()) m->Report(k, LogEvent::WillDisplay, tier);
        };
        s.showing->on_displayed = [self, k, tier] {
            if (AdsMediationManager* m = self.get()) m->Report(k, LogEvent::Displayed, tier);
        };
        s.showing->on_earned_reward = [self, show] {
            if (AdsMediationManager* m = self.get()) m->Pay(show);
        };
        s.showing->on_closed = [self, k, tier, show] {
            if (AdsMediationManager* m = self.get()) {
                m->Report(k, LogEvent::Closed, tier);
                m->AfterShow(k, show, false);
            }
        };
        s.showing->on_failed_to_show = [self, k, show](const std::string&) {
            if (AdsMediationManager* m = self.get()) m->AfterShow(k, show, false);
        };
        s.showing->show();
        return;
    }
    if (s.secondary_loaded && s.step >= 0 && pkg::ads::VideoAds::is_loaded(Unit(s, s.step))) {
        *s.status = AdsLoadingStatus::NotLoaded;
        s.secondary_loaded = false;
        if (rewarded) {
            reward_ = std::move(reward);
            reward_show_ = show;
        }
        pkg::ads::VideoAds::show(Unit(s, s.step),
                                 {.on_start =
                                      [self, k](const std::string&) {
                                          if (AdsMediationManager* m = self.get())
                                              m->Report(k, LogEvent::Displayed, LogTier::Secondary);
                                      },
                                  .on_failure =
                                      [self, k, show](const std::string&, const std::string&) {
                                          if (AdsMediationManager* m = self.get())
                                              m->AfterShow(k, show, true);
                                      },
                                  .on_complete =
                                      [self, k, show, rewarded](const std::string&, bool completed) {
                                          AdsMediationManager* m = self.get();
                                          if (!m) return;
                                          m->Report(k, LogEvent::Closed, LogTier::Secondary);
                                          // Pay has to come before AfterShow, which drops the
                                          // callback still held for this show. A video that was
                                          // not completed therefore pays nothing.
                                          if (completed && rewarded) m->Pay(show);
                                          m->AfterShow(k, show, true);
                                      }});
    }
    // Nothing loaded: nothing shows, and the callback is dropped.
}

void AdsMediationManager::Pay(std::uint64_t show) {
    // A mismatch means this show was already paid or closed, or a newer rewarded request has taken
    // its place.
    if (show != reward_show_) return;
    // The callback is moved out and the fields are reset before it runs. It can then start another
    // rewarded show without that show's callback being wiped afterwards, and a second reward event
    // for this show finds nothing to pay.
    RewardUserDelegate reward = std::move(reward_);
    reward_ = RewardUserDelegate();
    reward_show_ = 0;
    reward();
}

void AdsMediationManager::AfterShow(Kind k, std::uint64_t show, bool secondary) {
    // Leaves the callback alone when it belongs to a different show, such as when an interstitial
    // closes.
    if (show == reward_show_) {
        // Closed or failed without the reward earned: that show pays nothing now.
        reward_ = RewardUserDelegate();
        reward_show_ = 0;
    }
    Slot& s = slots_[k];
    // Only primary ads are kept in showing, so a secondary show has nothing to release here.
    if (!secondary && s.showing) {
        s.showing->destroy();
        s.showing.reset();
    }
    // Requests a replacement for the ad just used. Only the three full-screen kinds get here,
    // since banners never go through ShowFullScreen.
    switch (k) {
        case interstitial:
            LoadInterstitialAd();
            break;
        case rewarded:
            // After a secondary video the next load starts at the last tier, here 2 - 1 = 1, and
            // so stays with the secondary service. After a primary one it starts again at step 0.
            if (secondary)
                Load(rewarded, static_cast<int>(s.tiers.size()) - 1);
            else
                LoadRewardedVideo();
            break;
        case rewarded_interstitial:
            LoadRewardedInterstitial();
            break;
        default:
            break;
    }
}

void AdsMediationManager::ApplyBanner(Slot& s) {
    // With no view yet, the wanted flag and position simply stay in the slot until RequestStep
    // creates one and calls this again.
    if (!s.view) return;
    // The view is hidden while it is moved and comes back only if a Show call is in force.
    s.view->hide();
    s.view->set_position(package_position(s.position));
    if (s.wanted) s.view->show();
}

void AdsMediationManager::ShowBanner(Kind k, AdPosition pos) {
    Slot& s = slots_[k];
    Report(k, LogEvent::ShowCall, TierOf(s));
    // Recorded even if no banner is loaded. This does not start a load itself; the banner appears
    // once a separate load supplies a view.
    s.wanted = true;
    s.position = pos;
    ApplyBanner(s);
}

void AdsMediationManager::HideBanner(Kind k) {
    Slot& s = slots_[k];
    // Clearing the flag keeps views made by later loads hidden too. The current view is only
    // hidden, not destroyed, so a later Show can use it again.
    s.wanted = false;
    if (s.view) s.view->hide();
}

// ---- the façade ------------------------------------------------------------------------------------

bool AdsMediationManager::IsInterstitialAdReady() {
    return Ready(interstitial);
}
void AdsMediationManager::ShowInterstitialAd() {
    // Passing false leaves a callback held for a rewarded show untouched.
    ShowFullScreen(interstitial, RewardUserDelegate(), false);
}
void AdsMediationManager::LoadInterstitialAd() {
    Load(interstitial);
}
bool AdsMediationManager::IsSmallFirstBannerReady() {
    return Ready(small_banner_1);
}
void AdsMediationManager::Load_SmallBanner1() {
    Load(small_banner_1);
}
void AdsMediationManager::Show_SmallBanner1() {
    ShowBanner(small_banner_1, AdPosition::Top);
}
void AdsMediationManager::Hide_SmallBanner1Event() {
    HideBanner(small_banner_1);
}
bool AdsMediationManager::IsSecondBannerReady() {
    return Ready(small_banner_2);
}
void AdsMediationManager::Load_SmallBanner2() {
    Load(small_banner_2);
}
void AdsMediationManager::Show_SmallBanner2() {
    ShowBanner(small_banner_2, AdPosition::Bottom);
}
void AdsMediationManager::Hide_SmallBanner2Event() {
    HideBanner(small_banner_2);
}
bool AdsMediationManager::IsMediumBannerReady() {
    return Ready(medium_banner);
}
void AdsMediationManager::LoadMediumBanner() {
    Load(medium_banner);
}
void AdsMediationManager::ShowMediumBanner(AdPosition pos) {
    // The position stays in the slot, so views created by later loads use it as well.
    ShowBanner(medium_banner, pos);
}
void AdsMediationManager::HideMediumBannerEvent() {
    HideBanner(medium_banner);
}
bool AdsMediationManager::IsRewardedAdReady() {
    return Ready(rewarded);
}
void AdsMediationManager::LoadRewardedVideo() {
    Load(rewarded);
}
void AdsMediationManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    ShowFullScreen(rewarded, std::move(_delegate), true);
}
void AdsMediationManager::LoadRewardedInterstitial() {
    Load(rewarded_interstitial);
}
void AdsMediationManager::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
    // Shares the single held callback with ShowRewardedVideo, so a call to either one discards a
    // reward still unpaid from the other.
    ShowFullScreen(rewarded_interstitial, std::move(_delegate), true);
}
bool AdsMediationManager::IsRewardedInterstitialAdReady() {
    return Ready(rewarded_interstitial);
}

}  // namespace game
