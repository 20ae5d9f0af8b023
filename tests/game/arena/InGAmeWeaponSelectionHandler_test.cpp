/*
 * Checks the weapon shop opened during a match, the weapon inventory and the sliding panel beside
 * it. Showing the shop object slows time almost to a stop and marks the game paused; hiding it
 * undoes both. Purchases go through the stored coins and ownership flags, which the shop's locks
 * and the inventory's buttons then reflect. Closing the shop also sets a one-time flag that the
 * sliding panel uses up on its next opening.
 */
#include "game/arena/InGAmeWeaponSelectionHandler.h"

#include <gtest/gtest.h>

#include "LoadoutArenaFixture.h"
#include "game/arena/InGameINventoryHandler.h"
#include "game/arena/InGameInventoryHandlerScript.h"

namespace {

using game::InGAmeWeaponSelectionHandler;
using moxie::test::LoadoutArenaTest;

constexpr const char* kShop = "/Canvas/Shop";

class WeaponShopTest : public LoadoutArenaTest {
protected:
    InGAmeWeaponSelectionHandler& shop() { return *get<InGAmeWeaponSelectionHandler>(kShop); }
    // Showing the object is what opens the shop. The extra frame lets its per-frame work run
    // before a test reads the screen.
    void open() {
        find(kShop)->set_shown(true);
        fx.frames(1);
    }
    std::string at(const std::string& part) const { return std::string(kShop) + part; }
};

TEST_F(WeaponShopTest, OpeningNearlyStopsTheMatchAndClosingRestoresIt) {
    open();
    // The scale is tiny but not zero, so anything that waits on match time practically stands
    // still while the shop is open.
    EXPECT_FLOAT_EQ(host::time::scale(), 0.0001f);
    EXPECT_TRUE(ui()->isGamePause);
    EXPECT_EQ(text(at("/Coins")), "1000");
    EXPECT_EQ(text(at("/ListName")), "Pistols");
    EXPECT_TRUE(shown(at("/Pages/Pistols")));
    // Owned weapons: their buttons work and their locks are off; the others keep the scene's state.
    EXPECT_FALSE(find(at("/Pages/Rifles/W1/Lock"))->shown_self());
    EXPECT_TRUE(find(at("/Pages/Rifles/W6/Lock"))->shown_self());

    find(kShop)->set_shown(false);
    EXPECT_EQ(host::time::scale(), 1.0f);
    EXPECT_FALSE(ui()->isGamePause);
    EXPECT_FALSE(find(at("/Pages/Pistols"))->shown_self());
    EXPECT_TRUE(get<game::InGameINventoryHandler>("/Canvas/PlayerUI/Slide")->isOnce);
}

// One button both buys and equips, depending on whether the weapon is owned. The first press takes
// the coins and leaves the equipped weapon at 17 and the shop open; the second is free, equips
// slot 3 and closes the shop.
TEST_F(WeaponShopTest, AFirstPressBuysWithoutEquippingAndASecondEquipsAndCloses) {
    // Having exactly the price is the edge case: the purchase must go through and leave 0, not be
    // refused.
    prefs().set_int("haveCoins", 2000);  // exactly the shotgun's price
    open();
    shop().EquipShotgunWeapon(0);
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);
    EXPECT_EQ(prefs().get_int("isShotgun"), 1);
    EXPECT_FALSE(find(at("/Pages/Shotguns/W3/Lock"))->shown_self());
    EXPECT_EQ(prefs().get_int("EquipWeapon"), 17);
    EXPECT_TRUE(shown(kShop));
    // The count-down runs in real time though the match crawls.
    fx.frames(3);
    // The stored balance is already 0, while the label is still on its way down from 2000. On
    // match time at a scale of 0.0001 it would hardly have moved in three frames.
    EXPECT_EQ(text(at("/Coins")), "1800");

    shop().EquipShotgunWeapon(0);
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);
    EXPECT_EQ(prefs().get_int("EquipWeapon"), 3);
    EXPECT_TRUE(find(at("/Pages/Shotguns/W3/Equipped"))->shown_self());
    EXPECT_FALSE(find(kShop)->shown_self());
    EXPECT_EQ(host::time::scale(), 1.0f);
    // The inventory offers it now.
    EXPECT_TRUE(interactable("/Canvas/PlayerUI/Inventory/W3"));
}

