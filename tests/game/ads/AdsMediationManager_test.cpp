/*
 * Drives the ad manager against a scripted ad network and checks its requests, statuses, shows,
 * rewards and analytics. A test loads a scene, sets how units fill or how a show ends, and runs
 * frames so the answers arrive; then it reads the network's records and the statuses that Handler
 * keeps for the whole class. The order matters: the network is there once the scene is loaded, and
 * fills have to be set before the frames in which the first requests go out.
 */
#include "game/ads/AdsMediationManager.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "host/World.h"

namespace {

using game::AdsLoadingStatus;
using game::Handler;
using moxie::test::AdsFixture;
using moxie::test::RewardProbe;
using pkg::ads::AdKind;
using pkg::ads::Fill;
using pkg::ads::Outcome;
using Units = std::vector<std::string>;

class AdsMediationManagerTest : public AdsFixture {};

// Leaves every unit without an ad and follows each kind down to its last tier. The expected units
// are listed in request order, so a skipped, repeated or swapped tier fails the comparison.
TEST_F(AdsMediationManagerTest, EachKindWalksItsTiersAndEndsInNoInventory) {
    fx.load(scene());
    net().set_default_fill(Fill::Empty);
    fx.frames(4);  // the service started; its first loads are out
    // The loads made at start do not include the interstitial, so it is asked for here; the frames
    // after it leave time for both tiers to answer.
    mgr()->LoadInterstitialAd();
    fx.frames(6);
    struct Case {
        const char* prefix;
        host::ClassValue<AdsLoadingStatus>& status;
        Units units;
        const char* first_failure;
        std::vector<std::string> analytics;
    };
    // The video's prefix names its tier because "test-rewarded" alone would also match the
    // rewarded interstitial and the secondary video. "test-interstitial" needs no such care:
    // "test-rewarded-interstitial-high" does not start with it.
    const Case cases[] = {
        {"test-interstitial",
         Handler::iAdStatus,
         {"test-interstitial-high", "test-interstitial-secondary"},
         "Interstitial failed to load (high): No fill",
         {"interstitial_load_request_high", "interstitial_no_inventory_high",
          "interstitial_load_request_secondary", "interstitial_no_inventory_secondary"}},
        {"test-rewarded-high",
         Handler::rAdStatus,
         {"test-rewarded-high"},
         "Rewarded video failed to load (high): No fill",
         {"rewarded_no_inventory_high", "rewarded_no_inventory_secondary"}},
        {"test-rewarded-interstitial",
         Handler::riAdStatus,
         {"test-rewarded-interstitial-high"},
         "Rewarded interstitial failed to load (high): No fill",
         {"rewarded_interstitial_load_request_high", "rewarded_interstitial_no_inventory_high"}},
        {"test-small1",
         Handler::smallBannerStatus,
         {"test-small1-medium", "test-small1-low"},
         "Small banner 1 failed to load (medium): No fill",
         {"small_banner_no_inventory_medium", "small_banner_no_inventory_low"}},
        {"test-small2",
         Handler::small2ndBannerStatus,
         {"test-small2-medium", "test-small2-low"},
         "Small banner 2 failed to load (medium): No fill",
         {}},
        {"test-medium",
         Handler::mediumBannerStatus,
         {"test-medium-medium", "test-medium-low"},
         "Medium banner failed to load (medium): No fill",
         {"medium_banner_load_request_medium", "medium_banner_no_inventory_low"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(requested(c.prefix), c.units);
        EXPECT_EQ(c.status.get(), AdsLoadingStatus::NoInventory);
        EXPECT_TRUE(fx.logged(c.first_failure));
        // This checks only that the event was sent at some time, not its order or how often.
        for (const auto& e : c.analytics) EXPECT_TRUE(sent(e)) << e;
    }
    // The video's secondary step is asked for once, the interstitial's too.
    EXPECT_EQ(requested("test-rewarded-secondary"), Units{"test-rewarded-secondary"});
    EXPECT_FALSE(mgr()->IsInterstitialAdReady());
    EXPECT_FALSE(mgr()->IsRewardedAdReady());
    // Nothing to show: a rewarded request shows nothing and grants nothing.
    mgr()->ShowRewardedVideo(Handler::RewardUserDelegate(mgr(), &Handler::GiveReward));
    fx.frames(5);
    EXPECT_TRUE(net().shows().empty());
    EXPECT_FALSE(fx.logged("RewardGiven"));
    // No unit id ever reaches the log.
    for (const auto& line : fx.log_lines()) EXPECT_EQ(line.find("test-"), std::string::npos) << line;
}

TEST_F(AdsMediationManagerTest, ALaterTierServesWhenEarlierOnesHaveNoAd) {
    fx.load(scene());
    // Only the first tiers are emptied. The units below them keep the default fill, so
    // "test-small1-low" and the secondary units answer with an ad.
    net().set_fill("test-small1-medium", Fill::Empty);
    net().set_fill("test-interstitial-high", Fill::Empty);
    net().set_fill("test-rewarded-high", Fill::Empty);
    fx.frames(4);
    mgr()->LoadInterstitialAd();
    mgr()->Show_SmallBanner1();
    fx.frames(6);
    EXPECT_EQ(Handler::smallBannerStatus.get(), AdsLoadingStatus::Loaded);
    EXPECT_TRUE(net().on_screen(AdKind::Banner));
    EXPECT_EQ(net().shows().back().unit, "test-small1-low");
    EXPECT_TRUE(mgr()->IsInterstitialAdReady());
    EXPECT_TRUE(mgr()->IsRewardedAdReady());
    EXPECT_TRUE(sent("interstitial_loaded_secondary"));

    // The interstitial comes from the secondary service; once it closes the next load starts at the top.
    mgr()->ShowInterstitialAd();
    // The status drops within the show call itself, before a frame runs, so the same ad cannot be
    // taken for ready twice.
    EXPECT_EQ(Handler::iAdStatus.get(), AdsLoadingStatus::NotLoaded);
    fx.frames(3);
    EXPECT_EQ(net().shows().back().network, pkg::ads::Network::Secondary);
    // The first two entries are the walk down to the secondary tier; the third is the reload after
    // closing, back at the high tier.
    EXPECT_EQ(requested("test-interstitial"),
              (Units{"test-interstitial-high", "test-interstitial-secondary", "test-interstitial-high"}));
    EXPECT_TRUE(sent("interstitial_closed_secondary"));
}

TEST_F(AdsMediationManagerTest, ALoadIsSkippedWhenLoadedLoadingOrOffline) {
    fx.load(scene());
    // A silent unit gives no answer, which keeps the status at Loading while the second call below
    // is made.
    net().set_fill("test-interstitial-high", Fill::Silent);
    fx.frames(6);
    ASSERT_EQ(Handler::smallBannerStatus.get(), AdsLoadingStatus::Loaded);
    // Taken after the start-up loads, so the differences below come from this test's own calls.
    const std::size_t before = net().requests().size();
    mgr()->Load_SmallBanner1();  // loaded
    mgr()->LoadInterstitialAd();
    mgr()->LoadInterstitialAd();  // loading
    // Three calls add one request: the banner is already loaded, the first interstitial call goes
    // out, and the second finds that load pending.
    EXPECT_EQ(net().requests().size(), before + 1);
    EXPECT_EQ(Handler::iAdStatus.get(), AdsLoadingStatus::Loading);

    // A state left at Loaded with no ad behind it is not loaded.
    Handler::rAdStatus = AdsLoadingStatus::Loaded;
    EXPECT_TRUE(mgr()->IsRewardedAdReady());
    mgr()->ShowRewardedVideo(Handler::RewardUserDelegate());
    // The show above has used up the video, so forcing the status back to Loaded leaves it with no
    // ad behind it. The ready check has to notice that, and the load that follows has to go
    // through as the second new request.
    Handler::rAdStatus = AdsLoadingStatus::Loaded;
    EXPECT_FALSE(mgr()->IsRewardedAdReady());
    mgr()->LoadRewardedVideo();
    EXPECT_EQ(net().requests().size(), before + 2);
    fx.frames(6);

    // Going offline must leave the status at NotLoaded, not Loading: with no request sent, no
    // answer would come to move it on. The count therefore stays at before + 2, both after the
    // show and after an explicit load.
    fx.world.app().internet_reachable = false;
    mgr()->ShowRewardedVideo(Handler::RewardUserDelegate());  // the video goes; nothing reloads offline
    fx.frames(6);
    EXPECT_EQ(Handler::rAdStatus.get(), AdsLoadingStatus::NotLoaded);
    mgr()->LoadRewardedVideo();
    EXPECT_EQ(net().requests().size(), before + 2);
    EXPECT_EQ(Handler::rAdStatus.get(), AdsLoadingStatus::NotLoaded);
}

TEST_F(AdsMediationManagerTest, ALoadThatNeverAnswersStopsBlockingAfterItsTimeOut) {
    fx.load(scene());
    net().set_fill("test-rewarded-interstitial-high", Fill::Silent);
    fx.frames(6);
    EXPECT_EQ(Handler::riAdStatus.get(), AdsLoadingStatus::Loading);
    host::time::set_scale(0.0f);  // real time counts
    // The request went out during the six frames above, so the wait is now at least one second
    // short of the limit, less those few frames. The further 1.1 seconds carry it past.
    fx.seconds(game::AdsMediationManager::load_timeout_seconds - 1.0);
    EXPECT_EQ(Handler::riAdStatus.get(), AdsLoadingStatus::Loading);
    fx.seconds(1.1);
    EXPECT_EQ(Handler::riAdStatus.get(), AdsLoadingStatus::NotLoaded);
    net().set_fill("test-rewarded-interstitial-high", Fill::Filled);
    mgr()->LoadRewardedInterstitial();
    fx.frames(2);
    EXPECT_EQ(Handler::riAdStatus.get(), AdsLoadingStatus::Loaded);
    // One request is the silent one that timed out, the other the retry.
    EXPECT_EQ(requested("test-rewarded-interstitial").size(), 2u);
}

TEST_F(AdsMediationManagerTest, LoadsAndBannersAskedForBeforeTheServiceStartsHappenOnceItHas) {
    fx.load(scene());
    mgr()->LoadInterstitialAd();
    mgr()->Show_SmallBanner2();
    mgr()->ShowMediumBanner(game::AdPosition::Center);
    // None of the three calls reaches the network yet. They have to be remembered, because nothing
    // below repeats them.
    EXPECT_TRUE(net().requests().empty());
    fx.frames(6);
    EXPECT_TRUE(mgr()->IsInterstitialAdReady());
    EXPECT_TRUE(net().on_screen(AdKind::Banner));
    EXPECT_TRUE(net().on_screen(AdKind::MediumBanner));
    mgr()->HideMediumBannerEvent();
    // No frame runs between the hide call and this check, so hiding has to work at once.
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    EXPECT_TRUE(sent("medium_banner_show_call_medium"));
}

TEST_F(AdsMediationManagerTest, RewardedRequestsAlternateVideoAndRewardedInterstitial) {
    // The default six frames let both rewarded kinds load before the first request.
    start(scene(R"({"name": "Button", "components": [{"type": "RewardProbe"}]})"));
    auto* probe = get<RewardProbe>("/Button");
    probe->Ask();
    EXPECT_EQ(mgr()->a, 1);
    fx.frames(5);
    probe->Ask();
    EXPECT_EQ(mgr()->a, 0);
    fx.frames(5);
    EXPECT_EQ(shown_kinds(), (std::vector<AdKind>{AdKind::Rewarded, AdKind::RewardedInterstitial}));
    EXPECT_EQ(probe->grants, 2);
    // The probe compares thread ids inside Grant, so this covers both rewards.
    EXPECT_FALSE(probe->off_main);
}

// Takes one probe through a paid show, a show closed early and a show whose requester is removed,
// then uses a second probe for a show that does not answer. The counts carry over from step to
// step, so the order of the steps matters.
TEST_F(AdsMediationManagerTest, AnEarnedRewardIsGrantedOnceAndOnlyToItsLiveRequester) {
    start(scene(R"({"name": "Button", "components": [{"type": "RewardProbe"}]},
                   {"name": "Other", "components": [{"type": "RewardProbe"}]})"));
    auto* probe = get<RewardProbe>("/Button");
    auto rewarded_video = [&](RewardProbe* p) {
        mgr()->a = 0;
        p->Ask();
    };
    rewarded_video(probe);
    fx.frames(2);
    EXPECT_EQ(probe->grants, 0);  // displayed, not yet earned
    fx.frames(4);
    EXPECT_EQ(probe->grants, 1);
    EXPECT_EQ(Handler::rAdStatus.get(), AdsLoadingStatus::Loaded);  // closed, then reloaded
    EXPECT_EQ(requested("test-rewarded-high").size(), 2u);

    // The queued outcome makes the next rewarded show close without being earned: the closed event
    // is sent, but the count stays at 1.
    net().queue_outcome(Outcome::Close, AdKind::Rewarded);
    rewarded_video(probe);
    fx.frames(8);
    EXPECT_EQ(probe->grants, 1);
    EXPECT_TRUE(sent("rewarded_closed_high"));

    rewarded_video(probe);
    fx.frames(2);
    // The requester goes while its ad is up. Its callback is tied to it as owner, so the reward
    // must be dropped.
    host::remove(&probe->object());
    fx.frames(6);
    EXPECT_EQ(fx.find("/Button"), nullptr);
    // The shared total is read because the removed probe can no longer be asked; it still holds
    // the 1 from the first show.
    EXPECT_EQ(RewardProbe::all_grants, 1);

    // A later request replaces a callback whose show never answered: the old one is never paid.
    auto* other = get<RewardProbe>("/Other");
    net().queue_outcome(Outcome::None, AdKind::Rewarded);
    rewarded_video(other);
    fx.frames(4);
    // The unanswered show brings no reload of its own, so the next video has to be loaded by hand.
    mgr()->LoadRewardedVideo();
    fx.frames(3);
    rewarded_video(other);
    fx.frames(6);
    EXPECT_EQ(other->grants, 1);
    // One reward for the first probe and one for the second; paying the replaced callback as well
    // would make it 3.
    EXPECT_EQ(RewardProbe::all_grants, 2);
}

TEST_F(AdsMediationManagerTest, TheSecondaryVideoPaysWhenCompletedAndIsReloaded) {
    fx.load(scene(R"({"name": "Button", "components": [{"type": "RewardProbe"}]})"));
    net().set_fill("test-rewarded-high", Fill::Empty);
    fx.frames(8);
    ASSERT_TRUE(mgr()->IsRewardedAdReady());
    auto* probe = get<RewardProbe>("/Button");
    probe->Ask();
    fx.frames(4);
    EXPECT_EQ(probe->grants, 1);
    EXPECT_EQ(net().shows().back().network, pkg::ads::Network::Secondary);
    // The reload after a secondary video goes straight to the secondary unit: the high unit is
    // asked once, the secondary twice. The interstitial differs, as its reload starts again at the
    // high tier.
    EXPECT_EQ(requested("test-rewarded-high"), Units{"test-rewarded-high"});
    EXPECT_EQ(requested("test-rewarded-secondary"),
              (Units{"test-rewarded-secondary", "test-rewarded-secondary"}));
    fx.frames(2);
    EXPECT_EQ(Handler::rAdStatus.get(), AdsLoadingStatus::Loaded);
    // A secondary video closed before its end pays nothing either.
    net().queue_outcome(Outcome::Close, AdKind::Rewarded);
    mgr()->a = 0;
    probe->Ask();
    fx.frames(4);
    EXPECT_EQ(probe->grants, 1);
}

TEST_F(AdsMediationManagerTest, ASceneWithoutAFacadeGrantsNothing) {
    start(scene(R"({"name": "Button", "components": [{"type": "RewardProbe"}]})", false));
    auto* probe = get<RewardProbe>("/Button");
    probe->Ask();
    fx.frames(10);
    EXPECT_EQ(probe->grants, 0);
    // Without a manager in the scene the ad network is not even created.
    EXPECT_EQ(pkg::ads::AdNetwork::current_or_null(), nullptr);
}

TEST_F(AdsMediationManagerTest, OneManagerSurvivesEveryLoadOfItsScene) {
    ASSERT_TRUE(fx.world.add_scene_text("Menu", scene("", true, "Menu")));
    ASSERT_TRUE(fx.world.add_scene_text("Level", scene(R"({"name": "Ground"})", false, "Level")));
    load_scene("Menu");
    fx.frames(6);
    game::AdsMediationManager* first = mgr();
    ASSERT_TRUE(first);
    // "Level" has no manager of its own, so the first one must outlive that load. Each "Menu" load
    // brings another copy, the second straight after the first, and that copy has to give way.
    for (const char* next : {"Level", "Menu", "Menu"}) {
        load_scene(next);
        fx.frames(2);
    }
    EXPECT_EQ(host::find_objects_of_type<game::AdsMediationManager>().size(), 1u);
    EXPECT_EQ(mgr(), first);
    // A count of 1 shows that the extra copies did not start the service again.
    EXPECT_EQ(net().initializations(pkg::ads::Network::Primary), 1);
    EXPECT_EQ(fx.world.app().sleep_timeout, host::AppState::never_sleep);
}

TEST_F(AdsMediationManagerTest, ProductionUnitsUnlessInTestModeAndDebugLinesCanBeSwitchedOff) {
    // Put together by hand because scene() takes the manager with its defaults, which means test
    // mode.
    fx.load(R"({"name": "Ads", "objects": [)" + manager(false, R"(, "DisableDebugLogs": true)") + "]}");
    net().set_default_fill(Fill::Empty);
    fx.frames(8);
    EXPECT_EQ(requested("prod-small1"), (Units{"prod-small1-medium", "prod-small1-low"}));
    EXPECT_TRUE(requested("test-").empty());
    EXPECT_TRUE(requested("prod-rewarded-high").empty());  // the video loads at start in test mode only
    EXPECT_FALSE(fx.logged("Small banner 1 failed to load (medium): No fill"));
    // The status still reaches NoInventory, so switching off the lines does not stop the walk
    // through the tiers.
    EXPECT_EQ(Handler::smallBannerStatus.get(), AdsLoadingStatus::NoInventory);
}

}  // namespace
