/*
 * Runs matches in a designed level and checks how placed spawners, the placement manager and the
 * level handler drive them. designed_arena builds the scene JSON, the fixture loads it, and
 * simulated time or kills then make the spawners act. Checks come just before and just after a
 * deadline, so a delay is pinned from both sides. Bots are found by type in the world, and a dead
 * bot still counts there until its body is removed. The total of two enemies set in the scene is
 * what the counter and the level's end are measured against.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ArenaFixture.h"
#include "game/arena/EnemySpawner.h"
#include "game/arena/LevelPlacemenetManager.h"
#include "game/arena/LookAtPlayerScript.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

// A designed level: the placement manager shows the level's layout, which carries the spawners.
json designed_arena(const json& spawners, bool kill_base) {
    // Start from the fixture's base scene and change only what a designed level needs, so the
    // other roots keep their usual paths.
    json scene = ArenaTest::base_arena();
    // The layout starts hidden and its children are the caller's spawners. Only the placement
    // manager switches it on, so a spawner that runs also proves that the manager picked level 0.
    json layout = {{"name", "Level0"}, {"shown", false}, {"children", spawners}};
    // Before the match manager, as when the manager shows the layout holding it.
    auto& objects = scene["objects"];
    // If no root were named GM, the search would give end() and the insert below would append the
    // placement object last, losing the wanted order.
    auto gm_at =
        std::find_if(objects.begin(), objects.end(), [](const json& o) { return o["name"] == "GM"; });
    // The three arrays run in parallel with one entry per level. Level 0 gets its layout path, a
    // total of 2 enemies, and the flag that decides whether kills alone end it.
    objects.insert(gm_at, json{{"name", "Placement"},
                               {"components", json::array({{{"type", "LevelPlacemenetManager"},
                                                            {"levels", json::array({"/Placement/Level0"})},
                                                            {"EnemiesInLevel", json::array({2})},
                                                            {"isKillBAse", json::array({kill_base})}}})},
                               {"children", json::array({layout})}});
    // No arena waves in a designed level.
    ArenaTest::root(scene, "Layouts")["children"][0]["children"].erase(0);
    return scene;
}

// A spawnTime of 60 still produces the bot between 2.9 and 3.1 seconds. The placed health of 50 is
// replaced by a value from 250 to 399, and the same number must reach the spawner, the AI script
// and the health controller.
TEST_F(ArenaTest, PlacedSpawnerCapsLongDelaysAtThreeSecondsAndGivesItsHealthToTheAI) {
    load(designed_arena(json::parse(R"([{"name": "Spawner", "position": [3, 0, 8],
        "components": [{"type": "EnemySpawner", "spawnTime": 60, "health": 50, "isPistol": true}]}])"),
                        true));
    auto* spawner = find("/Placement/Level0/Spawner")->get_component<game::EnemySpawner>();
    EXPECT_TRUE(shown("/Placement/Level0"));
    fx.seconds(2.9);
    EXPECT_TRUE(host::find_objects_of_type<game::TPS_EnemyHandlerScript>().empty());
    fx.seconds(0.2);
    const auto bots = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_EQ(bots.size(), 1u);
    EXPECT_FALSE(spawner->object().shown());
    EXPECT_EQ(bots[0]->transform().position(), (host::Vec3{3, 0, 8}));
    EXPECT_GE(bots[0]->health, 250);
    EXPECT_LE(bots[0]->health, 399);
    // The spawner keeps health as a float and the AI as an integer, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<int>(spawner->health), bots[0]->health);
    EXPECT_TRUE(spawner->enemyTemplate);
    auto* hc = bots[0]->object().get_component<pkg::shooter::HealthController>();
    EXPECT_EQ(hc->max_health, bots[0]->health);
    EXPECT_EQ(hc->health(), bots[0]->health);
}

// A placed health of 640.4 is kept rather than replaced, and reaches the AI as 640 with the
// fraction dropped.
TEST_F(ArenaTest, PlacedSpawnerKeepsAHealthOf200OrMore) {
    load(designed_arena(json::parse(R"([{"name": "Spawner",
        "components": [{"type": "EnemySpawner", "spawnTime": 1, "health": 640.4}]}])"),
                        true));
    // This spawner sets no enemy kind in its JSON, so the test gives it a template by hand. That
    // has to happen before the one-second delay runs out.
    find("/Placement/Level0/Spawner")->get_component<game::EnemySpawner>()->enemyTemplate.name = "Bot";
    find("/Placement/Level0/Spawner")->get_component<game::EnemySpawner>()->enemyTemplate.root =
        fx.world.load_template("Bot");
    fx.seconds(1.1);
    const auto bots = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_EQ(bots.size(), 1u);
    EXPECT_EQ(bots[0]->health, 640);
}

// A spawner's health beyond the range is clamped when the layout loads, with a warning naming the field,
// so a huge value cannot wrap into a negative maximum and one-shot enemies.
TEST_F(ArenaTest, PlacedSpawnerHealthOutOfRangeIsClampedAtLoad) {
    // 3e9 is above the largest 32-bit signed integer, 2147483647, so without the clamp to 1e9 it
    // could not be converted to an integer health.
    load(designed_arena(json::parse(R"([{"name": "Spawner",
        "components": [{"type": "EnemySpawner", "spawnTime": 1, "health": 3e9, "isPistol": true}]}])"),
                        true));
    const auto lines = fx.log_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("EnemySpawner.health") != std::string::npos && l.find("clamped") != std::string::npos;
    })) << "no clamp warning";
    EXPECT_FLOAT_EQ(find("/Placement/Level0/Spawner")->get_component<game::EnemySpawner>()->health, 1e9f);
    fx.seconds(1.1);
    const auto bots = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_EQ(bots.size(), 1u);
    // A float holds 1e9 exactly, so the conversion gives this integer with no rounding and the
    // equality is sound.
    EXPECT_EQ(bots[0]->health, 1000000000);
    auto* hc = bots[0]->object().get_component<pkg::shooter::HealthController>();
    EXPECT_EQ(hc->max_health, 1000000000);
    // One ordinary hit must leave the bot alive, which shows that the large maximum also works as
    // current health.
    hc->take_damage(25);
    EXPECT_FALSE(hc->is_dead());
}

// This spawner waits for one kill instead of a delay. Kills alone do not end the level here,
// because its kill flag is false; the objective must be reported as well.
TEST_F(ArenaTest, KillCountSpawnerFiresOnceAndTheLevelEndsOnKillsAndObjective) {
    load(designed_arena(json::parse(R"([{"name": "Spawner",
        "components": [{"type": "EnemySpawner", "isKillBaseEnabler": true, "spawnAfterNoOfKills": 1, "isAssault": true}]}])"),
                        false));
    // The layout's templates: index 2 is the assault enemy.
    gm()->Enemies.resize(3, gm()->Enemies[0]);
    auto bots = [] { return host::find_objects_of_type<game::TPS_EnemyHandlerScript>().size(); };
    // The first kill reaches spawnAfterNoOfKills, so the spawner adds a bot beside the body.
    kill(spawn_bot());
    fx.seconds(0.1);
    EXPECT_EQ(bots(), 2u);  // the dead one and the new one
    kill(spawn_bot());
    fx.seconds(0.1);
    // Two bodies plus the one spawned bot make 3; a spawner that fired again on the second kill
    // would make 4.
    EXPECT_EQ(bots(), 3u);
    EXPECT_EQ(gm()->totalKilledEnemies, 2);

    auto* placement = game::LevelPlacemenetManager::Instance.get();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->enemyInSelectedLevel, 2);
    // Both kills are in, and this wait is longer than the seven-second completion delay, so a
    // level that ended on kills alone would show the screen here.
    fx.seconds(8.0);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    placement->SetKIllBAseInLevel(0);
    // Index 5 is past the single level. The call must neither crash nor disturb the completion
    // started by the call before it, which is due after seven seconds.
    placement->SetKIllBAseInLevel(5);
    fx.seconds(6.9);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    fx.seconds(0.2);
    EXPECT_TRUE(shown("/Canvas/Complete"));
    EXPECT_TRUE(placement->isCompleted);
}

TEST_F(ArenaTest, DesignedLevelCounterShowsThePlacedEnemiesAndCountsTheirDeaths) {
    load(designed_arena(json::parse(R"([{"name": "Spawner",
        "components": [{"type": "EnemySpawner", "spawnTime": 1, "health": 300, "isPistol": true}]}])"),
                        true));
    // The total comes from EnemiesInLevel, not from the number of spawners placed, which is one.
    EXPECT_EQ(gm()->totalInLevelEnemy, 2);
    EXPECT_EQ(text("/Canvas/Counter"), "0/2");
    fx.seconds(1.1);
    const auto placed = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_EQ(placed.size(), 1u);
    kill(&placed[0]->object());
    EXPECT_EQ(text("/Canvas/Counter"), "1/2");
    // A bot that no spawner made is not the counter's business.
    kill(spawn_bot());
    // The manager's own total counts both deaths, while the label follows only the bot that came
    // from the spawner.
    EXPECT_EQ(gm()->totalKilledEnemies, 2);
    EXPECT_EQ(text("/Canvas/Counter"), "1/2");
}

// The paths are relative to the Handler object, so "../Start" is its sibling in the layout. Start
// gives the player's position, Gate is hidden at once, Group appears after enemiesDelay, and Exit
// needs the level's two kills.
TEST_F(ArenaTest, LevelHandlerPlacesThePlayerAndReleasesTheEnemyContainer) {
    json scene = designed_arena(json::parse(R"([
        {"name": "Start", "position": [1, 0, 2]},
        {"name": "Handler", "components": [{"type": "LevelHandlerScript", "fpsPlayerPos": "../Start",
            "enemiesDelay": 4, "objDisableOnStart": ["../Gate"], "objToEnableOnAllKills": ["../Exit"]}]},
        {"name": "Gate"},
        {"name": "Exit", "shown": false},
        {"name": "Enemies", "tag": "EnemyContainer", "children": [{"name": "Group", "shown": false}]}])"),
                                true);
    load(scene);
    fx.frames(1);
    EXPECT_EQ(find("/Player")->transform().position(), (host::Vec3{1, 0, 2}));
    EXPECT_FALSE(shown("/Placement/Level0/Gate"));
    // One frame plus 3.8 seconds stays short of the four-second delay, and the next 0.3 seconds
    // pass it.
    fx.seconds(3.8);
    EXPECT_FALSE(shown("/Placement/Level0/Enemies/Group"));
    fx.seconds(0.3);
    EXPECT_TRUE(shown("/Placement/Level0/Enemies/Group"));
    kill(spawn_bot());
    fx.frames(1);
    EXPECT_FALSE(shown("/Placement/Level0/Exit"));
    kill(spawn_bot());
    fx.frames(1);
    EXPECT_TRUE(shown("/Placement/Level0/Exit"));
}

// The bar sits in the wave layout, which is shown while the manager is still being created. Its
// target is therefore checked only after a frame has run.
TEST_F(ArenaTest, HealthBarsShownDuringTheManagersCreationFindThePlayerLater) {
    json scene = base_arena();
    root(scene, "Layouts")["children"][0]["children"].push_back(json::parse(R"({"name": "Bar",
        "position": [0, 0, 5], "components": [{"type": "LookAtPlayerScript", "HB": "."}]})"));
    load(scene);
    auto* look = find("/Layouts/Waves/Bar")->get_component<game::LookAtPlayerScript>();
    fx.frames(1);
    EXPECT_EQ(look->target.get(), find("/Player"));
    // The player stands at (0, 0, -10): the bar turns to face -Z.
    EXPECT_TRUE(host::approx_equal(find("/Layouts/Waves/Bar")->transform().forward(), host::Vec3{0, 0, -1}));
}

}  // namespace
