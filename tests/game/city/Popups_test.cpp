/*
 * Plays through the city's pop-ups and paid offers on one scene: health and grenade rewards,
 * pick-ups, the car prompt and diamonds. Damage, a refused throw or a walk into a volume opens an
 * offer; a button then hands a callback to the ad handler, and the reward comes when a test runs
 * that callback. HeldAds stands in for the ad handler so that the time between showing and
 * finishing a video can be examined. The offers share the world's time scale, and several tests
 * check who may stop or restart it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/ads/Handler.h"
#include "game/ads/RewardTargets.h"
#include "game/city/CarEntryPrompt.h"
#include "game/city/DiamondsInc.h"
#include "game/city/GrenadeRewardOffer.h"
#include "game/city/PickupOfferPopup.h"
#include "game/city/PlayerDiePopUp.h"
#include "game/city/RewardOfferPanel.h"
#include "game/city/WeaponSelectionInventory.h"
#include "game/profile/Preferences.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"
#include "packages/shooter/GrenadeThrower.h"
#include "packages/shooter/HealthController.h"

namespace moxie::test {

// An ad handler whose rewarded videos wait for the test to say how they end.
class HeldAds : public game::Handler {
    HOST_COMPONENT(HeldAds, game::Handler)
public:
    // Nothing is paid here. The callback waits in held, and a test that drops it instead of
    // running it plays the viewer who closes the video early.
    void ShowRewardedVideo(RewardUserDelegate d) override { held.push_back(std::move(d)); }
    void ShowRewardedInterstitialAd(RewardUserDelegate d) override { held.push_back(std::move(d)); }
    // The last video shown is watched to the end.
    bool earn() {
        if (held.empty()) return false;
        // The callback is moved out and its entry removed before it runs, so a reward that asks
        // for another video can add to held without disturbing this one.
        RewardUserDelegate d = std::move(held.back());
        held.pop_back();
        return d();
    }
    std::vector<RewardUserDelegate> held;
};
HOST_REGISTER(HeldAds) {}

namespace {

// The director's reward panel (with its close button), the player with its health offer, pick-up pop-up,
// grenade offer and bat, the HUD inventory of eight guns, the pick-up volumes, two street diamonds and
// the currency bar.
constexpr const char* kPopupScene = R"({
  "name": "PopupTest",
  "assets": {"clips": {"coin": {"length": 0.3}}, "pictures": {"g0": {}, "g1": {}, "g2": {}, "g3": {}, "g7": {}}},
  "objects": [
    {"name": "Ads", "components": [{"type": "HeldAds"}]},
    {"name": "Sounds", "components": [{"type": "SoundHandlerScript", "otherSource": "./Fx", "coinSFX": "coin"}],
     "children": [{"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
    {"name": "Director", "components": [{"type": "GameManager", "rewardPannel": "/Panel",
      "watchRewardBtn": "/Panel/Watch", "RewardAndGrenade": "/Panel/Message", "_Player": "/Player",
      "grenadeCounter": "/Grenades"}]},
    {"name": "Panel", "shown": false, "components": [{"type": "RewardOfferPanel"}], "children": [
      {"name": "Message", "components": [{"type": "Text"}]},
      {"name": "Watch", "components": [{"type": "Button"}]},
      {"name": "Close", "components": [{"type": "Button", "onClick": [
        {"target": "/Panel", "component": "Object", "op": "SetShown", "args": [false]}]}]}]},
    {"name": "Camera", "components": [{"type": "ColorFilter", "enabled": false}]},
    {"name": "DieText", "shown": false},
    {"name": "PickUp", "shown": false},
    {"name": "Grenades", "components": [{"type": "Text"}, {"type": "GrenadeCounter", "label": "./"}]},
    {"name": "Bars", "components": [{"type": "CoinAndDiamondBars", "diamondText": "./Diamonds"}],
     "children": [{"name": "Diamonds", "components": [{"type": "Text"}]}]},
    {"name": "Inventory", "components": [{"type": "WeaponSelectionInventory", "gunIconImages": "./Icon",
      "icons": ["g0", "g1", "g2", "g3", null, null, null, "g7"],
      "selectedGuns": ["./S0", "./S1", "./S2", "./S3", "./S4", "./S5", "./S6", "./S7"],
      "InventoryGunImages": ["./I0", "./I1", "./I2", "./I3", "./I4", "./I5", "./I6", "./I7"]}],
     "children": [{"name": "Icon", "components": [{"type": "Image"}]},
       {"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"},
       {"name": "S4"}, {"name": "S5"}, {"name": "S6"}, {"name": "S7"},
       {"name": "I0"}, {"name": "I1"}, {"name": "I2"}, {"name": "I3"},
       {"name": "I4"}, {"name": "I5"}, {"name": "I6"}, {"name": "I7"}]},
    {"name": "Player", "tag": "Player", "position": [0, 0, 0], "components": [
      {"type": "CapsuleCollider", "center": [0, 1, 0]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "HealthController", "maxHealth": 200},
      {"type": "PlayerDiePopUp", "deathScreenEffect": "/Camera", "_DieText": "/DieText", "healthController": "./"},
      {"type": "PickupOfferPopup", "PopUp": "/PickUp", "Bat": "./Bat"}],
     "children": [{"name": "Bat", "shown": false},
       {"name": "Around", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 12}]},
       {"name": "Grenades", "components": [{"type": "GrenadeThrower", "maxAmount": 1, "counter": "/Grenades"},
         {"type": "GrenadeRewardOffer"}]}]},
    {"name": "SMG", "tag": "SMG", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "Gun", "tag": "Gun", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "Shirt", "tag": "Shirt", "position": [60, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "BatPick", "tag": "Bat", "position": [80, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
    {"name": "Prompt", "shown": false},
    {"name": "Entry", "position": [0, 0, -60], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "CarEntryPrompt", "EnterCar": "/Prompt"}]},
    {"name": "Traffic", "tag": "PlayerCar", "position": [0, 0, -90], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Diamond0", "position": [0, 0, 30], "children": [{"name": "Gem", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "DiamondsInc", "DiamondExplode": {"template": "Sparkle"}}]}]},
    {"name": "Diamond1", "position": [0.5, 0, 30], "children": [{"name": "Gem", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "DiamondsInc", "DiamondExplode": {"template": "Sparkle"}}]}]}
  ]
})";

// The fixture loads the scene and moves the player by setting positions, leaving the volumes to
// react during the frames that follow. The two pointers are borrowed from the scene and hold until
// their objects are removed.
class PopupTest : public GameFixture {
protected:
    void SetUp() override {
        // A frame is 10000 microseconds, or 0.01 s, so the delays below can be checked to within a
        // few hundredths of a second: 1.01 s is 101 frames.
        fx.world.set_frame_delta_us(10000);
        fx.add_template("Sparkle", R"({"name": "Sparkle"})");
        fx.load(kPopupScene);
        fx.frames(2);
        ads = get<HeldAds>("/Ads");
        health = get<pkg::shooter::HealthController>("/Player");
        ASSERT_NE(ads, nullptr);
        ASSERT_NE(health, nullptr);
    }
    float time_scale() const { return host::World::current().time_scale(); }
    bool press(std::string_view path) { return get<host::Button>(path)->press(); }
    // Looks at the collider's own switch, since a resting pick-up turns off its volume while its
    // object stays shown.
    bool box_on(std::string_view path) { return get<host::BoxCollider>(path)->enabled(); }
    void walk_to(std::string_view path) {
        // The player jumps straight to the target without touching anything between; the frames
        // after it give the volumes time to notice the overlap.
        find("/Player")->transform().set_position(find(path)->transform().position());
        fx.frames(3);
    }
    void walk_away() {
        // This point is 30 units from the car entry at z -60 and farther from the diamonds and
        // pick-ups, beyond even the player's wide volume of radius 12.
        find("/Player")->transform().set_position({0, 0, -30});
        fx.frames(3);
    }
    void throw_without_grenades() {
        auto* t = get<pkg::shooter::GrenadeThrower>("/Player/Grenades");
        // An empty stock makes the throw fail, and the failed throw is what opens the grenade
        // offer.
        t->set_amount(0);
        EXPECT_FALSE(t->throw_grenade());
    }

    HeldAds* ads = nullptr;
    pkg::shooter::HealthController* health = nullptr;
};

TEST_F(PopupTest, AHitLeavingExactly100StopsTheGameOnceAndTheVideoGivesHealth) {
    // Health starts at 200, so this leaves 101, one above the limit; the next hit of 1 lands on
    // exactly 100 and must open the offer.
    health->take_damage(99);
    EXPECT_FALSE(shown("/Panel"));
    EXPECT_EQ(time_scale(), 1.0f);
    health->take_damage(1);
    ASSERT_TRUE(shown("/Panel"));
    EXPECT_EQ(text("/Panel/Message"), "YOUR HEALTH IS DOWN WATCH REWARDED VIDEO TO INCREASE YOUR HEALTH.");
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(fx.logged("CallRewardedVideoForHealth"));
    // The game stands still: scaled time does not move.
    const double t0 = host::time::now();
    fx.frames(5);
    EXPECT_EQ(host::time::now(), t0);

    // Pressing the button restarts the game at once, before the video is finished; the panel and
    // the health wait for the reward.
    ASSERT_TRUE(press("/Panel/Watch"));
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_TRUE(shown("/Panel"));  // until the reward
    ASSERT_TRUE(ads->earn());
    EXPECT_FALSE(shown("/Panel"));
    // The reward adds 500 to the remaining 100 and is not cut at the maxHealth of 200.
    EXPECT_EQ(health->health(), 600);

    // Leaves 50, well under the limit, and yet the panel stays hidden: the offer has been used up
    // by the first time.
    health->take_damage(550);
    fx.frames(1);
    EXPECT_FALSE(shown("/Panel"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(PopupTest, AVideoClosedEarlyLeavesTheGameRunningWithoutHealth) {
    health->take_damage(150);
    ASSERT_TRUE(press("/Panel/Watch"));
    // Dropping the callback without running it is the video closed early. Health stays at 200 -
    // 150 = 50, and the clock already runs because of the button press.
    ads->held.clear();
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(health->health(), 50);
}

TEST_F(PopupTest, AnotherOfferTakingThePanelOverLetsTheStoppedGameRun) {
    health->take_damage(120);
    ASSERT_EQ(time_scale(), 0.0f);
    // The HUD still answers at time scale 0: the grenade button rewires the panel to the grenade video.
    throw_without_grenades();
    EXPECT_TRUE(fx.logged("ThrowObjectNull___CallRewardHere"));
    EXPECT_EQ(text("/Panel/Message"), "Watch the rewarded video to get more Grenades");
    // The health offer stopped the clock and its button is gone now, so the takeover itself has to
    // restart the game or nothing would.
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(get<game::RewardOfferPanel>("/Panel")->offer, "grenade");

    // The watch button now runs the grenade video alone.
    ASSERT_TRUE(press("/Panel/Watch"));
    // A single waiting video proves the health callback was replaced and not joined by the grenade
    // one; health staying at 80 after the reward confirms it.
    ASSERT_EQ(ads->held.size(), 1u);
    ASSERT_TRUE(ads->earn());
    EXPECT_FALSE(shown("/Panel"));
    EXPECT_EQ(get<pkg::shooter::GrenadeThrower>("/Player/Grenades")->amount, 3);
    EXPECT_EQ(health->health(), 80);
}

TEST_F(PopupTest, HidingOrClosingThePanelEndsItsPause) {
    health->take_damage(120);
    ASSERT_EQ(time_scale(), 0.0f);
    // The close button in the scene does nothing but hide the panel object, so the pause has to
    // end from the hiding itself.
    ASSERT_TRUE(press("/Panel/Close"));
    EXPECT_FALSE(shown("/Panel"));
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(PopupTest, APanelNobodyCanSeeNeverStopsTheGame) {
    // The panel moved under a hidden screen.
    find("/Panel")->set_parent(find("/DieText"));
    // The panel's own flag is on, but its hidden parent keeps it off the screen. Stopping the
    // clock here would freeze the game with no button in sight to restart it.
    health->take_damage(120);
    EXPECT_TRUE(find("/DieText/Panel")->shown_self());
    EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(PopupTest, APauseSomeoneElseChangedIsLeftAlone) {
    health->take_damage(120);
    host::World::current().set_time_scale(0.3f);  // slow motion taken over meanwhile
    // The panel stopped the clock at 0 and finds 0.3 when it hides, so the value is no longer its
    // own and must not be put back to 1.
    game::RewardOfferPanel::Hide();
    EXPECT_EQ(time_scale(), 0.3f);
}

TEST_F(PopupTest, AKillingHitOffersNothingAndShowsTheDeathScreen) {
    // The hit passes the limit of 100 on its way to death, but a dead player must get the death
    // screen and no offer or pause.
    health->take_damage(500);
    EXPECT_TRUE(health->is_dead());
    EXPECT_FALSE(shown("/Panel"));
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_TRUE(get<host::ColorFilter>("/Camera")->enabled());
    EXPECT_TRUE(shown("/DieText"));
}

TEST_F(PopupTest, TheOlderDispatchersHealthRewardGoesToThePlayer) {
    health->take_damage(150);
    // The target is a callable that has to be set by the loaded scene, so it is checked before it
    // is called. The result is 50 + 500 = 550.
    ASSERT_TRUE(game::RewardTargets::AddPlayerHealth);
    game::RewardTargets::AddPlayerHealth(500);
    EXPECT_EQ(health->health(), 550);
}

TEST_F(PopupTest, TheGrenadeCountShowsRedAtZeroAndBlackAfterTheReward) {
    throw_without_grenades();
    // The label reads amount over maxAmount. The reward of three is not limited by the maximum of
    // one, hence 3/1 later.
    EXPECT_EQ(text("/Grenades"), "0/1");
    EXPECT_EQ(get<host::Text>("/Grenades")->color, host::Color::red());
    ASSERT_TRUE(press("/Panel/Watch"));
    ASSERT_TRUE(ads->earn());
    EXPECT_EQ(text("/Grenades"), "3/1");
    EXPECT_EQ(get<host::Text>("/Grenades")->color, host::Color::black());
}

// Each pick-up: its tag, its GunValue, the gun the inventory shows after yes and whether its volume
// stays on for the first second.
struct PickupCase {
    const char* volume;
    int gunValue;
    const char* shownGun;
    bool onForASecond;
};

// Joins the pop-up scene with a table of cases, so each pick-up gets a freshly loaded scene.
class PickupYes : public PopupTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupYes, OffersThePickupAndYesSelectsItsGun) {
    const PickupCase& c = GetParam();
    const std::string volume = std::string("/") + c.volume;
    walk_to(volume);
    auto* popup = get<game::PickupOfferPopup>("/Player");
    ASSERT_TRUE(shown("/PickUp"));
    EXPECT_EQ(popup->GunValue, c.gunValue);
    EXPECT_EQ(popup->GunCollider.get(), find(volume));
    // Read just after the offer opens: three of the volumes are already off, while the bat's stays
    // on until about a second has passed.
    EXPECT_EQ(box_on(volume), c.onForASecond);
    fx.seconds(1.01);
    EXPECT_FALSE(box_on(volume));

    ASSERT_TRUE(get<game::WeaponSelectionInventory>("/Inventory"));
    popup->YesBtn();
    EXPECT_FALSE(shown("/PickUp"));
    EXPECT_TRUE(fx.logged("PopUpShow"));
    EXPECT_TRUE(shown(std::string("/Inventory/") + c.shownGun));
    EXPECT_FALSE(shown("/Inventory/I0"));
    EXPECT_EQ(shown("/Player/Bat"), c.gunValue == game::PickupOfferPopup::bat);
    // Accepted: the volume stays off.
    fx.seconds(3);
    // Three seconds is longer than the two after which a refused pick-up returns, so a volume
    // switched back on by mistake would show here.
    EXPECT_FALSE(box_on(volume));
}

// The gun is not simply GunValue + 1: values 0, 1 and 2 show I1, I2 and I3, but the bat's 3 shows
// I7.
INSTANTIATE_TEST_SUITE_P(Pickups, PickupYes,
                         ::testing::Values(PickupCase{"SMG", 0, "I1", false},
                                           PickupCase{"Gun", 1, "I2", false},
                                           PickupCase{"Shirt", 2, "I3", false},
                                           PickupCase{"BatPick", 3, "I7", true}));

TEST_F(PopupTest, NoHidesThePopUpAndOffersThePickupAgainTwoSecondsLater) {
    walk_to("/Gun");
    ASSERT_TRUE(shown("/PickUp"));
    get<game::PickupOfferPopup>("/Player")->NoBtn();
    EXPECT_FALSE(shown("/PickUp"));
    // Refusing rests the volume for two seconds: it is still off at 1.9 s, and by 2.1 s it has
    // come back, met the player and gone off again with a new offer.
    fx.seconds(1.9);
    EXPECT_FALSE(box_on("/Gun"));
    EXPECT_FALSE(shown("/PickUp"));
    // Still standing in it: the volume switched back on is a new entry, and the offer comes again.
    fx.seconds(0.2);
    EXPECT_TRUE(shown("/PickUp"));
    EXPECT_FALSE(box_on("/Gun"));
}

TEST_F(PopupTest, OnlyTheBodyWalkingInOpensTheOffer) {
    // The player's wide volume reaches the SMG from 10 m: no offer until the body is there.
    find("/Player")->transform().set_position({10, 0, 0});
    // The SMG's box spans x from 19 to 21 and the wide volume reaches x 22, so they do overlap;
    // the player's capsule at 10 is nowhere near.
    fx.frames(3);
    EXPECT_FALSE(shown("/PickUp"));
    EXPECT_TRUE(box_on("/SMG"));
    walk_to("/SMG");
    EXPECT_TRUE(shown("/PickUp"));
}

TEST_F(PopupTest, ThePickupDelaysWaitWhileTheGameIsStopped) {
    walk_to("/BatPick");
    host::World::current().set_time_scale(0.0f);
    // Three seconds of frames pass at scale 0 without using up the one-second delay, which has to
    // count scaled time.
    fx.seconds(3);
    EXPECT_TRUE(box_on("/BatPick"));
    host::World::current().set_time_scale(1.0f);
    fx.seconds(1.01);
    EXPECT_FALSE(box_on("/BatPick"));
}

TEST_F(PopupTest, TheRewardedYesTakesThePickupOnlyWhenTheVideoIsWatched) {
    walk_to("/SMG");
    auto* popup = get<game::PickupOfferPopup>("/Player");
    popup->YesBtnRewarded();
    // Asking for the video decides nothing yet; the pop-up closes and the gun is taken when the
    // callback runs.
    EXPECT_TRUE(shown("/PickUp"));
    ASSERT_TRUE(ads->earn());
    EXPECT_FALSE(shown("/PickUp"));
    EXPECT_TRUE(shown("/Inventory/I1"));
}

TEST_F(PopupTest, AGunValueOffTheTableIsRefusedAndThePopUpCloses) {
    walk_to("/SMG");
    auto* popup = get<game::PickupOfferPopup>("/Player");
    // The known pick-ups are 0 to 3. An unknown one must still close the pop-up, or the player
    // would be left with it on screen.
    popup->GunValue = 9;
    popup->YesBtn();
    EXPECT_FALSE(shown("/PickUp"));
    EXPECT_TRUE(fx.logged("[game] PickupOfferPopup: no pick-up 9"));
}

TEST_F(PopupTest, TheCarPromptOpensForThePlayerAndItsVideoRestsTheVolume) {
    // A car is put into the volume first: it has a collider and a body, but it is not the player,
    // so the prompt stays closed.
    find("/Traffic")->transform().set_position({0, 0, -60});
    fx.frames(3);
    EXPECT_FALSE(shown("/Prompt"));
    walk_to("/Entry");
    ASSERT_TRUE(shown("/Prompt"));
    auto* prompt = get<game::CarEntryPrompt>("/Entry");
    prompt->OkBtnReward();
    EXPECT_TRUE(shown("/Prompt"));  // until the video is watched
    ASSERT_TRUE(ads->earn());
    EXPECT_FALSE(shown("/Prompt"));
    EXPECT_FALSE(box_on("/Entry"));
    EXPECT_TRUE(fx.logged("CarEntryPrompt: volume off"));
    // The volume rests for 1.5 s after the reward, seen as off at 1.45 s and on at 1.55 s.
    fx.seconds(1.45);
    EXPECT_FALSE(box_on("/Entry"));
    fx.seconds(0.1);
    EXPECT_TRUE(box_on("/Entry"));
    EXPECT_TRUE(fx.logged("CarEntryPrompt: volume on"));
    // The player still stands in it: the prompt opens again.
    fx.frames(3);
    EXPECT_TRUE(shown("/Prompt"));
}

TEST_F(PopupTest, WithoutAnAdHandlerTheVideoButtonsDoNothing) {
    // From here on the fixture's ads pointer refers to a removed object and must not be used in
    // this test.
    fx.world.remove(find("/Ads"));
    fx.frames(1);
    walk_to("/Entry");
    get<game::CarEntryPrompt>("/Entry")->OkBtnReward();
    EXPECT_TRUE(shown("/Prompt"));
    EXPECT_TRUE(box_on("/Entry"));
    health->take_damage(150);
    ASSERT_TRUE(press("/Panel/Watch"));
    // Even with no video to show, the press ends the pause, so the player is not stuck; the panel
    // stays open and no health is given.
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_TRUE(shown("/Panel"));
    EXPECT_EQ(health->health(), 50);
}

TEST_F(PopupTest, TwoDiamondsTouchedInOneFrameEachAddTwo) {
    // The two gems are half a unit apart with boxes two units wide, so standing at the first one
    // touches both. At two diamonds each the balance is 4.
    walk_to("/Diamond0");
    EXPECT_EQ(prefs().get_int("_diamond"), 4);
    EXPECT_EQ(text("/Bars/Diamonds"), "4");
    EXPECT_FALSE(shown("/Diamond0/Gem"));
    EXPECT_FALSE(shown("/Diamond1/Gem"));
    EXPECT_EQ(host::audio().play_count("coin"), 2u);
    int sparkles = 0;
    fx.world.for_each_shown_object([&](host::Object& o) { sparkles += o.name() == "Sparkle" ? 1 : 0; });
    EXPECT_EQ(sparkles, 2);
    // A taken gem is hidden first and removed a little later, while its parent object stays in the
    // scene.
    fx.seconds(0.6);
    EXPECT_EQ(find("/Diamond0/Gem"), nullptr);
    EXPECT_NE(find("/Diamond0"), nullptr);
    // Gone for good: walking back adds nothing.
    walk_away();
    walk_to("/Diamond0");
    EXPECT_EQ(prefs().get_int("_diamond"), 4);
}

TEST_F(PopupTest, DiamondsSaturate) {
    // The record was loaded at the scene's start: the balance goes through it.
    game::Preferences::Instance().Diamond(std::numeric_limits<int>::max() - 1);
    // The balance is one below the largest int and each of the two gems adds 2, so either sum
    // would overflow; it must stop at the maximum.
    walk_to("/Diamond0");
    EXPECT_EQ(prefs().get_int("_diamond"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace moxie::test
