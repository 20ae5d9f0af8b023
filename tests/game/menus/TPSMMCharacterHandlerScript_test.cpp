/*
 * Exercises the character store inside the loadout screen: viewing, buying and selecting
 * characters, and what remains after closing. Viewing changes the stage model, the stat bars and
 * the holder's selectedPlayerID, while a purchase and a selection are written to the preferences.
 * Closing brings the holder and the stage back in line with the stored selection. Tests therefore
 * set their preferences before open_loadout(), then act through store(), and check the holder
 * after close_loadout(). The last test needs no menu and loads a store from a small scene to check
 * its price data.
 */
#include "game/menus/TPSMMCharacterHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutFixture.h"
#include "host/animation.h"
#include "host/log.h"

namespace {

using game::TPSMMCharacterHandlerScript;
using moxie::test::LoadoutTest;

constexpr const char* kStore = "/Canvas/Loadout/Characters";

class CharacterStoreTest : public LoadoutTest {
protected:
    TPSMMCharacterHandlerScript& store() { return *get<TPSMMCharacterHandlerScript>(kStore); }
    std::string bar(const char* name) const { return std::string(kStore) + "/Bars/" + name; }
    // Slot 1 of the body holds the material that changes with the character, so its name tells
    // which one the stage is showing.
    const host::Material* body_slot1() const {
        return get<host::Renderer>("/Stage/Player/Body")->material(1);
    }
    std::string body_name() const {
        const host::Material* m = body_slot1();
        return m ? m->name : "<none>";
    }
};

TEST_F(CharacterStoreTest, FirstOpeningFillsTheBarsStepByStepAndAReopeningDoesNot) {
    open_loadout();
    EXPECT_EQ(fill(bar("Agility")), 0.0f);
    // 0.02 a frame (each 0.005 s wait takes a frame), ending exactly at the stat: 0.5 after 25 steps.
    fx.frames(12);
    EXPECT_NEAR(fill(bar("Agility")), 0.24f, 1e-4);
    // 32 frames in all, past the 25 steps that 0.5 needs and the 20 that 0.4 needs. The exact
    // comparison shows that the bars stop at the stat and do not run over.
    fx.frames(20);
    EXPECT_EQ(fill(bar("Agility")), 0.5f);
    EXPECT_EQ(fill(bar("Power")), 0.5f);
    EXPECT_EQ(fill(bar("Recovery")), 0.4f);

    close_loadout();
    // The bar is emptied by hand so that a second filling would be visible; 40 frames would be
    // enough to complete it.
    get<host::Image>(bar("Agility"))->set_fill_amount(0.0f);
    open_loadout();
    fx.frames(40);
    EXPECT_EQ(fill(bar("Agility")), 0.0f) << "the character on view did not change";
}

TEST_F(CharacterStoreTest, ViewingTheSameCharacterTwiceChangesTheLookOnce) {
    open_loadout();
    fx.frames(40);
    auto* anim = get<host::Animator>("/Stage/Player");
    // Cleared because opening the screen may have set it; a trigger seen below then comes from the
    // new selection.
    anim->reset_trigger("isChange");
    store().SelectCharacterByTheirID(2);
    EXPECT_TRUE(anim->get_trigger("isChange"));
    EXPECT_EQ(body_name(), "character_body_2");
    EXPECT_TRUE(shown("/Stage/Player/Looks/Vex"));
    EXPECT_FALSE(shown("/Stage/Player/Looks/Moxie"));
    EXPECT_EQ(text(std::string(kStore) + "/Buy/Price"), "5000");
    EXPECT_EQ(text(std::string(kStore) + "/Select/BtnSelect"), "SELECT");
    // A stat of 0.9 takes 45 steps of 0.02, so this wait is longer than the one for the first
    // character.
    fx.frames(60);
    EXPECT_EQ(fill(bar("Agility")), 0.9f);

    anim->reset_trigger("isChange");
    get<host::Image>(bar("Agility"))->set_fill_amount(0.0f);
    store().SelectCharacterByTheirID(2);
    EXPECT_FALSE(anim->get_trigger("isChange"));
    fx.frames(60);
    EXPECT_EQ(fill(bar("Agility")), 0.0f);
}

TEST_F(CharacterStoreTest, APriceEqualToTheBalanceBuysAndTheLabelCountsDownInTenRealTimeSteps) {
    prefs().set_int("haveCoins", 300);
    // The label is set together with the stored balance, so that the count-down begins from the
    // 300 that is about to be spent.
    get<host::Text>("/Canvas/TopBar/Coins")->text = "300";
    open_loadout();
    store().SelectCharacterByTheirID(1);
    host::time::set_scale(0.0f);  // a paused game counts as well
    store().BtnOnInGameBuy();
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);
    // The ownership key is numbered one higher than the character's id: id 1 is isMoxie_2, and id
    // 2 is isMoxie_3.
    EXPECT_EQ(prefs().get_int("isMoxie_2"), 1);
    EXPECT_TRUE(shown(std::string(kStore) + "/Select"));
    EXPECT_FALSE(shown(std::string(kStore) + "/Buy"));
    // 300 in ten steps of 30. The eleventh reading stays at 0, so the count ends there and does
    // not go below.
    EXPECT_EQ(coin_steps(11), (std::vector<std::string>{"270", "240", "210", "180", "150", "120", "90", "60",
                                                        "30", "0", "0"}));
}

