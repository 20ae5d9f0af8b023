/*
 * Plays whole matches in which bots and player really fight, until a result screen opens, then
 * compares the saved coins, kills and level count. Weak bots against a player on autoplay lead to
 * the win; strong ones against a player left standing lead to the loss.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "game/arena/PlayerDyingHandlerScript.h"
#include "packages/shooter/CharacterMotor.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

// Bots that walk up to the player and shoot for `damage` every second.
json fighting_bot(int damage) {
    json bot = ArenaTest::bot_template();
    // Replaces the third component of the template as a whole, so fields not listed here are lost
    // and the index must match bot_template().
    bot["components"][2] = {{"type", "AIShooter"}, {"damage", damage},    {"fireInterval", 1.0},
                            {"stopDistance", 8.0}, {"attackRange", 30.0}, {"moveSpeed", 3.0}};
    return bot;
}

json arena_with_death_screen() {
    json scene = ArenaTest::base_arena();
    scene["objects"].push_back(json::parse(
        R"({"name": "Dead", "shown": false, "components": [{"type": "PlayerDyingHandlerScript"}]})"));
    // The handler's object starts hidden, so the list shows it first and then asks it for the
    // failure screen.
    ArenaTest::root(scene, "Player")["components"][1]["onDead"] = json::parse(R"([
        {"target": "/Dead", "component": "Object", "op": "SetShown", "args": [true]},
        {"target": "/Dead", "component": "PlayerDyingHandlerScript", "op": "TriggerMissionFailedScreen"}])");
    return scene;
}

TEST_F(ArenaTest, AutoplayWinsAWaveLevelAndTheResultScreenPaysAndUnlocks) {
    fx.add_template("Bot", fighting_bot(2).dump());
    store->set_int("LevelCount", 1);
    json scene = arena_with_death_screen();
    holder_of(scene)["selectedLevelID"] = 1;
    load(scene);
    find("/Player")->get_component<pkg::shooter::CharacterMotor>()->autoplay = true;
    // The limit of 60 game seconds turns a stuck match into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 60 && !shown("/Canvas/Complete"); ++i) fx.seconds(1.0);
    ASSERT_TRUE(shown("/Canvas/Complete"));
    EXPECT_FALSE(shown("/Canvas/Failed"));
    EXPECT_EQ(gm()->totalKilledEnemies, 2);
    EXPECT_EQ(text("/Canvas/Counter"), "2/2");
    EXPECT_EQ(store->get_int("PlayerKills"), 2);
    EXPECT_EQ(store->get_int("LevelCount"), 2);
    // Headshots depend on how the fight went, so they are read back: two kills with one headshot
    // pay 800 + 600 = 1400.
    EXPECT_EQ(store->get_int("haveCoins"), 2 * 400 + gm()->totalHeadshot * 600);
    EXPECT_TRUE(ui()->isGamePause);
    EXPECT_FALSE(find("/Player")->get_component<pkg::shooter::HealthController>()->is_dead());
}

TEST_F(ArenaTest, ThePlayersDeathOpensTheFailureScreenWhichPaysForItsKills) {
    fx.add_template("Bot", fighting_bot(40).dump());
    load(arena_with_death_screen());
    for (int i = 0; i < 60 && !shown("/Canvas/Failed"); ++i) fx.seconds(1.0);
    ASSERT_TRUE(shown("/Canvas/Failed"));
    EXPECT_TRUE(shown("/Dead"));
    EXPECT_FALSE(shown("/Canvas/PlayerUI"));
    EXPECT_EQ(store->get_int("haveCoins"), 0);
    // Nothing opens over the failure screen.
    ui()->TriggerScreen(1, 0.0f);
    fx.seconds(0.5);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    // The refused win screen must not have unlocked anything either.
    EXPECT_EQ(store->get_int("LevelCount"), 0);
}

}  // namespace
