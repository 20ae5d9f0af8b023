// The reward screens: the prize wheel's screen, the random item reward, the level reward gate and the
// rewarded-coins screen.
#include <gtest/gtest.h>

#include <limits>

#include "GameFixture.h"
#include "game/menus/DemoWHEELS.h"
#include "game/menus/MMHandler.h"
#include "game/menus/RewardHandlerScript.h"
#include "game/menus/RewardManagerScript.h"
#include "game/menus/RewardedCashScreenScript.h"
#include "game/menus/testReward.h"
#include "game/profile/Preferences.h"
#include "packages/ads/AdNetwork.h"
#include "packages/wheel/PickerWheel.h"

namespace {

using game::DemoWHEELS;
using moxie::test::GameFixture;
using pkg::wheel::PickerWheel;

constexpr int kMax = std::numeric_limits<int>::max();

// The bundled menu's free-coins screen, with its wheel (pieces 50, 100, 250, 500, 1000, 2500).
class WheelScreenTest : public GameFixture {
protected:
    // The screen is opened the way a player reaches it, through the menu handler, and gets a frame
    // before the wheel is touched.
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
        host::find_object_of_type<game::MMHandler>()->BtnOnFreeCoinsClick();
        fx.frames(1);
    }
    DemoWHEELS& screen() { return *get<DemoWHEELS>("/Canvas/FreeCoins/Wheel"); }
    PickerWheel& wheel() { return *get<PickerWheel>("/Canvas/FreeCoins/Wheel/Spinner"); }
    host::Button& spin_button() { return *get<host::Button>("/Canvas/FreeCoins/Wheel/BtnSpin"); }
    // force_next fixes where the next spin lands, which makes the amounts predictable. It has to
    // come before the press. A failed ASSERT in here leaves only this helper, not the test that
    // called it.
    void press_spin(int piece) {
        PickerWheel::force_next(piece);
        ASSERT_TRUE(spin_button().press());
    }
};

TEST_F(WheelScreenTest, FirstSpinIsFreeLaterOnesNeedAWatchedVideo) {
    EXPECT_FALSE(find("/Canvas/FreeCoins/Wheel/BtnClaim")->shown_self());
    // Piece 1 counts from 0, so it is the 100.
    press_spin(1);
    EXPECT_EQ(wheel().spins(), 1);
    // The button is locked for the length of the spin, so a second spin cannot overlap the first.
    EXPECT_FALSE(spin_button().interactable);
    EXPECT_EQ(text("/Canvas/FreeCoins/Wheel/BtnSpin"), "Spinning");
    EXPECT_FALSE(find("/Canvas/FreeCoins/Wheel/BtnNoThanks")->shown_self());
    // By 3.1 s the spin is over, and the button, its label, the won amount and the claim button
    // have all been updated.
    fx.seconds(3.1);
    EXPECT_TRUE(spin_button().interactable);
    EXPECT_EQ(text("/Canvas/FreeCoins/Wheel/BtnSpin"), "Spin Again");
    EXPECT_EQ(text("/Canvas/FreeCoins/Wheel/Won"), "100");
    EXPECT_TRUE(find("/Canvas/FreeCoins/Wheel/BtnClaim")->shown_self());

    // A video cut short: no spin.
    pkg::ads::AdNetwork::of(fx.world).queue_outcome(pkg::ads::Outcome::Close);
    // Piece 0 is forced here but not used up, since the closed video starts no spin. The press
    // itself is still accepted.
    press_spin(0);
    fx.seconds(1.0);
    EXPECT_EQ(wheel().spins(), 1);
    // Watched: the forced piece still waits, and the amounts add up.
    ASSERT_TRUE(spin_button().press());
    // This second is for the video. The spin starts once it has been watched, which is why the
    // landing needs another 3.1 s below.
    fx.seconds(1.0);
    EXPECT_EQ(wheel().spins(), 2);
    fx.seconds(3.1);
    // 100 from the free spin and 50 from the piece forced before the cut-short video.
    EXPECT_EQ(screen().ammount, 150);
    EXPECT_EQ(text("/Canvas/FreeCoins/Wheel/Won"), "150");

    // The claim pays the total into the score each time: it does not reset.
    get<host::Button>("/Canvas/FreeCoins/Wheel/BtnClaim")->press();
    EXPECT_EQ(game::Preferences::Instance().Score(), 150);
    get<host::Button>("/Canvas/FreeCoins/Wheel/BtnClaim")->press();
    EXPECT_EQ(game::Preferences::Instance().Score(), 300);
    EXPECT_EQ(screen().ammount, 150);
    // Saturating.
    game::Preferences::Instance().Score(kMax - 10);
    // 10 below the limit plus the 150 still held would overflow an int; the score stops at the
    // maximum.
    screen().claimBtn();
    EXPECT_EQ(game::Preferences::Instance().Score(), kMax);
}

