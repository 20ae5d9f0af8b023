/*
 * Exercises the two places that sell weapons: the store tab, which also puts the weapon in the
 * menu character's hands, and the showroom, which pages through models on stage. Both charge
 * haveCoins and record ownership under the same keys, such as isSMG for weapon 2. Coins are set
 * before the loadout opens, then a tab is chosen, and only then are the handlers called. Both
 * handlers work with ids 0 to 9 here, and a step or pick beyond them leaves the selection alone.
 */
#include "game/menus/TPSMMWeaponHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutFixture.h"
#include "game/menus/WeaponSelectionHandler.h"
#include "packages/shooter/EquipSlots.h"

namespace {

using game::TPSMMWeaponHandlerScript;
using game::WeaponSelectionHandler;
using moxie::test::LoadoutTest;

constexpr const char* kStore = "/Canvas/Loadout/Weapons";
constexpr const char* kShowroom = "/Canvas/Loadout/Showroom";

class WeaponStoreTest : public LoadoutTest {
protected:
    TPSMMWeaponHandlerScript& store() { return *get<TPSMMWeaponHandlerScript>(kStore); }
    WeaponSelectionHandler& showroom() { return *get<WeaponSelectionHandler>(kShowroom); }
    // The default covers the weapon tab; passing kShowroom builds the same kind of path under the
    // other panel.
    std::string at(const char* part, const char* store = kStore) const { return std::string(store) + part; }
};

TEST_F(WeaponStoreTest, OpensOnTheOwnedRifleInTheMenuCharactersHands) {
    open_loadout();
    tab("Weapons");
    EXPECT_EQ(store().selectedWeaponID, 1);
    EXPECT_EQ(get<pkg::shooter::EquipSlots>("/Stage/Player")->current, 1);
    EXPECT_TRUE(shown(at("/Owned")));
    EXPECT_FALSE(shown(at("/Buy")));
    EXPECT_TRUE(shown(at("/List/W1/Highlight")));
    EXPECT_EQ(text("/Canvas/Loadout/Title"), "WEAPONS");
    // The fills are compared exactly, so after these 60 frames each bar has to sit on its target
    // value and not merely near it.
    fx.frames(60);
    EXPECT_EQ(fill(at("/Bars/Damage")), 0.3f);
    EXPECT_EQ(fill(at("/Bars/Grip")), 0.85f);
    EXPECT_EQ(fill(at("/Bars/FireRate")), 0.8f);
}

TEST_F(WeaponStoreTest, EachWeaponTurnsTheLookCameraToItsPose) {
    open_loadout();
    tab("Weapons");
    struct Pose {
        int weapon, value;
    };
    // The mapping is not one to one: weapons 1 and 3 share value 2, and 4, 5 and 9 share value 3,
    // so a pose value does not identify a weapon.
    for (Pose p : {Pose{0, 1}, Pose{1, 2}, Pose{2, 6}, Pose{3, 2}, Pose{4, 3}, Pose{5, 3}, Pose{9, 3}}) {
        store().OnEquipedWeaponByID(p.weapon);
        EXPECT_EQ(anim_int("/Stage/LookCam", "weaponEquipAnimID"), p.value) << "weapon " << p.weapon;
    }
    // The count spans the opening of the tab and the seven picks above.
    EXPECT_EQ(fx.log_count("IN_1"), 1u);
}

TEST_F(WeaponStoreTest, BuyingUnlocksForGoodAndChargesOnce) {
    // The balance equals the price of weapon 2, so this also checks that an exact amount is
    // enough: 400 - 400 leaves 0.
    prefs().set_int("haveCoins", 400);
    open_loadout();
    tab("Weapons");
    store().OnEquipedWeaponByID(2);
    EXPECT_TRUE(shown(at("/Buy")));
    EXPECT_EQ(text(at("/Buy/Price")), "400");
    store().btnOnInGameBuy();
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);
    EXPECT_EQ(prefs().get_int("isSMG"), 1);
    EXPECT_TRUE(shown(at("/Owned")));
    store().btnOnInGameBuy();
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);

    store().OnEquipedWeaponByID(3);
    store().btnOnInGameBuy();
    EXPECT_TRUE(shown(at("/NotEnoughCash")));
    EXPECT_EQ(prefs().get_int("isShotgun"), 0);
    // The notice takes itself down; no call hides it, only time passing.
    fx.seconds(2.6);
    EXPECT_FALSE(shown(at("/NotEnoughCash")));

    // Both ids lie just outside the range, and the refused picks must leave weapon 3 selected.
    for (int id : {10, -1}) store().OnEquipedWeaponByID(id);
    EXPECT_EQ(store().selectedWeaponID, 3);
}

