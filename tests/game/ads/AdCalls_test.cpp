/*
 * Exercises the older ads path, in which AdCalls takes a reward tag or an interstitial request and
 * plays it through the primary or the secondary service script. A test loads a scene from JSON
 * text, sets the fills and outcomes the ad network is to give, then runs frames or seconds so that
 * loads and callbacks can happen. Results are read from the saved preferences, the log and the
 * network's record of shows. The reward hooks and the list they write to are static, so they are
 * reset after each test.
 */
#include "game/ads/AdCalls.h"

#include <gtest/gtest.h>

#include <climits>

#include "AdsFixture.h"
#include "game/ads/PrimaryAdsScript.h"
#include "game/ads/RewardTargets.h"
#include "game/ads/SecondaryAdsScript.h"
#include "game/profile/Preferences.h"
#include "host/World.h"

namespace {

using moxie::test::AdsFixture;
using moxie::test::RewardProbe;
using pkg::ads::AdKind;
using pkg::ads::Fill;
using pkg::ads::Outcome;

// The reward hooks append here in call order, so comparing the whole list checks order as well as
// content. Being reached through a function, it can be used by lambdas that capture nothing.
std::vector<std::string>& targets() {
    static std::vector<std::string> j;
    return j;
}

// The older path: the two service scripts and the calls, with placeholder units.
std::string older_path(const std::string& extra = "") {
    // Yields three scene objects without the enclosing brackets, which the caller supplies.
    // `extra` is pasted straight after the last object, so it has to begin with a comma. The
    // "old-" unit names let a test set the fill of one unit and recognise it among the shows.
    return R"({"name": "Primary", "components": [{"type": "PrimaryAdsScript", "TwoBanners": true, "BigBanner": true,
        "AdUnits": {"Interstitial": "old-interstitial", "Banner1": "old-banner1", "Banner2": "old-banner2",
                    "BigBanner": "old-big", "Rewarded": "old-rewarded"}}]},
      {"name": "Secondary", "components": [{"type": "SecondaryAdsScript", "gameId": "old-game",
        "interstitialPlacement": "old-video-interstitial", "rewardedPlacement": "old-video-rewarded"}]},
      {"name": "Calls", "components": [{"type": "AdCalls"}]})" +
           extra;
}

class AdCallsTest : public AdsFixture {
protected:
    // The hooks are static and would otherwise stay installed for the next test. The dispatcher
    // test also calls this halfway through, to get its pass without targets.
    void TearDown() override {
        game::RewardTargets::AddGrenadeCount = nullptr;
        game::RewardTargets::HideRewardPanel = nullptr;
        game::RewardTargets::AddMedKit = nullptr;
        game::RewardTargets::AddPlayerHealth = nullptr;
        targets().clear();
    }
    game::AdCalls* calls() { return game::AdCalls::instance.get(); }
    int score() { return game::Preferences::Instance().Score(); }
};

TEST_F(AdCallsTest, TheDispatcherGrantsByTagOnceAndSkipsMissingTargets) {
    fx.load(R"({"name": "S", "objects": [{"name": "Calls", "components": [{"type": "AdCalls"}]}]})");
    struct Case {
        const char* tag;
        std::vector<std::string> hooks;  // with every target there
        int score, diamonds, medkits;
    };
    // Tags match exactly: "adgrenade" differs from "AdGrenade" only in case and grants nothing.
    // Unknown and empty tags are listed too, because the tag must end up empty even when nothing
    // was granted.
    const Case cases[] = {
        {"AdGrenade", {"grenade", "panel"}, 0, 0, 0},
        {"AdMedKit", {"medkit", "panel"}, 0, 0, 0},
        {"rewardedVideo", {}, 500, 0, 0},
        {"rewardedVideoDiamond", {}, 0, 10, 0},
        {"medRewardVideo", {}, 0, 0, 1},
        {"increaseHealth", {"panel", "health 500"}, 0, 0, 0},
        {"x2", {}, 0, 0, 0},
        {"", {}, 0, 0, 0},
        {"adgrenade", {}, 0, 0, 0},
    };
    // Score, diamonds and medkits are expected to be the same in both passes, since those grants
    // go to the preferences and need no hook. Only the hook list becomes empty in the second.
    for (bool installed : {true, false}) {
        if (installed) {
            game::RewardTargets::AddGrenadeCount = [] { targets().push_back("grenade"); };
            game::RewardTargets::HideRewardPanel = [] { targets().push_back("panel"); };
            game::RewardTargets::AddMedKit = [] { targets().push_back("medkit"); };
            game::RewardTargets::AddPlayerHealth = [](int h) {
                targets().push_back("health " + std::to_string(h));
            };
        } else {
            TearDown();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.tag) + (installed ? "" : " (no targets)"));
            targets().clear();
            // Totals carry over from case to case and from the first pass to the second, so each
            // case is measured from its own start: a score going from 500 to 1000 still counts as
            // 500.
            const int score0 = score(), diamonds0 = game::Preferences::Instance().Diamond();
            const int medkits0 = prefs().get_int("MediKitCounter");
            calls()->reward = c.tag;
            calls()->RewardUser();
            calls()->RewardUser();  // the tag is spent
            EXPECT_EQ(targets(), installed ? c.hooks : std::vector<std::string>{});
            EXPECT_EQ(score() - score0, c.score);
            EXPECT_EQ(game::Preferences::Instance().Diamond() - diamonds0, c.diamonds);
            EXPECT_EQ(prefs().get_int("MediKitCounter") - medkits0, c.medkits);
            EXPECT_EQ(calls()->reward, "");
        }
    }
    // The reward of 500 would go 400 past the largest int from here, so the score has to stop at
    // INT_MAX instead of wrapping to a negative number.
    game::Preferences::Instance().Score(INT_MAX - 100);
    calls()->reward = "rewardedVideo";
    calls()->RewardUser();
    EXPECT_EQ(score(), INT_MAX);
}

