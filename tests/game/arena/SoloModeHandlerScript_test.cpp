/*
 * Checks how enemies enter a solo level: wave sizes, health by level, random totals, spawn points,
 * and enemies that could not be created. The handler holds those still to come in onHoldEnemies
 * and counts arrivals in aliveEnemies, which starts at -1. The first wave arrives three seconds
 * in, so most tests wait 3.1 seconds; later waves follow from kills, which the tests make by
 * setting health to 0. Tests that run over many seeds build a new store and Fixture for each seed,
 * so no state is carried over.
 */
#include <gtest/gtest.h>

#include <set>

#include "ArenaFixture.h"
#include "game/profile/MMStatsHolder.h"

namespace {

using game::SoloModeHandlerScript;
using moxie::test::ArenaTest;
using nlohmann::json;

// A dead bot can still be among the objects found, so the count goes by health and not by the
// number of handlers.
std::size_t live_bots() {
    std::size_t n = 0;
    for (auto* b : host::find_objects_of_type<game::TPS_EnemyHandlerScript>())
        if (!b->object().get_component<pkg::shooter::HealthController>()->is_dead()) ++n;
    return n;
}

// Returns null once no bot is left alive, which is what ends the kill loop in the wave test.
host::Object* first_live_bot() {
    for (auto* b : host::find_objects_of_type<game::TPS_EnemyHandlerScript>())
        if (!b->object().get_component<pkg::shooter::HealthController>()->is_dead()) return &b->object();
    return nullptr;
}

TEST(SoloWaves, FiveEnemiesComeTwoOrThreeAtATimeEachWaveWhenOneIsLeft) {
    std::set<std::size_t> first_waves;
    // The seed decides the random draws, so each round may open with a different wave size; the
    // sizes are gathered to check at the end that both 2 and 3 came up.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::string error;
        auto store = host::Prefs::open(":memory:", error);
        host::set_current_prefs(store.get());
        moxie::test::Fixture f(seed);
        f.add_template("Bot", ArenaTest::bot_template().dump());
        f.load(ArenaTest::base_arena().dump());
        auto* solo = host::find_object_of_type<SoloModeHandlerScript>();
        ASSERT_TRUE(solo);
        EXPECT_EQ(solo->aliveEnemies, -1);
        // The two waits bracket the start: nobody at 2.9 seconds, the first wave at 3.1.
        f.seconds(2.9);
        EXPECT_EQ(live_bots(), 0u);
        f.seconds(0.2);
        const std::size_t first = live_bots();
        first_waves.insert(first);
        EXPECT_TRUE(first == 2 || first == 3);
        // The level has five enemies, so a first wave of 2 leaves 3 on hold.
        EXPECT_EQ(solo->onHoldEnemies, 5 - static_cast<int>(first));

        std::size_t created = first;
        int killed = 0;
        while (host::Object* bot = first_live_bot()) {
            // No time passes between the two counts, so a new wave has to arrive within the
            // set_health call itself. Without one, the count just drops by one. With one it ends
            // higher: from 2 before to 4 after means that 1 was left and 4 - 1 = 3 came.
            const std::size_t before = live_bots();
            bot->get_component<pkg::shooter::HealthController>()->set_health(0);
            ++killed;
            const std::size_t after = live_bots();
            if (after > before - 1) {
                // A new wave only ever arrives while one enemy of the previous one still stands.
                EXPECT_EQ(before - 1, 1u);
                const std::size_t wave = after - (before - 1);
                EXPECT_LE(wave, 3u);
                created += wave;
            }
            // Stops the loop if enemies kept coming beyond the level's total.
            ASSERT_LE(killed, 5);
        }
        EXPECT_EQ(created, 5u);
        EXPECT_EQ(killed, 5);
        EXPECT_TRUE(solo->allEnemiesSpawned);
        std::size_t errors = 0;
        // The message must appear once in the log at error level; entries with the same text at
        // another level are not counted.
        for (const auto& e : host::the_log().entries())
            if (e.text == "Enemies Being All Spawned!" && e.level == host::LogLevel::error) ++errors;
        EXPECT_EQ(errors, 1u);
        EXPECT_EQ(f.find("/Canvas/Counter")->get_component<host::Text>()->text, "5/5");
        EXPECT_EQ(store->get_int("PlayerKills"), 5);
        f.seconds(7.1);
        EXPECT_TRUE(f.find("/Canvas/Complete")->shown());
        // Five kills at 400 coins each; setting health to 0 counts no headshot.
        EXPECT_EQ(store->get_int("haveCoins"), 2000);
        host::set_current_prefs(nullptr);
    }
    EXPECT_EQ(first_waves, (std::set<std::size_t>{2, 3}));
}

