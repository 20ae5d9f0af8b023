/*
 * Drives the companion tab of the loadout screen and checks the panels, the fox on stage and the
 * stored preferences. Preferences that decide what the tab opens on are written before the loadout
 * is opened; companions are then picked by id and the labels and keys read back. Ids count from 0
 * while the ownership keys count from 1, so buying id 3 sets isCompanion_4.
 */
#include "game/menus/TPSMMCompanionHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutFixture.h"
#include "host/animation.h"

namespace {

using game::TPSMMCompanionHandlerScript;
using moxie::test::LoadoutTest;

constexpr const char* kStore = "/Canvas/Loadout/Companions";

class CompanionStoreTest : public LoadoutTest {
protected:
    // Looks the component up on each call, so the tests hold no reference across a close and
    // reopen of the loadout.
    TPSMMCompanionHandlerScript& store() { return *get<TPSMMCompanionHandlerScript>(kStore); }
    std::string at(const char* part) const { return std::string(kStore) + part; }
    std::string fox_look() const {
        const host::Material* m = get<host::Renderer>("/Stage/Fox")->material(0);
        return m ? m->name : "<none>";
    }
};

TEST_F(CompanionStoreTest, OpensOnTheSelectedCompanionAndTheSameTapChangesNothing) {
    open_loadout();
    tab("Companions");
    EXPECT_TRUE(shown("/Stage/Fox"));
    EXPECT_EQ(store().selectedCompanion, 0);
    EXPECT_EQ(text(at("/Select/BtnSelect")), "Selected");
    EXPECT_EQ(fox_look(), "pet_0");
    fx.frames(60);
    // The bar is emptied by hand: if it is still 0 after 60 frames, picking the current companion
    // again did not restart the fill.
    get<host::Image>(at("/Bars/Power"))->set_fill_amount(0.0f);
    store().ChangeCompanionByID(0);
    fx.frames(60);
    EXPECT_EQ(fill(at("/Bars/Power")), 0.0f);

    store().ChangeCompanionByID(1);
    EXPECT_EQ(text(at("/Select/BtnSelect")), "Select");
    EXPECT_EQ(fox_look(), "pet_1");
    tab("Characters");
    EXPECT_FALSE(shown("/Stage/Fox"));
    EXPECT_EQ(anim_int("/Stage/CameraRig", "weaponEquipAnimID"), 4);
}

TEST_F(CompanionStoreTest, BuyingRefreshesThePanelsAndSelectingWritesTheProfile) {
    prefs().set_int("haveCoins", 300);
    open_loadout();
    tab("Companions");
    store().ChangeCompanionByID(3);
    EXPECT_TRUE(shown(at("/Buy")));
    EXPECT_TRUE(shown(at("/Locked")));
    store().BtnOnBuyInGame();
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);
    EXPECT_EQ(prefs().get_int("isCompanion_4"), 1);
    EXPECT_EQ(store().selectedCompanion, 3);
    EXPECT_TRUE(shown(at("/Select")));
    EXPECT_FALSE(shown(at("/Buy")));
    store().BtnSelect();
    EXPECT_EQ(prefs().get_int("SelectedCompanion"), 3);
    EXPECT_EQ(text(at("/Select/BtnSelect")), "Selected");
    store().BtnOnBuyInGame();
    EXPECT_EQ(prefs().get_int("haveCoins"), 0);

    store().ChangeCompanionByID(4);
    store().BtnOnBuyInGame();
    EXPECT_TRUE(shown(at("/NotEnoughCash")));
    EXPECT_EQ(prefs().get_int("isCompanion_5"), 0);
}

TEST_F(CompanionStoreTest, AStoredCompanionOutsideTheListOpensOnTheFirst) {
    for (int stored : {5, -1}) {
        prefs().set_int("SelectedCompanion", stored);
        open_loadout();
        tab("Companions");
        EXPECT_EQ(store().selectedCompanion, 0) << stored;
        // The panel falls back to 0, which differs from the stored 5 or -1, so the button still
        // offers "Select".
        EXPECT_EQ(text(at("/Select/BtnSelect")), "Select") << stored;
        close_loadout();
    }
    open_loadout();
    tab("Companions");
    for (int id : {5, -2}) store().ChangeCompanionByID(id);
    EXPECT_EQ(store().selectedCompanion, 0);
}

}  // namespace
