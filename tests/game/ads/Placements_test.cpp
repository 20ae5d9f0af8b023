/*
 * Checks the components that place ads in menus and panels, mostly through what the ad network
 * shows once a scene has started. Panels are switched on and off, or their operations called by
 * name, and time is run forward to just before and just after each expected change. The house ad
 * and the scenes without a façade run with no manager, so they rely on object visibility or on the
 * network being absent.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/ads/AdCallingFn.h"
#include "game/ads/LoadingAds.h"
#include "game/ads/ShowBigBanner.h"
#include "game/ads/adsManager.h"
#include "host/World.h"

namespace {

using moxie::test::AdsFixture;
using pkg::ads::AdKind;

class AdPlacementsTest : public AdsFixture {
protected:
    int notified = 0;
};

// Counts the end of an interstitial step.
class LoadingWaiter : public host::Behaviour {
    HOST_COMPONENT(LoadingWaiter, host::Behaviour)
public:
    void Done() { ++done; }
    int done = 0;
};
// Registering lets scene JSON name the type. Done needs no entry, since the test passes it as a
// member pointer and not by name.
HOST_REGISTER(LoadingWaiter) {}

TEST_F(AdPlacementsTest, TheMenuPlacementLoadsTheInterstitialAndShowsBothSmallBanners) {
    start(scene(R"({"name": "Placement", "components": [{"type": "AdCallingFn"}]})"));
    EXPECT_TRUE(mgr()->IsInterstitialAdReady());
    EXPECT_TRUE(net().on_screen(AdKind::Banner));
    // Stops the test here if a banner is missing, before the two indexed reads below.
    ASSERT_GE(net().shows().size(), 2u);
    EXPECT_EQ(net().shows()[0].unit, "test-small1-medium");
    EXPECT_EQ(net().shows()[1].unit, "test-small2-medium");
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));

    ASSERT_TRUE(host::call_op(*get<game::AdCallingFn>("/Placement"), "ShowInterstitial", {}));
    fx.frames(2);
    EXPECT_TRUE(net().on_screen(AdKind::Interstitial));
    fx.seconds(0.5);
    EXPECT_TRUE(mgr()->IsInterstitialAdReady());  // closed, and the next one is in
    // One request is the first load, the other the reload after closing.
    EXPECT_EQ(requested("test-interstitial-high").size(), 2u);
}

TEST_F(AdPlacementsTest, PanelsShowTheirInterstitialAndMediumBanner) {
    // The panels start hidden, so each placement acts only when the test shows its object.
    start(scene(R"({"name": "Result", "shown": false, "components": [{"type": "callingAdsFun"}]},
                   {"name": "Pause", "shown": false, "components": [{"type": "ShowBigBannerGP"}]},
                   {"name": "Shop", "shown": false, "components": [{"type": "ShowBigBanner"}]})"));
    // The result panel needs an interstitial that is already in, so it is loaded before the panel
    // opens.
    mgr()->LoadInterstitialAd();
    fx.frames(2);
    find("/Result")->set_shown(true);
    fx.frames(2);
    EXPECT_EQ(shown_kinds().back(), AdKind::Interstitial);

    find("/Pause")->set_shown(true);
    // No frame runs in between: the banner has to follow the panel's visibility at once, both
    // ways.
    EXPECT_TRUE(net().on_screen(AdKind::MediumBanner));
    find("/Pause")->set_shown(false);
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
    find("/Shop")->set_shown(true);
    EXPECT_TRUE(net().on_screen(AdKind::MediumBanner));
    // The shop panel stays open here; the operation alone takes the banner down.
    ASSERT_TRUE(host::call_op(*get<game::ShowBigBanner>("/Shop"), "HideBigBanner", {}));
    EXPECT_FALSE(net().on_screen(AdKind::MediumBanner));
}

TEST_F(AdPlacementsTest, WithoutAFacadeThePlacementsDoNothing) {
    start(scene(R"({"name": "Placement", "components": [{"type": "AdCallingFn"}, {"type": "callingAdsFun"},
                     {"type": "ShowBigBanner"}, {"type": "ShowBigBannerGP"}]})",
                false));
    host::call_op(*get<game::AdCallingFn>("/Placement"), "ShowInterstitial", {});
    fx.seconds(1.0);
    EXPECT_EQ(pkg::ads::AdNetwork::current_or_null(), nullptr);
}

TEST_F(AdPlacementsTest, TheHouseAdComesUpASecondInAndGoesAfterThree) {
    // Runs one frame instead of the usual six, because the one-second delay is already counting.
    // With that frame, 0.9 s is still too early and a further 0.2 s is past it.
    start(scene(R"({"name": "Invoker", "components": [{"type": "InvokeAds", "adsManager": "/House"}]},
                   {"name": "House", "shown": false, "components": [{"type": "adsManager",
                     "canvasObject": "./Canvas", "adsObject": "./Ad"}],
                    "children": [{"name": "Canvas", "shown": false}, {"name": "Ad", "shown": false}]},
                   {"name": "Wait", "components": [{"type": "AdsCallInvoke", "delayInTime": 2}]})",
                false),
          1);
    fx.seconds(0.9);
    EXPECT_FALSE(find("/House")->shown_self());
    fx.seconds(0.2);
    ASSERT_TRUE(find("/House")->shown());
    // Read only after the house object has been shown, as it starts hidden.
    game::adsManager* house = game::adsManager::instance.get();
    ASSERT_TRUE(house);
    house->showAds();
    EXPECT_TRUE(shown("/House/Canvas"));
    EXPECT_TRUE(shown("/House/Ad"));
    // Counted from showAds(): still up at 2.9 s, gone by 3.1 s.
    fx.seconds(2.9);
    EXPECT_TRUE(shown("/House/Ad"));
    fx.seconds(0.2);
    EXPECT_FALSE(shown("/House/Canvas"));
    EXPECT_FALSE(shown("/House/Ad"));
}

TEST_F(AdPlacementsTest, TheLoadingPanelShowsTheInterstitialThenHidesEvenOverAPausedScreen) {
    start(scene(R"({"name": "Caller", "components": [{"type": "LoadingWaiter"}]})"));
    mgr()->LoadInterstitialAd();
    fx.frames(2);
    auto* caller = get<LoadingWaiter>("/Caller");
    // The first pass stops scaled time, as a paused screen does, so the panel has to count real
    // time; the second runs at normal speed.
    for (bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "time scaled" : "real time");
        host::time::set_scale(scaled ? 1.0f : 0.0f);
        // Both counts carry over from the first pass, so each pass compares with its own starting
        // values.
        const int before = caller->done;
        const std::size_t shows = net().shows().size();
        mgr()->ShowInt(game::Handler::AfterLoading(caller, &LoadingWaiter::Done), scaled);
        EXPECT_TRUE(shown("/AdsMediation/Loading"));
        fx.seconds(0.19);
        EXPECT_EQ(net().shows().size(), shows);
        fx.seconds(0.05);  // 0.2 s in: the interstitial is asked for
        fx.frames(2);
        EXPECT_EQ(net().shows().size(), shows + 1);
        fx.seconds(0.1);  // the next screen: the caller goes on
        EXPECT_EQ(caller->done, before + 1);
        // About 0.34 s in, the two modes differ: in scaled time the panel is already hidden, in
        // real time it is still up and goes within the next 0.15 s.
        EXPECT_EQ(shown("/AdsMediation/Loading"), !scaled);
        fx.seconds(0.15);
        EXPECT_FALSE(shown("/AdsMediation/Loading"));
        // The long wait would reveal a second call to the waiter, and it lets the ad close and the
        // next one load for the following pass.
        fx.seconds(1.0);
        EXPECT_EQ(caller->done, before + 1);
    }
    // Shown again without a request: nothing more to tell.
    find("/AdsMediation/Loading")->set_shown(true);
    fx.seconds(1.0);
    // One call from each pass; showing the panel by hand must not repeat the last callback.
    EXPECT_EQ(caller->done, 2);

    // No panel to run the step: the caller goes on at once.
    mgr()->Loading = nullptr;
    mgr()->ShowInt(game::Handler::AfterLoading(caller, &LoadingWaiter::Done), true);
    EXPECT_EQ(caller->done, 3);
}

}  // namespace