// Health is roll + 15 * level + 150, and a sum above 1000 becomes 1100. Level 55 with a roll of 25
// gives 25 + 825 + 150 = 1000 and stays, while a roll of 26 gives 1001 and jumps to 1100. At level
// 56 even the lowest roll, 20, gives 1010.
TEST(SoloWaves, EnemyHealthScalesWithTheLevel) {
    struct Case {
        int level, roll, health;
    } cases[] = {{0, 20, 170},   {0, 49, 199},   {10, 20, 320},  {55, 20, 995},
                 {55, 25, 1000}, {55, 26, 1100}, {55, 49, 1100}, {56, 20, 1100}};
    for (const auto& c : cases)
        EXPECT_EQ(SoloModeHandlerScript::EnemyHealth(c.level, c.roll), c.health) << c.level << " " << c.roll;
}

class LevelHealthTest : public ArenaTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelHealthTest, SpawnedEnemiesCarryTheLevelHealthIntoTheirAI) {
    const int level = GetParam();
    json scene = base_arena();
    json levels = json::array();
    // The list has to reach up to the chosen level, since selectedLevelID is used as an index into
    // it.
    for (int i = 0; i <= level; ++i)
        levels.push_back({{"LevelNo", std::to_string(i + 1)}, {"envID", 0}, {"enemiesInLevel", 3}});
    holder_of(scene)["LevelsData"] = levels;
    holder_of(scene)["selectedLevelID"] = level;
    load(scene);
    fx.seconds(3.1);
    const auto bots = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_GE(bots.size(), 2u);
    for (auto* b : bots) {
        // Rolls run from 20 to 49, so the range is 29 wide: 170 to 199 at level 0. At level 55 it
        // starts at 995 and is cut off at 1000, above which the value is 1100.
        const int lo = level == 55 ? 995 : 20 + 15 * level + 150;
        if (b->health != 1100) {
            EXPECT_GE(b->health, lo);
            EXPECT_LE(b->health, std::min(lo + 29, 1000));
        } else {
            EXPECT_GE(level, 55);
        }
        if (level >= 56) {
            EXPECT_EQ(b->health, 1100);
        }
        // The AI's maximum health is the level's, not the template's.
        auto* hc = b->object().get_component<pkg::shooter::HealthController>();
        EXPECT_EQ(hc->max_health, b->health);
        EXPECT_EQ(hc->health(), b->health);
        EXPECT_EQ(b->object().get_component<pkg::shooter::AIShooter>()->max_health(), b->health);
    }
}

// One level well below the limit, the one where both outcomes occur, and the first where each roll
// goes over it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelHealthTest, ::testing::Values(0, 55, 56));

TEST_F(ArenaTest, RandomEnemyLevelsDrawTheirTotalAndWriteItBack) {
    json scene = base_arena();
    holder_of(scene)["LevelsData"][0]["isRandonEnemies"] = true;
    load(scene);
    const int n = solo()->enemiesInSelectedLevel;
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 6);
    // The drawn total replaces the one in the level data, so the holder, the handler and the
    // manager all agree on it.
    EXPECT_EQ(game::MMStatsHolder::Instance->LevelsData[0].enemiesInLevel, n);
    EXPECT_EQ(gm()->totalInLevelEnemy, n);
}

TEST(SoloWaves, TheFirstRandomLevelDrawsEachOfThreeToSixEnemiesAndNoOther) {
    std::set<int> totals;
    // The total is drawn while the scene loads, so no time has to pass. Forty seeds are run so
    // that each of the four totals turns up, and comparing whole sets also rules out a 2 or a 7.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::string error;
        auto store = host::Prefs::open(":memory:", error);
        host::set_current_prefs(store.get());
        moxie::test::Fixture f(seed);
        f.add_template("Bot", ArenaTest::bot_template().dump());
        json scene = ArenaTest::base_arena();
        ArenaTest::holder_of(scene)["LevelsData"][0]["isRandonEnemies"] = true;
        f.load(scene.dump());
        auto* solo = host::find_object_of_type<SoloModeHandlerScript>();
        ASSERT_TRUE(solo);
        totals.insert(solo->enemiesInSelectedLevel);
    }
    EXPECT_EQ(totals, (std::set<int>{3, 4, 5, 6}));
}

TEST_F(ArenaTest, PlayerStartsOnASpawnPointAndEnemiesOnTheFallbackPoints) {
    load(base_arena());
    EXPECT_EQ(find("/Player")->transform().position(), (host::Vec3{0, 0, -10}));
    fx.seconds(3.1);
    for (auto* b : host::find_objects_of_type<game::TPS_EnemyHandlerScript>()) {
        const host::Vec3 p = b->transform().position();
        EXPECT_TRUE(p == (host::Vec3{0, 0, 10}) || p == (host::Vec3{4, 0, 10}));
    }
}