TEST_F(AdCallsTest, BelowTheMemoryGateTheRewardComesWithoutAVideo) {
    // Set before the scene starts, so the scripts come up on a device that is too small.
    // RewardVideo then pays its 500 at once, with no frame run in between.
    fx.world.app().device_memory_mb = 1535;
    start("{\"name\": \"Old\", \"objects\": [" + older_path() + "]}", 30);
    EXPECT_FALSE(calls()->sdkvalid);
    calls()->RewardVideo("rewardedVideo");
    EXPECT_EQ(score(), 500);
    EXPECT_EQ(net().initializations(pkg::ads::Network::Primary), 0);
    EXPECT_EQ(net().initializations(pkg::ads::Network::Secondary), 0);
    // Longer than the whole start-up schedule checked in the next test, about 6.15 seconds, so the
    // missing requests are not merely late ones.
    fx.seconds(7.0);
    EXPECT_FALSE(fx.logged("Banner Ad 1 Req"));
    EXPECT_TRUE(net().requests().empty());
}

TEST_F(AdCallsTest, ThePrimaryScriptStartsItsAdsOnSchedule) {
    start("{\"name\": \"Old\", \"objects\": [" + older_path() + "]}", 3);
    EXPECT_TRUE(calls()->sdkvalid);
    EXPECT_TRUE(fx.logged("Banner BigRequest Req"));
    fx.frames(2);
    EXPECT_TRUE(net().on_screen(AdKind::MediumBanner));
    fx.seconds(1.0);
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    EXPECT_FALSE(fx.logged("Banner Ad 1 Req"));
    // About 3.05 seconds in all. The check before this step and the one after it bracket the
    // banner requests between roughly 1 and 3.05 seconds; the rewarded load is bracketed the same
    // way between 4.05 and 6.15.
    fx.seconds(2.05);
    EXPECT_TRUE(fx.logged("Banner Ad 1 Req"));
    EXPECT_TRUE(fx.logged("Banner Ad 2 Req"));
    EXPECT_TRUE(net().on_screen(AdKind::Banner));
    fx.seconds(1.0);
    auto* primary = game::PrimaryAdsScript::instance.get();
    EXPECT_TRUE(primary->IsInterstitialLoaded());
    primary->HideBanners();
    primary->HideBanner();
    EXPECT_FALSE(net().on_screen(AdKind::Banner));
    EXPECT_FALSE(fx.logged("At FT_CreateAndLoadRewardedAd"));
    fx.seconds(2.1);
    EXPECT_TRUE(fx.logged("At FT_CreateAndLoadRewardedAd"));
    EXPECT_TRUE(primary->IsRewardedLoaded());
    EXPECT_TRUE(game::SecondaryAdsScript::instance->rewardedLoaded);
    EXPECT_TRUE(game::SecondaryAdsScript::instance->interstitialLoaded);
    EXPECT_EQ(pkg::analytics::Analytics::current().initializations(), 1);
}

TEST_F(AdCallsTest, ARewardedVideoPaysItsTagOnceWhenEarnedAndNothingWhenClosed) {
    start("{\"name\": \"Old\", \"objects\": [" + older_path() + "]}", 3);
    fx.seconds(6.2);
    ASSERT_TRUE(game::PrimaryAdsScript::instance->IsRewardedLoaded());
    calls()->RewardVideo("rewardedVideo");
    fx.frames(4);
    EXPECT_EQ(score(), 500);
    EXPECT_EQ(fx.log_count("givereward 2"), 1u);
    EXPECT_EQ(calls()->reward, "");
    EXPECT_TRUE(fx.logged("At CreateAndLoadRewardedAd"));
    // Gives the replacement video time to load. Without it the next call would have no primary
    // video to close.
    fx.frames(2);
    ASSERT_TRUE(game::PrimaryAdsScript::instance->IsRewardedLoaded());

    // The queued outcome applies to the next show. Closing early earns nothing, so the score stays
    // at the 500 from the first video.
    net().queue_outcome(Outcome::Close);
    calls()->RewardVideo("rewardedVideo");
    fx.frames(6);
    EXPECT_EQ(score(), 500);

    // No primary video: the secondary's plays, and the primary one is asked for again.
    net().set_fill("old-rewarded", Fill::Empty);
    // The video already loaded is still shown and uses up this failure; the empty fill only
    // affects the reload after it. The final count of 10 diamonds, not 20, shows that the failed
    // attempt paid nothing.
    net().queue_outcome(Outcome::Fail);
    calls()->RewardVideo("rewardedVideoDiamond");  // the primary's fails to show and is reloaded empty
    fx.frames(6);
    ASSERT_FALSE(game::PrimaryAdsScript::instance->IsRewardedLoaded());
    calls()->RewardVideo("rewardedVideoDiamond");
    fx.frames(4);
    EXPECT_EQ(game::Preferences::Instance().Diamond(), 10);
    EXPECT_EQ(net().shows().back().network, pkg::ads::Network::Secondary);
}