TEST_F(WheelScreenTest, RewardDoneSpinsLikeTheFreeSpin) {
    // rewardDone is called directly, without a press or a video, and starts the spin itself. Piece
    // 5 is the last one, worth 2500.
    PickerWheel::force_next(5);
    screen().rewardDone();
    EXPECT_TRUE(screen().oneTime);
    EXPECT_EQ(text("/Canvas/FreeCoins/Wheel/BtnSpin"), "Spinning");
    fx.seconds(3.1);
    EXPECT_EQ(screen().ammount, 2500);
}

class WheelWithoutAds : public GameFixture {};

// The scene holds a wheel of one piece worth 7 and nothing that could show a video. The first
// press uses the free spin; the second is accepted by the button but has no way to earn a spin.
TEST_F(WheelWithoutAds, SpinsAfterTheFreeOneDoNothing) {
    fx.load(R"({"name": "NoAds", "objects": [
      {"name": "Wheel", "components": [
        {"type": "DemoWHEELS", "uiSpinButton": "./Spin", "uiSpinButtonText": "./Spin", "pickerWheel": "./Spinner"}],
       "children": [
        {"name": "Spinner", "components": [{"type": "PickerWheel", "spinDuration": 0.5,
          "wheelPieces": [{"Label": "a", "Amount": 7, "Chance": 100}]}]},
        {"name": "Spin", "components": [{"type": "Button"}, {"type": "Text", "text": "Spin"}]}]}]})");
    fx.frames(1);
    auto* spin = fx.get<host::Button>("/Wheel/Spin");
    ASSERT_TRUE(spin->press());
    // Just over the spinDuration of 0.5 s, so the wheel has landed and the button can be pressed
    // again.
    fx.seconds(0.6);
    ASSERT_TRUE(spin->press());
    fx.seconds(0.6);
    EXPECT_EQ(fx.get<PickerWheel>("/Wheel/Spinner")->spins(), 1);
    // 7 and not 14: the second press added nothing.
    EXPECT_EQ(fx.get<DemoWHEELS>("/Wheel")->ammount, 7);
}

// A result screen with a reward panel of five bundles, and the gate.
constexpr const char* kRewards = R"({"name": "Rewards", "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder"}]},
  {"name": "Bundles", "shown": false, "components": [
    {"type": "RewardHandlerScript", "rewardItems": ["./B0", "./B1", "./B2", "./B3", "./B4"], "rewadText": "./Caption",
     "rewardItemText": ["two grenades", "two kits", "one of each", "two grenades!", "two kits!"]}],
   "children": [{"name": "B0", "shown": false}, {"name": "B1", "shown": false}, {"name": "B2", "shown": false},
                {"name": "B3", "shown": false}, {"name": "B4", "shown": false},
                {"name": "Caption", "components": [{"type": "Text"}]}]}]})";

class RewardScreensTest : public GameFixture {
protected:
    // The bundles panel is hidden in the scene, so loading grants nothing and the counters change
    // only when a test shows it.
    void SetUp() override {
        fx.load(kRewards);
        fx.frames(1);
    }
};

