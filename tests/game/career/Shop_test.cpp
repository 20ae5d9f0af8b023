/*
 * Covers the outfit, gun and menu shops of the career menu. A test sets cash and diamonds through
 * the shared preferences, picks and buys, and then compares the balances, the stored keys and what
 * the panels show. Outfit pieces and guns each keep a single unlock number, the highest index
 * bought, and a new run opens everything up to it; the chosen item is stored under a separate key.
 * Bad indices, extreme stored values and negative scene data are tried as well, and must change
 * nothing or be brought into range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CareerFixture.h"
#include "game/career/GunsSelection.h"
#include "game/career/MainMenuShop.h"
#include "game/career/PlayerCustomization.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/animation.h"

namespace moxie::test {
namespace {

using game::Preferences;
using Piece = game::PlayerCustomization::Piece;
namespace key = game::key;

class OutfitShop : public CareerFixture {
protected:
    void start() {
        open();
        outfit = get<game::PlayerCustomization>("/Canvas/Outfit");
        ASSERT_NE(outfit, nullptr);
    }
    // The outfit panel starts when it first shows.
    void show_outfit() {
        fx->find("/Canvas/Outfit")->set_shown(true);
        fx->frames(1);
    }
    // Sets both balances outright and does not add to them, so a test can move from too little to
    // enough without counting what was left.
    void money(int cash, int diamonds) {
        Preferences::Instance().Score(cash);
        Preferences::Instance().Diamond(diamonds);
    }
    // The tests use material slots 0 for the shirt, 2 for the pants, 3 for the shoes and 5 for the
    // T-shirt. An empty slot gives an empty name, so a missing material shows up as a failed
    // comparison.
    std::string worn(int slot) const {
        const host::Material* m = get<host::Renderer>("/Character")->material(slot);
        return m ? m->name : "";
    }
    game::PlayerCustomization* outfit = nullptr;
};

TEST_F(OutfitShop, AFreshProfileOwnsOnlyTheFirstItemOfEachPiece) {
    start();
    show_outfit();
    for (Piece p : {Piece::shirt, Piece::Tshirt, Piece::pant, Piece::shoes}) {
        EXPECT_FALSE(outfit->locked(p, 0));
        // Each piece has four items. An unlock number of 0 covers index 0 alone, which leaves 1 to
        // 3 locked.
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(outfit->locked(p, i)) << static_cast<int>(p) << " " << i;
    }
    EXPECT_EQ(worn(0), "outfit_shirt_0");
    EXPECT_EQ(worn(5), "outfit_tshirt_0");
}

TEST_F(OutfitShop, ABuyCostsBothCurrenciesAndIsWornAndKept) {
    start();
    show_outfit();
    outfit->SelectPanel(0);
    outfit->Shirt(2);  // 1500 cash and 5 diamonds
    // Picking a locked shirt already puts it on the character as a preview; the buy button appears
    // with it.
    EXPECT_EQ(worn(0), "outfit_shirt_2");
    EXPECT_TRUE(shown("/Canvas/Outfit/BtnBuy"));
    EXPECT_EQ(text("/Canvas/Outfit/Price"), "1500");
    EXPECT_EQ(text("/Canvas/Outfit/Price/Diamonds"), "5");

    money(2000, 4);  // cash enough, diamonds not
    // Both currencies must be checked before either is charged: 2000 cash covers 1500, but 4
    // diamonds do not cover 5, so the cash has to stay at 2000.
    outfit->BuyProps();
    EXPECT_TRUE(shown("/Canvas/Outfit/NotEnough"));
    EXPECT_EQ(Preferences::Instance().Score(), 2000);
    EXPECT_TRUE(outfit->locked(Piece::shirt, 2));
    EXPECT_EQ(pref(key::shirtUnLock), 0);

    money(2000, 7);
    outfit->BuyProps();
    // 2000 less 1500 leaves 500 cash, and 7 less 5 leaves 2 diamonds.
    EXPECT_EQ(Preferences::Instance().Score(), 500);
    EXPECT_EQ(Preferences::Instance().Diamond(), 2);
    EXPECT_FALSE(outfit->locked(Piece::shirt, 2));
    EXPECT_EQ(pref(key::record::shirtID), 2);
    EXPECT_EQ(pref(key::shirtUnLock), 2);
    // The header takes up the new balance on the next frame, not within the purchase.
    fx->frames(1);
    EXPECT_EQ(text("/Canvas/Header/Cash"), "500");
    // The price text keeps its last value after the purchase; only its object is hidden.
    EXPECT_EQ(text("/Canvas/Outfit/Price"), "1500");
    EXPECT_FALSE(shown("/Canvas/Outfit/Price"));
    EXPECT_TRUE(shown("/Canvas/Outfit/BtnNext"));

    // Leaving the panel stores the chosen items: the bought shirt stays the choice.
    outfit->SelectedOutFit();
    EXPECT_EQ(pref(key::record::shirtID), 2);
    EXPECT_EQ(worn(0), "outfit_shirt_2");

    // Buying an owned item only shows the insufficient panel.
    fx->find("/Canvas/Outfit/NotEnough")->set_shown(false);
    outfit->Shirt(2);
    outfit->BuyProps();
    EXPECT_TRUE(shown("/Canvas/Outfit/NotEnough"));
    EXPECT_EQ(Preferences::Instance().Score(), 500);
}

TEST_F(OutfitShop, UnlockKeysOnlyRiseAndSurviveARestart) {
    start();
    show_outfit();
    money(10000, 100);
    // Buying item 3 raises the unlock number to 3. The purchase of item 1 that follows makes 1 the
    // choice but must not pull the number back down.
    outfit->Pant(3);
    outfit->BuyProps();
    outfit->Pant(1);  // still locked this run: the key covers it from the next start
    outfit->BuyProps();
    EXPECT_EQ(pref(key::pantUnlock), 3);
    outfit->Shoes(1);
    outfit->BuyProps();
    // Item 0 is owned from the start, so it can be chosen without buying. Leaving the panel then
    // stores 0 as the choice, while the unlock number for shoes stays at 1.
    outfit->Shoes(0);
    outfit->SelectedOutFit();
    EXPECT_EQ(pref(key::record::PantID), 1);
    EXPECT_EQ(pref(key::record::shoesID), 0);

    restart();
    // The old pointer belonged to the run that has ended.
    outfit = get<game::PlayerCustomization>("/Canvas/Outfit");
    show_outfit();
    // Locks are rebuilt from the stored number: 3 opens pants 0 to 3, including item 2, which was
    // not bought. Shoes stop at 1, and shirts, untouched here, at 0.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(outfit->locked(Piece::pant, i)) << i;
    EXPECT_FALSE(outfit->locked(Piece::shoes, 1));
    EXPECT_TRUE(outfit->locked(Piece::shoes, 2));
    EXPECT_TRUE(outfit->locked(Piece::shirt, 1));
    // The menu character comes back dressed in the stored choice.
    EXPECT_EQ(outfit->chosen(Piece::pant), 1);
    EXPECT_EQ(worn(2), "outfit_pant_1");
    EXPECT_EQ(worn(3), "outfit_shoes_0");
}

TEST_F(OutfitShop, IndicesOutsideTheListsAreRefused) {
    store->set_int(key::record::shirtID, 99);  // a stored choice past the list is not worn
    // Far past the list and the largest int there is: only the existing items may be opened, and
    // adding one to the value would overflow.
    store->set_int(key::shirtUnLock, std::numeric_limits<int>::max());
    start();
    show_outfit();
    EXPECT_EQ(outfit->chosen(Piece::shirt), 0);
    // One below the first index, one past the last of four, and one far away. None may change the
    // item shown.
    for (int i : {-1, 4, 1000}) {
        outfit->Shirt(i);
        outfit->SelectPanel(i);
    }
    EXPECT_EQ(outfit->shown(Piece::shirt), 0);
    EXPECT_TRUE(logged_part("PlayerCustomization: no outfit item 1000"));
    EXPECT_TRUE(logged_part("PlayerCustomization: no category panel -1"));
    // The huge unlock number still counts as owning the last item.
    outfit->Shirt(3);
    EXPECT_FALSE(outfit->locked(Piece::shirt, 3));
}

class GunShop : public CareerFixture {
protected:
    void start() {
        open();
        // The panel has to be shown and run for a frame first, so that the locks are set from the
        // profile before a test reads them.
        fx->find("/Canvas/Guns")->set_shown(true);
        fx->frames(1);
        guns = get<game::GunsSelection>("/Canvas/Guns");
        ASSERT_NE(guns, nullptr);
    }
    // at() throws on an index outside the list, so a short list ends the test with an error and
    // not with a read past the end.
    bool locked(int i) const { return guns->GunsLockChecks.at(static_cast<std::size_t>(i)).islock; }
    game::GunsSelection* guns = nullptr;
};

TEST_F(GunShop, PagingWrapsAndShowsOneModel) {
    start();
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(locked(i)) << i;
    EXPECT_FALSE(locked(0));
    // Stepping back from gun 0 wraps to 4, the last of five, and stepping on from there wraps to
    // 0. A locked gun offers the buy button and an owned one the play button.
    guns->PrevGun();
    EXPECT_EQ(guns->shownGun(), 4);
    EXPECT_TRUE(shown("/Showroom/Guns/Sniper"));
    EXPECT_FALSE(shown("/Showroom/Guns/Pistol"));
    EXPECT_TRUE(shown("/Canvas/Guns/BtnBuy"));
    EXPECT_FALSE(shown("/Canvas/Guns/BtnPlay"));
    guns->NextGun();
    EXPECT_EQ(guns->shownGun(), 0);
    EXPECT_TRUE(shown("/Canvas/Guns/BtnPlay"));
    // The bars move to the gun's values over half a second.
    guns->SelectGuns(4);
    EXPECT_EQ(text("/Canvas/Guns/Prices/Cash"), "9000");
    EXPECT_TRUE(shown("/Canvas/Guns/List/Sniper/Highlight"));
    EXPECT_FALSE(shown("/Canvas/Guns/List/Pistol/Highlight"));
    fx->seconds(0.6);
    EXPECT_FLOAT_EQ(get<host::Image>("/Canvas/Guns/Bars/Zoom")->fill_amount(), 1.0f);
    EXPECT_FLOAT_EQ(get<host::Image>("/Canvas/Guns/Bars/Damage")->fill_amount(), 0.95f);
}

TEST_F(GunShop, BoughtGunsStayOwnedAndTheChoiceGoesToGuns) {
    start();
    // Enough cash for the sniper's 9000, so the diamonds alone cause the refusal.
    Preferences::Instance().Score(20000);
    Preferences::Instance().Diamond(20);  // the sniper wants 25
    guns->SelectGuns(4);
    guns->BuyGun();
    EXPECT_TRUE(shown("/Canvas/Guns/NotEnough"));
    EXPECT_EQ(Preferences::Instance().GunUnlocked(), 0);

    Preferences::Instance().Diamond(30);
    guns->BuyGun();
    EXPECT_TRUE(shown("/Canvas/Guns/Congratulations"));
    // 20000 less 9000 leaves 11000 cash, and 30 less 25 leaves 5 diamonds. The purchase also makes
    // gun 4 the current choice, next to raising the unlock number.
    EXPECT_EQ(Preferences::Instance().Score(), 11000);
    EXPECT_EQ(Preferences::Instance().Diamond(), 5);
    EXPECT_EQ(pref(key::record::GunsUnlocked), 4);
    EXPECT_EQ(pref(key::record::Guns), 4);

    guns->SelectGuns(0);
    guns->SelectGun();
    EXPECT_EQ(pref(key::record::Guns), 0);
    EXPECT_EQ(pref(key::record::GunsUnlocked), 4);  // selecting a lower gun never re-locks the others

    restart();
    guns = get<game::GunsSelection>("/Canvas/Guns");
    fx->find("/Canvas/Guns")->set_shown(true);
    fx->frames(1);
    // The stored 4 opens guns 0 to 4, although only the last was paid for.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(locked(i)) << i;
}

TEST_F(GunShop, ALockedGunIsNotChosenAndStoredCountsBoundNothing) {
    store->set_int(key::record::GunsUnlocked, std::numeric_limits<int>::min());
    start();
    EXPECT_TRUE(locked(0));  // a stored value below 0 locks every gun, without looping over it
    guns->SelectGun();
    EXPECT_TRUE(logged_part("GunsSelection: gun 0 is locked, not chosen"));
    EXPECT_EQ(pref(key::record::Guns), 0);
    // One below the first index and one past the last of five; the gun shown must stay at 0.
    for (int i : {-1, 5}) {
        guns->SelectGuns(i);
        guns->CheckGunStrength(i);
    }
    EXPECT_EQ(guns->shownGun(), 0);
    // An empty list has no last gun to wrap to and no price to read, so paging and buying must
    // stop before they use an index.
    guns->GunsLockChecks.clear();
    guns->NextGun();
    guns->PrevGun();
    guns->BuyGun();
    EXPECT_TRUE(logged_part("GunsSelection: no guns to page through"));
}

class MenuShop : public CareerFixture {
protected:
    void start() {
        open();
        fx->seconds(1);  // the ad services start and load their first video
        shop = get<game::MainMenuShop>("/Canvas/Shop");
        ASSERT_NE(shop, nullptr);
    }
    // Set by start() and valid for the run it was found in.
    game::MainMenuShop* shop = nullptr;
};

TEST_F(MenuShop, CoinsDiamondsAndMedKitsAddUpAndSaturate) {
    start();
    Preferences& p = Preferences::Instance();
    // 700 cash is below the 800 for three kits. It pays for two single kits at 300 each, leaving
    // 100, so the third single purchase must be refused.
    p.Score(700);
    shop->MedKitPlus(1);  // 3 for 800: too dear
    EXPECT_EQ(p.MedKit(), 0);
    shop->MedKitPlus(0);  // 1 for 300
    shop->MedKitPlus(0);
    shop->MedKitPlus(0);
    EXPECT_EQ(p.MedKit(), 2);
    EXPECT_EQ(p.Score(), 100);
    // The coin pack adds 20000 to the remaining 100, and the diamond pack adds 50 to none.
    shop->CoinReward(2);
    shop->DaimondReward(1);
    EXPECT_EQ(p.Score(), 20100);
    EXPECT_EQ(p.Diamond(), 50);
    // The balances are put just below the largest int, 10 short for cash and 1 short for diamonds.
    // The sums would pass the limit, so they must stop there and not wrap to a negative balance.
    p.Score(std::numeric_limits<int>::max() - 10);
    p.Diamond(std::numeric_limits<int>::max() - 1);
    shop->CoinReward(0);
    shop->DaimondReward(2);
    EXPECT_EQ(p.Score(), std::numeric_limits<int>::max());
    EXPECT_EQ(p.Diamond(), std::numeric_limits<int>::max());
    // Each list is tried one below its start and at 3, past its last entry. A refused tab must not
    // open the shop either.
    for (int i : {-1, 3}) {
        shop->MedKitPlus(i);
        shop->CoinReward(i);
        shop->DaimondReward(i);
        shop->SelectShop(i);
    }
    EXPECT_FALSE(shown("/Canvas/Shop"));
    EXPECT_TRUE(logged_part("MainMenuShop: no shop tab 3"));
}

TEST_F(MenuShop, TabsAndTheRewardedVideos) {
    start();
    shop->SelectShop(2);
    // Choosing a tab opens the shop, shows that tab's page and outline, and hides the other pages.
    EXPECT_TRUE(shown("/Canvas/Shop/MedKits"));
    EXPECT_FALSE(shown("/Canvas/Shop/Coins"));
    EXPECT_TRUE(shown("/Canvas/Shop/Tabs/BtnMedKits/Outline"));
    shop->SelectShop(0);
    shop->RewardedVideo();
    fx->seconds(3);
    EXPECT_EQ(Preferences::Instance().Score(), 500);
    // Once the first video has paid, its button makes way for the one with the double reward.
    EXPECT_FALSE(shown("/Canvas/Shop/Coins/Video"));
    EXPECT_TRUE(shown("/Canvas/Shop/Coins/DoubleVideo"));
    // One video at a time, each once the next has loaded.
    shop->DoubleRewardedVideo();
    fx->seconds(3);
    shop->RewardedVideoDiamond();
    fx->seconds(3);
    shop->MedKitRewardVideo();
    fx->seconds(3);
    // 500 from the first video and 1000 from the double one. The diamond and med kit videos pay in
    // their own kind and leave the cash alone.
    EXPECT_EQ(Preferences::Instance().Score(), 1500);
    EXPECT_EQ(Preferences::Instance().Diamond(), 10);
    EXPECT_EQ(pref(key::MediKitCounter), 1);
    shop->OffShopScreen();
    // Closing is delayed: the shop is still up right after the call and gone 0.3 seconds later.
    EXPECT_TRUE(shown("/Canvas/Shop"));
    fx->seconds(0.3);
    EXPECT_FALSE(shown("/Canvas/Shop"));
}

// Prices and amounts below 0 in scene data are clamped to 0 with a warning when the scene loads.
TEST(CareerShopData, NegativePricesAreClampedAtLoad) {
    Fixture fx;
    auto errors = fx.try_load(R"({"name": "S", "objects": [
        {"name": "Shop", "components": [{"type": "MainMenuShop", "_MedKits": [{"medKitPrice": -5, "medKitAmount": -2}],
                                         "coins": [{"amount": -100}]}]},
        {"name": "Guns", "components": [{"type": "GunsSelection", "GunsLockChecks": [{"Coinprices": -1, "zoom": 3}]}]}]})");
    // Out-of-range numbers are corrected, not rejected, so the load itself must report no error.
    EXPECT_TRUE(errors.empty());
    auto* shop = fx.get<game::MainMenuShop>("/Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->_MedKits.at(0).medKitPrice, 0);
    EXPECT_EQ(shop->_MedKits.at(0).medKitAmount, 0);
    EXPECT_EQ(shop->coins.at(0).amount, 0);
    auto* guns = fx.get<game::GunsSelection>("/Guns");
    EXPECT_EQ(guns->GunsLockChecks.at(0).Coinprices, 0);
    // The range is closed at the top as well: a zoom of 3 comes down to 1, the value of a full
    // bar.
    EXPECT_FLOAT_EQ(guns->GunsLockChecks.at(0).zoom, 1.0f);
    // The correction must leave a trace, so the log is searched for a warning that names the
    // field.
    bool warned = false;
    for (const auto& e : host::the_log().entries())
        if (e.level == host::LogLevel::warning && e.text.find("medKitPrice") != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace moxie::test