TEST_F(AdCallsTest, TheSecondaryServiceReportsACompletedShowOnlyToItsRequester) {
    // The façade and the older script share the secondary rewarded placement.
    fx.load(scene(older_path(R"(, {"name": "Button", "components": [{"type": "RewardProbe"}]})")));
    auto* secondary = get<game::SecondaryAdsScript>("/Secondary");
    // Puts both paths on one placement, and the empty high unit below makes the façade fall back
    // to it. A completion on it could then be mistaken for the older script's own.
    secondary->rewardedPlacement = "test-rewarded-secondary";
    net().set_fill("test-rewarded-high", Fill::Empty);
    fx.frames(8);
    ASSERT_TRUE(mgr()->IsRewardedAdReady());
    // Set directly, with no video requested, so only a completion delivered to the wrong requester
    // could spend it. That would show as a score of 500 and an empty tag.
    calls()->reward = "rewardedVideo";  // pending on the older path
    get<RewardProbe>("/Button")->Ask();
    fx.frames(4);
    EXPECT_EQ(get<RewardProbe>("/Button")->grants, 1);
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(calls()->reward, "rewardedVideo");
}

TEST_F(AdCallsTest, InterstitialCallsTryTheServicesInTheirOrder) {
    start("{\"name\": \"Old\", \"objects\": [" + older_path() + "]}", 3);
    net().set_fill("old-interstitial", Fill::Empty);
    fx.seconds(3.2);
    ASSERT_FALSE(game::PrimaryAdsScript::instance->IsInterstitialLoaded());
    ASSERT_TRUE(game::SecondaryAdsScript::instance->interstitialLoaded);
    calls()->SecondaryThenPrimary();  // a device fit for the primary service: this call does nothing
    calls()->PrimaryThenSecondary();
    // Both calls write the log line, including the one that shows nothing, so the number of shows
    // further down is what tells them apart.
    EXPECT_EQ(fx.log_count("Interstitial Ad Call"), 2u);
    fx.frames(2);
    ASSERT_FALSE(net().shows().empty());
    EXPECT_EQ(net().shows().back().unit, "old-video-interstitial");
    EXPECT_EQ(net().shows().size(), 4u);  // the three banners came first
    EXPECT_FALSE(game::SecondaryAdsScript::instance->interstitialLoaded);

    // A new fill does not load anything by itself: unlike the rewarded video, the interstitial has
    // to be requested again. Once it is loaded, the same call that fell through to the secondary
    // service picks the primary.
    net().set_fill("old-interstitial", Fill::Filled);
    calls()->RequestPrimaryInterstitial();
    fx.frames(2);
    EXPECT_TRUE(game::PrimaryAdsScript::instance->IsInterstitialLoaded());
    calls()->PrimaryThenSecondary();
    fx.frames(4);
    EXPECT_EQ(net().shows().back().unit, "old-interstitial");
    EXPECT_FALSE(game::PrimaryAdsScript::instance->IsInterstitialLoaded());  // closed: gone until asked for
}

TEST_F(AdCallsTest, EachOlderScriptKeepsOneInstance) {
    const std::string old = "{\"name\": \"Old\", \"objects\": [" + older_path() + "]}";
    ASSERT_TRUE(fx.world.add_scene_text("Old", old));
    load_scene("Old");
    fx.frames(2);
    // Kept from the first load to compare addresses later. Each reload brings another set of the
    // three scripts, and the first set must be the one that survives.
    auto* calls0 = calls();
    auto* primary0 = game::PrimaryAdsScript::instance.get();
    for (int i = 0; i < 2; ++i) {
        load_scene("Old");
        fx.frames(2);
    }
    EXPECT_EQ(calls(), calls0);
    EXPECT_EQ(game::PrimaryAdsScript::instance.get(), primary0);
    // The instance pointers alone would not reveal a duplicate left alive in the world, so the
    // live objects are counted as well.
    EXPECT_EQ(host::find_objects_of_type<game::AdCalls>().size(), 1u);
    EXPECT_EQ(host::find_objects_of_type<game::PrimaryAdsScript>().size(), 1u);
    EXPECT_EQ(host::find_objects_of_type<game::SecondaryAdsScript>().size(), 1u);
    EXPECT_EQ(net().initializations(pkg::ads::Network::Primary), 1);
}

}  // namespace