TEST_F(CharacterStoreTest, ShortOfCoinsShowsThePanelForTwoAndAHalfSecondsAndChargesNothing) {
    // One coin short of the price of 300, the other side of the boundary from the exact balance.
    prefs().set_int("haveCoins", 299);
    open_loadout();
    store().SelectCharacterByTheirID(1);
    store().BtnOnInGameBuy();
    EXPECT_TRUE(shown(std::string(kStore) + "/NotEnoughCash"));
    EXPECT_EQ(prefs().get_int("haveCoins"), 299);
    EXPECT_EQ(prefs().get_int("isMoxie_2"), 0);
    // 2.4 s and then 2.6 s lie on either side of the panel's 2.5 s.
    fx.seconds(2.4);
    EXPECT_TRUE(shown(std::string(kStore) + "/NotEnoughCash"));
    fx.seconds(0.2);
    EXPECT_FALSE(shown(std::string(kStore) + "/NotEnoughCash"));
}

TEST_F(CharacterStoreTest, AnOwnedCharacterIsNotChargedAgain) {
    prefs().set_int("haveCoins", 1000);
    open_loadout();
    store().SelectCharacterByTheirID(1);
    store().BtnOnInGameBuy();
    ASSERT_EQ(prefs().get_int("haveCoins"), 700);
    // The second call finds the character owned and leaves the 700 from the first purchase alone.
    store().BtnOnInGameBuy();
    EXPECT_EQ(prefs().get_int("haveCoins"), 700);
    EXPECT_TRUE(fx.logged("[game] TPSMMCharacterHandlerScript: isMoxie_2 is owned already; nothing charged"));
}

TEST_F(CharacterStoreTest, ClosingAfterViewingALockedCharacterGoesBackToTheSelectedOne) {
    open_loadout();
    store().SelectCharacterByTheirID(3);
    // Viewing alone already puts the id into the holder, even for a locked character, so closing
    // has to undo it.
    EXPECT_EQ(holder().selectedPlayerID, 3);
    close_loadout();
    // The match dresses the player from the holder: only an owned, selected character goes there.
    EXPECT_EQ(holder().selectedPlayerID, 0);
    EXPECT_EQ(body_name(), "character_body_0");
    EXPECT_TRUE(shown("/Stage/Player/Looks/Moxie"));
    EXPECT_FALSE(shown("/Stage/Player/Looks/Titan"));
    // Dressing the stage sets the character pose after the reset to 0.
    EXPECT_EQ(anim_int("/Stage/CameraRig", "weaponEquipAnimID"), 4);
    // shown_self reads the panel's own switch, which still tells something while the loadout
    // around it is closed.
    EXPECT_FALSE(find(std::string(kStore) + "/Buy")->shown_self());
    EXPECT_FALSE(find(std::string(kStore) + "/Select")->shown_self());
}

TEST_F(CharacterStoreTest, SelectingWritesTheProfileAndTheNextMatchSeesIt) {
    // Ownership is written straight into the preferences, before opening, so no purchase is needed
    // for id 2.
    prefs().set_int("isMoxie_3", 1);
    open_loadout();
    store().SelectCharacterByTheirID(2);
    store().OnCharacterSelectClick();
    EXPECT_EQ(prefs().get_int("CharacterSelected"), 2);
    EXPECT_EQ(anim_int("/Stage/CameraRig", "weaponEquipAnimID"), 0);
    close_loadout();
    // Closing keeps the 2 this time, because it is now the stored selection and not just the
    // character on view.
    EXPECT_EQ(holder().selectedPlayerID, 2);
}

TEST_F(CharacterStoreTest, IdsBeyondTheListAreRefused) {
    open_loadout();
    // The ids run from 0 to 3, so 4 and -1 are the first ones outside; the character on view stays
    // 0.
    for (int id : {4, -1}) {
        store().SelectCharacterByTheirID(id);
        EXPECT_EQ(store().selectedCharacter, 0) << id;
        EXPECT_EQ(holder().selectedPlayerID, 0) << id;
    }
    EXPECT_TRUE(fx.logged("[game] TPSMMCharacterHandlerScript: no character 4"));
    EXPECT_TRUE(fx.logged("[game] TPSMMCharacterHandlerScript: no character -1"));

    // A stored selection beyond the list opens the screen on nothing and closes it cleanly.
    close_loadout();
    // The bad value is stored while the loadout is closed, so the next opening is the first to
    // read it. The holder must end at 0 and not take over the 9.
    prefs().set_int("CharacterSelected", 9);
    open_loadout();
    close_loadout();
    EXPECT_EQ(holder().selectedPlayerID, 0);
}

TEST(CharacterStoreData, NegativePricesAreClampedWithAWarning) {
    moxie::test::Fixture f;
    // The load has to come back empty: a negative price is corrected and logged, and does not stop
    // the scene from loading.
    EXPECT_TRUE(f.try_load(R"({"name": "S", "objects": [{"name": "Store", "components": [
        {"type": "TPSMMCharacterHandlerScript", "characterStatusTag": ["a", "b"], "inGameBuyingAmount": [10, -50]}]}]})")
                    .empty());
    bool warned = false;
    // Both pieces of text must be in the same entry, so that the warning names the field that was
    // clamped.
    for (const auto& e : host::the_log().entries())
        warned |= e.text.find("inGameBuyingAmount") != std::string::npos &&
                  e.text.find("clamped to 0") != std::string::npos;
    EXPECT_TRUE(warned);
    auto* store = f.get<TPSMMCharacterHandlerScript>("/Store");
    ASSERT_TRUE(store);
    // Only the negative entry changes; the 10 before it keeps its value and its place.
    EXPECT_EQ(store->inGameBuyingAmount, (std::vector<int>{10, 0}));
}

}  // namespace