// The balance of 1000 does not cover this weapon, so neither the coins nor the ownership flag may
// change, and the shop stays open behind the message.
TEST_F(WeaponShopTest, ShortOfCoinsOpensTheNotEnoughScreenAndChangesNothingElse) {
    open();
    shop().EquipRPGWeapon(0);
    EXPECT_TRUE(fx.logged("You Don't Have Enough Cash!"));
    EXPECT_TRUE(shown(at("/NotEnoughCash")));
    EXPECT_FALSE(shown(at("/BtnExit")));
    EXPECT_FALSE(shown(at("/BtnAdOn")));
    EXPECT_EQ(prefs().get_int("haveCoins"), 1000);
    EXPECT_EQ(prefs().get_int("isRPG"), 0);
    EXPECT_TRUE(shown(kShop));
}

// The pages are numbered 0 to 5. Back from 0 goes to 5 and next from 5 returns to 0, but a direct
// request for 6 is ignored instead of wrapping.
TEST_F(WeaponShopTest, PagingWrapsBothWays) {
    open();
    shop().BtnOnBackClick();
    EXPECT_EQ(shop().currentListID, 5);
    EXPECT_EQ(text(at("/ListName")), "RPGs");
    EXPECT_FALSE(get<host::Animator>(at("/Pages/Pistols"))->get_bool("isOn"));
    EXPECT_TRUE(get<host::Animator>(at("/Pages/RPGs"))->get_bool("isOn"));
    shop().BtnOnNextClick();
    EXPECT_EQ(shop().currentListID, 0);
    shop().TriggerScreen(6);
    EXPECT_EQ(shop().currentListID, 0);
}

TEST_F(WeaponShopTest, IndicesOutsideATypesListAreRefusedWithoutCharge) {
    // The large balance rules out a refusal for lack of coins, so only the index check can stop
    // these calls.
    prefs().set_int("haveCoins", 100000);
    open();
    shop().EquipSniperWeapon(1);
    shop().EquipShotgunWeapon(-1);
    EXPECT_EQ(prefs().get_int("haveCoins"), 100000);
    EXPECT_TRUE(fx.logged("[game] InGAmeWeaponSelectionHandler: no sniper 1"));
    EXPECT_TRUE(fx.logged("[game] InGAmeWeaponSelectionHandler: no shotgun -1"));
    EXPECT_TRUE(shown(kShop));
}

TEST_F(WeaponShopTest, TheInventoryEquipsSlotsAndTakesMinusOneForTheLastSlot) {
    auto* inv = get<game::InGameInventoryHandlerScript>("/Canvas/PlayerUI/Inventory");
    inv->OnWeaponClick(1);
    EXPECT_EQ(slots().current, 1);
    EXPECT_TRUE(fx.logged("weapon is UnLocked"));
    // -1 stands for the last slot, here 9. Any other negative value is refused, so -2 leaves slot
    // 9 in use.
    inv->OnWeaponClick(-1);
    EXPECT_EQ(slots().current, 9);
    EXPECT_TRUE(shown("/Player/Weapons/W9"));
    inv->OnWeaponClick(-2);
    EXPECT_EQ(slots().current, 9);
    EXPECT_TRUE(fx.logged("[game] InGameInventoryHandlerScript: no weapon slot -2"));
}

// Opening the panel normally disables its hide button, and closing it enables the button again.
// After a visit to the shop the next opening skips the lock and clears isOnce, so the opening
// after that locks as usual.
TEST_F(WeaponShopTest, TheSlidingPanelLocksItsButtonsExceptOnTheFirstOpeningAfterTheShop) {
    auto* slide = get<game::InGameINventoryHandler>("/Canvas/PlayerUI/Slide");
    slide->EnableScreen();
    EXPECT_FALSE(interactable("/Canvas/PlayerUI/Slide/BtnHide"));
    slide->DisableScreen();
    EXPECT_TRUE(interactable("/Canvas/PlayerUI/Slide/BtnHide"));
    open();
    find(kShop)->set_shown(false);
    slide->EnableScreen();
    EXPECT_TRUE(interactable("/Canvas/PlayerUI/Slide/BtnHide"));
    EXPECT_FALSE(slide->isOnce);
    slide->DisableScreen();
    slide->EnableScreen();
    EXPECT_FALSE(interactable("/Canvas/PlayerUI/Slide/BtnHide"));
}

}  // namespace
