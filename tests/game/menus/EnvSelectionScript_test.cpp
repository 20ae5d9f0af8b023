/*
 * Checks how an arena is chosen, paid for and started from the bundled menu. Choosing only records
 * the arena and its fee; the coins leave the stored balance when play moves from the arena panel
 * to the lobby. The choice lives in the stats holder, which outlasts a scene load, while the
 * balance lives in the preferences. Tests first walk to the arena panel with to_arenas(), then
 * click by zero-based index.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/menus/EnvSelectionScript.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MMHandler.h"
#include "game/profile/MMStatsHolder.h"

namespace {

using game::EnvSelectionScript;
using moxie::test::GameFixture;

// Arena fees in the bundled menu: 100, 250, 500, 1000, 2000, 3500, 5000.
class EnvSelectionTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
    }
    // These accessors dereference the lookup unchecked, so the menu scene has to be loaded before
    // they are called.
    game::MMHandler& menu() { return *host::find_object_of_type<game::MMHandler>(); }
    game::MMStatsHolder& holder() { return *game::MMStatsHolder::Instance.get(); }
    EnvSelectionScript& env() { return *get<EnvSelectionScript>("/Canvas/Arenas"); }
    void to_arenas() {
        menu().OnBtnPlayClick();
        // The mode is set between the two presses because the first only opens the loadout; the
        // second reads the mode, and 1 leads to the arenas.
        holder().selectedMode = 1;
        menu().OnBtnPlayClick();
        ASSERT_TRUE(shown("/Canvas/Arenas"));
    }
};

TEST_F(EnvSelectionTest, UnaffordableArenaLeavesTheEarlierChoice) {
    to_arenas();
    // Indices count from 0 while object and scene names count from 1, so index 1 is Arena2 with
    // the fee of 250.
    env().BtnOnEnvClick(1);
    EXPECT_EQ(holder().selectedEnvID, 1);
    EXPECT_EQ(env().playAmount, 250);
    EXPECT_TRUE(fx.logged("250 Play Amount"));
    EXPECT_TRUE(find("/Canvas/Arenas/Arena2/Mark")->shown_self());

    // Index 4 costs 2000, more than the 1000 coins of a new profile. The refusal has to leave the
    // recorded arena, its fee and its mark together, or the player would be charged for something
    // not shown.
    env().BtnOnEnvClick(4);
    EXPECT_TRUE(shown("/Canvas/Arenas/NotEnoughCoins"));
    EXPECT_EQ(holder().selectedEnvID, 1);
    EXPECT_EQ(env().playAmount, 250);
    EXPECT_TRUE(find("/Canvas/Arenas/Arena2/Mark")->shown_self());

    // Seven arenas give indices 0 to 6, so 7 is the first one past the end.
    env().BtnOnEnvClick(7);
    env().BtnOnEnvClick(-1);
    EXPECT_EQ(holder().selectedEnvID, 1);
    EXPECT_TRUE(fx.logged("[game] EnvSelectionScript: no arena 7"));

    prefs().set_int("haveCoins", 1000);
    env().BtnOnEnvClick(3);  // exactly the fee
    EXPECT_EQ(holder().selectedEnvID, 3);
}

TEST_F(EnvSelectionTest, FeeIsChargedOnceAndTheLabelCountsDown) {
    to_arenas();
    env().BtnOnEnvClick(2);
    menu().TriggerModeSelectionNext();
    // A new profile holds 1000 coins and index 2 costs 500, which leaves 500.
    EXPECT_EQ(prefs().get_int("haveCoins"), 500);
    EXPECT_TRUE(shown("/Canvas/Lobby"));
    EXPECT_FALSE(shown("/Canvas/Arenas"));
    EXPECT_TRUE(fx.logged("Reducting ------------"));
    // Going on from the lobby does not charge again.
    menu().OnBtnPlayClick();
    menu().TriggerModeSelectionNext();
    EXPECT_EQ(prefs().get_int("haveCoins"), 500);
    // The stored balance drops at once but the label follows in steps of three frames; this allows
    // ten steps and two spare frames.
    fx.frames(3 * 10 + 2);
    EXPECT_EQ(text("/Canvas/TopBar/Coins"), "500");
}

TEST_F(EnvSelectionTest, BalanceSpentSinceChoosingStopsTheCharge) {
    to_arenas();
    // The fee of 1000 is affordable at this point, so the choice is accepted. The balance
    // therefore has to be compared with the fee again when play is pressed.
    env().BtnOnEnvClick(3);
    prefs().set_int("haveCoins", 400);  // a purchase elsewhere
    menu().OnBtnPlayClick();
    EXPECT_EQ(prefs().get_int("haveCoins"), 400);
    EXPECT_TRUE(shown("/Canvas/Arenas"));
    EXPECT_FALSE(shown("/Canvas/Lobby"));
    EXPECT_TRUE(shown("/Canvas/Arenas/NotEnoughCoins"));
}

TEST_F(EnvSelectionTest, ReturningChargesTheFeeOfTheArenaInForce) {
    to_arenas();
    env().BtnOnEnvClick(2);
    // Back from a match: the menu scene starts afresh while the holder keeps the arena.
    load_scene("MM");
    to_arenas();
    // Nothing was clicked after the reload: the fee and the mark are rebuilt from the holder's
    // arena, and the next press charges 500 and not 0.
    EXPECT_EQ(holder().selectedEnvID, 2);
    EXPECT_EQ(env().playAmount, 500);
    EXPECT_TRUE(find("/Canvas/Arenas/Arena3/Mark")->shown_self());
    menu().OnBtnPlayClick();
    EXPECT_EQ(prefs().get_int("haveCoins"), 500);
}

TEST_F(EnvSelectionTest, LobbyStartsTheChosenArena) {
    to_arenas();
    env().BtnOnEnvClick(1);
    menu().OnBtnPlayClick();
    // Start shows once the lobby has revealed both teams.
    fx.seconds(3.0);
    ASSERT_TRUE(get<host::Button>("/Canvas/Lobby/BtnStartMatch")->press());
    fx.frames(1);
    EXPECT_TRUE(fx.logged("Load Level"));
    EXPECT_EQ(host::active_scene_name(), "Arena_2");
    EXPECT_EQ(holder().selectedMode, 1);
}

TEST_F(EnvSelectionTest, ChoicesOutsideTheListsLoadNothing) {
    holder().selectedEnvID = 7;
    menu().TriggerGameplay();
    // The arena goes back to a valid index so that the second refusal can only come from the
    // level, whose records run from 0 to 99.
    holder().selectedEnvID = 0;
    holder().selectedLevelID = 100;
    get<game::LevelSelectionHandler>("/Canvas/Levels")->TriggerGameplyaScene();
    fx.frames(1);
    EXPECT_EQ(host::active_scene_name(), "MM");
    EXPECT_TRUE(fx.logged("[game] MMStatsHolder: no arena scene 7"));
    EXPECT_TRUE(fx.logged("[game] MMStatsHolder: no level record 100"));
    // A refused level must not mark the tutorial as done, as a successful start does.
    EXPECT_EQ(prefs().get_int("MMTutorial"), 0);
}

}  // namespace