TEST_F(ArenaTest, DetectorSpawnPointsComeFirst) {
    json scene = base_arena();
    // The detector reaches 20 around x = 50. Near at 55 is 5 away and is found; Far at 150 is 100
    // away and is not. With one point found, the fallback points stay unused and all enemies come
    // at Near.
    auto& waves = root(scene, "Layouts")["children"][0]["children"];
    waves.push_back(json::parse(R"({"name": "Detector", "position": [50, 0, 0],
        "components": [{"type": "EnemySpawningPointDetector", "radius": 20}]})"));
    waves.push_back(json::parse(R"({"name": "Near", "layer": 19, "position": [55, 0, 0],
        "components": [{"type": "SphereCollider", "isTrigger": true}]})"));
    waves.push_back(json::parse(R"({"name": "Far", "layer": 19, "position": [150, 0, 0],
        "components": [{"type": "SphereCollider", "isTrigger": true}]})"));
    load(scene);
    fx.seconds(3.1);
    ASSERT_EQ(solo()->EnemiesSpawnPoints.size(), 1u);
    EXPECT_EQ(solo()->EnemiesSpawnPoints[0].get(), find("/Layouts/Waves/Near"));
    for (auto* b : host::find_objects_of_type<game::TPS_EnemyHandlerScript>())
        EXPECT_EQ(b->transform().position(), (host::Vec3{55, 0, 0}));
}

// An enemy whose copy could not be made stays in the level's stock, so the level's total stays reachable:
// with no template nothing is counted, and once copies can be made (here one pick in two) every enemy of
// the total comes and the level completes.
TEST_F(ArenaTest, AnEnemyNotCreatedStaysInTheStockAndTheLevelCanStillBeWon) {
    load(base_arena());
    const std::vector<host::TemplateRef> templates = gm()->Enemies;
    // The list is not empty but holds one blank entry, so each pick fails. The templates are kept
    // aside first because they are needed again below.
    gm()->Enemies = {host::TemplateRef{}};
    fx.seconds(3.1);
    EXPECT_EQ(live_bots(), 0u);
    EXPECT_EQ(solo()->onHoldEnemies, 5);
    // Still the starting value: an enemy that failed to arrive is not counted as alive, just as it
    // is not taken from the stock.
    EXPECT_EQ(solo()->aliveEnemies, -1);
    EXPECT_GE(fx.log_count("[game] SoloModeHandlerScript: no enemy template; enemy not created"), 1u);

    // The level keeps running through the change and nothing restarts it, so the handler has to go
    // on trying by itself. The loop gives it up to 200 steps of half a second.
    gm()->Enemies = {templates[0], host::TemplateRef{}};
    int killed = 0;
    for (int i = 0; i < 200 && killed < 5; ++i) {
        fx.seconds(0.5);
        if (host::Object* bot = first_live_bot()) {
            bot->get_component<pkg::shooter::HealthController>()->set_health(0);
            ++killed;
        }
    }
    EXPECT_EQ(killed, 5);
    EXPECT_EQ(gm()->totalKilledEnemies, 5);
    EXPECT_EQ(solo()->onHoldEnemies, 0);
    EXPECT_EQ(text("/Canvas/Counter"), "5/5");
    fx.seconds(7.1);
    EXPECT_TRUE(shown("/Canvas/Complete"));
}

TEST_F(ArenaTest, WithNoSpawnPointEnemiesComeAtTheHandlerAndStayInTheStock) {
    json scene = base_arena();
    auto& waves = root(scene, "Layouts")["children"][0]["children"];
    // Moves the handler to a place of its own and empties the group of fallback points, so that a
    // spawn at (7, 0, 7) can only come from the handler's position.
    waves[0]["position"] = json::array({7, 0, 7});
    waves[2]["children"] = json::array();
    load(scene);
    fx.seconds(3.1);
    const auto bots = host::find_objects_of_type<game::TPS_EnemyHandlerScript>();
    ASSERT_GE(bots.size(), 2u);
    for (auto* b : bots) EXPECT_EQ(b->transform().position(), (host::Vec3{7, 0, 7}));
    // The books stay balanced: with two bots out, three are on hold, and aliveEnemies stands at -1
    // + 2 = 1.
    EXPECT_EQ(solo()->onHoldEnemies + static_cast<int>(bots.size()), 5);
    EXPECT_EQ(solo()->aliveEnemies, static_cast<int>(bots.size()) - 1);
}

}  // namespace