// The bundle is drawn at random, so the test does not expect a particular one. It finds out which
// is on view and compares the change in the counters and the caption with that.
TEST_F(RewardScreensTest, EachOpeningGrantsTheBundleItShows) {
    auto& r = *get<game::RewardHandlerScript>("/Bundles");
    int seen[5] = {0, 0, 0, 0, 0};
    // Sixty openings are meant to bring up each of the five bundles. If the draw is even, the
    // chance of missing one is below 1 in 100,000.
    for (int n = 0; n < 60; ++n) {
        // Read before the panel is shown, because showing it is what pays the grant.
        const int grenades = prefs().get_int("GrenadeCounter"), kits = prefs().get_int("MediKitCounter");
        find("/Bundles")->set_shown(true);
        int a = -1, shown = 0;
        for (int i = 0; i < 5; ++i)
            if (find("/Bundles/B" + std::to_string(i))->shown_self()) a = i, ++shown;
        // Exactly one bundle on view also proves that the one from the previous opening was hidden
        // again.
        ASSERT_EQ(shown, 1);
        ++seen[a];
        const auto want = game::RewardHandlerScript::BundleGrant(a);
        EXPECT_EQ(prefs().get_int("GrenadeCounter") - grenades, want.grenades) << a;
        EXPECT_EQ(prefs().get_int("MediKitCounter") - kits, want.medKits) << a;
        EXPECT_EQ(text("/Bundles/Caption"), r.rewardItemText[static_cast<std::size_t>(a)]);
        // The panel has to be hidden before the next round, since a grant comes with the change
        // from hidden to shown.
        find("/Bundles")->set_shown(false);
    }
    for (int i = 0; i < 5; ++i) EXPECT_GT(seen[i], 0) << i;

    // 0 and 3 give two grenades, 1 and 4 two kits. Index 7 has no bundle in the panel and gets one
    // of each, as 2 does.
    const std::vector<std::pair<int, std::pair<int, int>>> table = {{0, {2, 0}}, {3, {2, 0}}, {1, {0, 2}},
                                                                    {4, {0, 2}}, {2, {1, 1}}, {7, {1, 1}}};
    for (const auto& [a, want] : table) {
        EXPECT_EQ(game::RewardHandlerScript::BundleGrant(a).grenades, want.first) << a;
        EXPECT_EQ(game::RewardHandlerScript::BundleGrant(a).medKits, want.second) << a;
    }
}

TEST_F(RewardScreensTest, EmptyAndShortListsAreGuardedAndCountersSaturate) {
    auto& r = *get<game::RewardHandlerScript>("/Bundles");
    r.rewardItemText.resize(1);  // shorter than the bundles: a bundle without a caption shows none
    prefs().set_int("GrenadeCounter", kMax);
    // One below the maximum, so a grant of one kit just fits and a grant of two would overflow;
    // both must end at the maximum.
    prefs().set_int("MediKitCounter", kMax - 1);
    for (int n = 0; n < 20; ++n) {
        find("/Bundles")->set_shown(true);
        find("/Bundles")->set_shown(false);
    }
    EXPECT_EQ(prefs().get_int("GrenadeCounter"), kMax);
    EXPECT_EQ(prefs().get_int("MediKitCounter"), kMax);
    // Which caption is left depends on the last draw: bundle 0 kept its text, the other four have
    // none.
    EXPECT_TRUE(text("/Bundles/Caption") == "" || text("/Bundles/Caption") == "two grenades");

    r.rewardItems.clear();
    // Back to 0, because at the maximum a wrongly paid grenade would not show.
    prefs().set_int("GrenadeCounter", 0);
    find("/Bundles")->set_shown(true);
    EXPECT_TRUE(fx.logged("[game] RewardHandlerScript: no bundles"));
    EXPECT_EQ(prefs().get_int("GrenadeCounter"), 0);
}

TEST(RewardGate, PanelAfterTheFirstLevelsAndEveryThirdNothingAfterFiveStarsOtherwise) {
    using G = game::RewardManagerScript::Gate;
    // Levels 0 to 3 give the panel without exception. From 4 on a multiple of three goes before
    // the stars, so 6, 9 and 12 give the panel, 5, 7, 8, 10 and 11 the stars, and 4 nothing.
    const std::vector<std::pair<int, G>> table = {
        {0, G::RewardPanel}, {1, G::RewardPanel}, {2, G::RewardPanel}, {3, G::RewardPanel},
        {4, G::Nothing},     {5, G::Stars},       {6, G::RewardPanel}, {7, G::Stars},
        {8, G::Stars},       {9, G::RewardPanel}, {10, G::Stars},      {11, G::Stars},
        {12, G::RewardPanel}};
    for (const auto& [level, want] : table)
        EXPECT_EQ(game::RewardManagerScript::GateFor(level), want) << level;
}

class RewardedCoinsTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
        host::find_object_of_type<game::MMHandler>()->BtnOnFreeCoinsClick();
    }
};

TEST_F(RewardedCoinsTest, AVideoWatchedAfterTheScreenClosedStillPays) {
    fx.seconds(0.5);  // the video loads at start
    ASSERT_TRUE(get<host::Button>("/Canvas/FreeCoins/BtnWatchVideo")->press());
    // The player leaves before the reward arrives.
    host::find_object_of_type<game::MMHandler>()->BtnHomeClick();
    // The video ends in this second, with the free-coins screen already closed. The coins must
    // still be stored and reach the top bar.
    fx.seconds(1.0);
    EXPECT_EQ(prefs().get_int("haveCoins"), 3000);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "3000");
}

TEST_F(RewardedCoinsTest, CoinsArePaidAtOnceCountedUpAndSaturate) {
    auto& screen = *get<game::RewardedCashScreenScript>("/Canvas/FreeCoins");
    // Calls the reward directly, so no video has to load or play first.
    screen.onRewardedVideoCompleted();
    EXPECT_EQ(prefs().get_int("haveCoins"), 3000);
    // The balance is stored in full at once, while the label starts from the old 1000 and catches
    // up. Its first step of 200 is a tenth of the 2000 between the two, and it reaches 3000 within
    // the next 0.6 s.
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "1000");
    fx.frames(3);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "1200");
    fx.seconds(0.6);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "3000");
    // Only 5 below the limit, so the reward would overflow; the stored balance stops at the
    // maximum.
    prefs().set_int("haveCoins", kMax - 5);
    screen.onRewardedVideoCompleted();
    EXPECT_EQ(prefs().get_int("haveCoins"), kMax);
}

}  // namespace

namespace {

class SmallScreensTest : public moxie::test::GameFixture {};

TEST_F(SmallScreensTest, TestRewardShowsTheMultiplierAndThePlainListNumbersItsRows) {
    fx.load(R"({"name": "Small", "objects": [
      {"name": "Test", "components": [{"type": "testReward", "cashs": "./Cash"}],
       "children": [{"name": "Cash", "components": [{"type": "Text", "text": "cash"}]}]},
      {"name": "List", "components": [{"type": "GameRankingHandlerScript", "scrollView": "./View",
                                       "scrollContent": "./View/Content", "rankItem": "./Row", "count": 3}],
       "children": [{"name": "View", "components": [{"type": "ScrollRect", "normalizedPosition": [0, 0]}],
                     "children": [{"name": "Content"}]},
                    {"name": "Row"}]}]})");
    auto& t = *get<game::testReward>("/Test");
    // The three calls share one label, so they also show that a multiplier replaces the one
    // before: x4 gives "cash x4", not "cash x2 x4". After x2, the value x3 still reads "cash x2".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x2", "cash x2"}, {"x3", "cash x2"}, {"x4", "cash x4"}};
    for (const auto& [value, want] : cases) {
        t.GiveReward(value);
        EXPECT_EQ(text("/Test/Cash"), want) << value;
    }
    fx.frames(1);
    // This list numbers its rows from 0, so a count of 3 gives Rank_0 to Rank_2; the rank boards
    // start at 1.
    EXPECT_TRUE(find("/List/View/Content/Rank_0"));
    EXPECT_TRUE(find("/List/View/Content/Rank_2"));
    EXPECT_FALSE(find("/List/View/Content/Rank_3"));
    // The scene sets the position to 0, so a 1 shows that the list moved its view.
    EXPECT_EQ(get<host::ScrollRect>("/List/View")->vertical_normalized_position(), 1.0f);
}

}  // namespace