TEST_F(WeaponStoreTest, ClosingPutsTheRifleBackInHand) {
    open_loadout();
    tab("Weapons");
    store().OnEquipedWeaponByID(4);
    close_loadout();
    EXPECT_EQ(get<pkg::shooter::EquipSlots>("/Stage/Player")->current, 1);
    EXPECT_EQ(anim_int("/Stage/CameraRig", "weaponEquipAnimID"), 0);
}

TEST_F(WeaponStoreTest, TheShowroomPagesBetweenItsEnds) {
    open_loadout();
    tab("Showroom");
    EXPECT_EQ(showroom().selectedWeaponID, 0);
    EXPECT_TRUE(shown("/Stage/Showroom/M0"));
    EXPECT_FALSE(get<host::Button>(at("/BtnBack", kShowroom))->interactable);
    // Nine steps lead from id 0 to id 9, the last model, where the next button goes dead and the
    // back button is live.
    for (int i = 1; i <= 9; ++i) showroom().OnBtnNextClick();
    EXPECT_EQ(showroom().selectedWeaponID, 9);
    EXPECT_FALSE(get<host::Button>(at("/BtnNext", kShowroom))->interactable);
    EXPECT_TRUE(get<host::Button>(at("/BtnBack", kShowroom))->interactable);
    EXPECT_TRUE(shown("/Stage/Showroom/M9"));
    EXPECT_FALSE(shown("/Stage/Showroom/M8"));
    EXPECT_EQ(text(at("/Name", kShowroom)), "Storm Minigun");
    showroom().OnBtnNextClick();  // past the end: nothing
    EXPECT_EQ(showroom().selectedWeaponID, 9);
    for (int i = 1; i <= 9; ++i) showroom().OnBtnBackClick();
    EXPECT_EQ(showroom().selectedWeaponID, 0);
    EXPECT_FALSE(get<host::Button>(at("/BtnBack", kShowroom))->interactable);
    EXPECT_TRUE(get<host::Button>(at("/BtnNext", kShowroom))->interactable);
    showroom().OnBtnBackClick();
    EXPECT_EQ(showroom().selectedWeaponID, 0);
}

TEST_F(WeaponStoreTest, TheShowroomChargesTheTablesPriceWhateverItsLabelSays) {
    prefs().set_int("haveCoins", 500);
    open_loadout();
    tab("Showroom");
    showroom().OnBtnNextClick();
    showroom().OnBtnNextClick();
    ASSERT_EQ(showroom().selectedWeaponID, 2);
    EXPECT_TRUE(shown(at("/BtnBuy", kShowroom)));
    // Tampers with the label to prove the price does not come from it: 500 - 400 leaves 100,
    // whereas charging the label would leave 499.
    get<host::Text>(at("/Price", kShowroom))->text = "1";
    showroom().BtnOnBuyClick();
    EXPECT_EQ(prefs().get_int("haveCoins"), 100);
    EXPECT_EQ(prefs().get_int("isSMG"), 1);
    EXPECT_TRUE(shown(at("/Unlocked", kShowroom)));
    EXPECT_TRUE(fx.logged("is Unlocked "));

    // Moves on to weapon 3, which the remaining 100 coins cannot pay for; the refusal must leave
    // the balance as it is.
    showroom().OnBtnNextClick();
    showroom().BtnOnBuyClick();
    EXPECT_EQ(text(at("/NotEnoughCash", kShowroom)), "You Don't Have Enough Coins To Buy Brute Shotgun !");
    EXPECT_TRUE(shown(at("/NotEnoughCash", kShowroom)));
    EXPECT_EQ(prefs().get_int("haveCoins"), 100);
    // Changing the model also clears the notice left by the failed purchase.
    showroom().EnableWeaponByID(0);
    EXPECT_FALSE(shown(at("/NotEnoughCash", kShowroom)));
    EXPECT_FALSE(shown(at("/BtnBuy", kShowroom)));
}

TEST_F(WeaponStoreTest, TheShowroomsTestFireWaitsForTheShotToEnd) {
    open_loadout();
    tab("Showroom");
    auto* anim = get<host::LegacyAnimation>("/Stage/Showroom/M0");
    showroom().WeaponFireTesterClick();
    EXPECT_TRUE(anim->is_playing());
    // A click during the shot is dropped, not queued: the count stays at 1, and only a click made
    // after 0.7 s starts a second play.
    showroom().WeaponFireTesterClick();
    EXPECT_EQ(anim->play_count(), 1);
    fx.seconds(0.7);
    showroom().WeaponFireTesterClick();
    EXPECT_EQ(anim->play_count(), 2);
}

}  // namespace
