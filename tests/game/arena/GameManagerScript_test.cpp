/*
 * Exercises the match manager in the base arena: counting kills and headshots, crediting shots,
 * moving the cash label, choosing a mode's content and surviving broken scenes. A typical test
 * edits the scene JSON first, loads it, then acts through the manager, a health controller or the
 * player's motor. Edits have to come before load, because the selected mode and level are read as
 * the scene starts. Results are read from the manager's totals, the stored preferences, the canvas
 * and the log, which shows that one event reached each of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ArenaFixture.h"
#include "game/common/coins.h"
#include "game/profile/MMStatsHolder.h"
#include "packages/combat_text/CombatText.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/Projectile.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

// Repeated zero or negative health must count as one death, since each death adds a kill, writes
// to the store and logs a line.
TEST_F(ArenaTest, BotSetToZeroTwiceDiesOnceAndTheDeathEventSeesTheKill) {
    load(base_arena());
    host::Object* bot = spawn_bot();
    auto* hc = health(bot);
    ASSERT_TRUE(hc);
    std::vector<int> kills_seen;
    // The handler records the manager's total at the moment the event fires, so the list shows
    // both how often it fired and whether the kill was already counted.
    hc->onDead.subscribe([&](host::Object*) { kills_seen.push_back(gm()->totalKilledEnemies); });
    const int before = gm()->totalKilledEnemies;

    hc->set_health(0);
    hc->set_health(0);
    // A value below 0 on a bot that is already dead must be as harmless as a second 0.
    hc->set_health(-5);

    // The event comes after the kill is counted, once.
    EXPECT_EQ(kills_seen, std::vector<int>{before + 1});
    EXPECT_EQ(gm()->totalKilledEnemies, before + 1);
    EXPECT_EQ(store->get_int("PlayerKills"), 1);
    EXPECT_EQ(fx.log_count("EnemyDieHere"), 1u);
    EXPECT_TRUE(shown("/Bot/Coin") || bot->find("Coin")->shown());
    EXPECT_FALSE(bot->find("HB")->shown_self());

    // Health above 0 brings the character back; the next 0 is a new death.
    hc->set_health(10);
    EXPECT_FALSE(hc->is_dead());
    hc->set_health(0);
    EXPECT_EQ(kills_seen.size(), 2u);
    EXPECT_EQ(store->get_int("PlayerKills"), 2);

    // The reference becomes empty once the object is destroyed, so it can be tested after the raw
    // pointer must no longer be used. The body goes between 4.9 and 5.1 seconds.
    host::Ref<host::Object> ref(bot);
    fx.seconds(4.9);
    EXPECT_TRUE(ref);
    fx.seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(ArenaTest, ShotsCarryTheShootersIdentityAndHeadShotsCountThroughTheUI) {
    load(base_arena());
    host::Object* bot = spawn_bot({0, 0, 0});
    auto* motor = find("/Player")->get_component<pkg::shooter::CharacterMotor>();
    ASSERT_TRUE(motor);
    auto& popups = pkg::combat_text::combat_text().popups;

    // One unit above the bot's origin hits the body, while the 2.3 used further down hits the
    // head.
    motor->aim_at(bot->transform().position() + host::Vec3{0, 1, 0});
    motor->fire();
    EXPECT_EQ(health(bot)->shootByID, 1);
    EXPECT_EQ(health(bot)->shooterID, 1);
    EXPECT_EQ(health(bot)->health(), health(bot)->max_health - motor->damage);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].over, bot->path());
    EXPECT_EQ(gm()->totalHeadshot, 0);

    // Clearing the shooter's number means that the 1 checked after the second shot can only come
    // from that shot.
    health(bot)->shootByID = 0;
    // The motor has a firing interval, so the test lets it pass before the second shot.
    fx.seconds(motor->fire_interval);
    motor->aim_at(bot->transform().position() + host::Vec3{0, 2.3f, 0});
    motor->fire();
    EXPECT_EQ(gm()->totalHeadshot, 1);
    EXPECT_TRUE(shown("/Canvas/Headshot"));
    // The head carries no health controller, but the hit is the shooter's all the same.
    EXPECT_EQ(health(bot)->shootByID, 1);
    EXPECT_EQ(popups.size(), 2u);
}

// A shot that kills through any collider of a bot (its untagged gun, its head) is the shooter's kill.
TEST_F(ArenaTest, AKillThroughTheGunOrTheHeadIsCreditedToTheShooter) {
    // The extra gun collider stands out to the side and towards the player, so a shot can strike
    // it rather than the body. It has no tag and no health controller of its own.
    json armed = bot_template();
    armed["children"].push_back(json::parse(R"({"name": "Gun", "position": [0.9, 1.2, -0.6],
        "components": [{"type": "BoxCollider", "size": [0.1, 0.2, 0.6]}]})"));
    fx.add_template("ArmedBot", armed.dump());
    load(base_arena());
    // Fires at one named part until the bot is dead. The limit of ten shots keeps a part that
    // passes on no damage from looping forever; the caller then fails on the is_dead check.
    auto shoot_until_dead = [&](const char* part, float x) {
        host::Object* t = fx.world.load_template("ArmedBot");
        host::Object* bot = fx.world.instantiate(*t, host::Pose{{x, 0, 10}, host::Quat::identity()});
        auto* motor = find("/Player")->get_component<pkg::shooter::CharacterMotor>();
        for (int shot = 0; shot < 10 && !health(bot)->is_dead(); ++shot) {
            motor->aim_at(bot->find(part)->transform().position());
            motor->fire();
            fx.seconds(motor->fire_interval);
        }
        return bot;
    };
    float x = 0.0f;
    for (const char* part : {"Gun", "Head"}) {
        SCOPED_TRACE(part);
        // The log keeps growing across both rounds, so the count is taken first and the kill must
        // add exactly one line.
        const std::size_t before = fx.log_count("Shooted By Player!");
        // The bots stand at x = 4 and then x = 8, so the body from the first round is not in the
        // place of the second bot.
        host::Object* bot = shoot_until_dead(part, x += 4.0f);
        ASSERT_TRUE(health(bot)->is_dead());
        EXPECT_GT(pkg::shooter::shot_log().hits_on(bot->find(part)->path()), 0u);
        EXPECT_EQ(health(bot)->shootByID, 1);
        EXPECT_EQ(fx.log_count("Shooted By Player!"), before + 1);
    }
}

// A headshot needs a live target: the head of a bot that is already down counts nothing (it would pay 600).
TEST_F(ArenaTest, AHeadshotOnACorpseIsNotCounted) {
    load(base_arena());
    host::Object* bot = spawn_bot({0, 0, 0});
    auto* motor = find("/Player")->get_component<pkg::shooter::CharacterMotor>();
    kill(bot);
    motor->aim_at(bot->transform().position() + host::Vec3{0, 2.3f, 0});
    // The shot must really be fired and, by the shot log, strike the head. Otherwise a miss would
    // also leave the headshot total at 0 and the test would prove nothing.
    ASSERT_TRUE(motor->fire());
    EXPECT_EQ(pkg::shooter::shot_log().hits_on(bot->path() + "/Head"), 1u);
    EXPECT_EQ(gm()->totalHeadshot, 0);
    EXPECT_FALSE(shown("/Canvas/Headshot"));
    EXPECT_FALSE(ui()->isHeadshot);
}

// The label climbs by ten random steps while the stored balance stays as it was. Ten steps of 10
// to 69 add 100 to 690, so 1000 ends between 1100 and 1690.
TEST_F(ArenaTest, CashLabelRisesByTenStepsOf10To69AndStoresNothing) {
    store->set_int("haveCoins", 1000);
    load(base_arena());
    EXPECT_EQ(text("/Canvas/Cash"), "1000");
    gm()->AddCashInGame();
    int steps = 0;
    int last = 1000;
    // Sixty frames leave room after the tenth step, so an eleventh would be seen and counted.
    for (int i = 0; i < 60; ++i) {
        fx.frames(1);
        // The label is read once per frame, so two steps within one frame would show as one larger
        // step and break the count of 10.
        const int now = game::ParseCoins(text("/Canvas/Cash"));
        if (now != last) {
            ++steps;
            EXPECT_GE(now - last, 10);
            EXPECT_LE(now - last, 69);
            last = now;
        }
    }
    EXPECT_EQ(steps, 10);
    EXPECT_GE(last, 1100);
    EXPECT_LE(last, 1690);
    EXPECT_EQ(store->get_int("haveCoins"), 1000);
}

TEST_F(ArenaTest, SoloStartShowsTheLayoutLevelAndCounter) {
    json scene = base_arena();
    // Level IDs start at 0 while the label starts at 1, so ID 1 is shown as "Level : 2".
    holder_of(scene)["selectedLevelID"] = 1;
    load(scene);
    EXPECT_TRUE(fx.logged("Solo Mode"));
    EXPECT_TRUE(shown("/Layouts/Waves"));
    EXPECT_EQ(gm()->totalInLevelEnemy, 2);
    EXPECT_EQ(text("/Canvas/LevelLabel"), "Level : 2");
    EXPECT_EQ(text("/Canvas/Counter"), "0/2");
    EXPECT_EQ(solo()->aliveEnemies, -1);
    EXPECT_EQ(host::time::scale(), 1.0f);
}

// With no kill to trigger the end, the check has to run when the manager is enabled. The counter
// is then full at 0/0 and green, and the complete screen follows after seven seconds.
TEST_F(ArenaTest, LevelWithNoEnemiesCompletesAsSoonAsTheManagerIsEnabled) {
    json scene = base_arena();
    holder_of(scene)["LevelsData"][0]["enemiesInLevel"] = 0;
    load(scene);
    EXPECT_EQ(text("/Canvas/Counter"), "0/0");
    EXPECT_EQ(fx.get<host::Text>("/Canvas/Counter")->color, (host::Color{0, 1, 0, 1}));
    fx.seconds(6.9);
    EXPECT_FALSE(shown("/Canvas/Complete"));
    fx.seconds(0.2);
    EXPECT_TRUE(shown("/Canvas/Complete"));
}

// One broken scene: name becomes the test's suffix, so it must be unique and use only characters
// valid in a test name; change edits the base scene before loading; line is the log text expected.
struct BrokenSetup {
    const char* name;
    std::function<void(json&)> change;
    const char* line;
};

class BrokenArenaTest : public ArenaTest, public ::testing::WithParamInterface<BrokenSetup> {};

// Logging the problem is only half of the check. The calls afterwards go through parts of the
// manager and UI that may lack their objects in a broken scene, and they must return without
// crashing.
TEST_P(BrokenArenaTest, IsLoggedNotFatal) {
    json scene = base_arena();
    GetParam().change(scene);
    load(scene);
    EXPECT_TRUE(fx.logged(GetParam().line));
    fx.seconds(4.0);
    gm()->SetEnemyCounter();
    gm()->TriggerHeadshot();
    gm()->PlayerHealthRefiller();
    // An ID that no enemy has gives null, so callers have to check the result.
    EXPECT_EQ(gm()->GetEnemyWithID(7), nullptr);
    ui()->BtnOnNextClick();
    fx.frames(2);
}

// Each case breaks one link between the selection and the scene: the holder itself, a level
// record, a layout index, the solo handler or a squad arena. The erase(0) calls depend on the base
// scene's order, so reordering its objects or the layout's children would change what they remove.
INSTANTIATE_TEST_SUITE_P(
    Setups, BrokenArenaTest,
    ::testing::Values(
        BrokenSetup{"NoHolder", [](json& s) { s["objects"].erase(0); },
                    "[game] GameManagerScript: no selection holder; no mode content switched on"},
        BrokenSetup{"LevelPastTheList", [](json& s) { ArenaTest::holder_of(s)["selectedLevelID"] = 9; },
                    "[game] MMStatsHolder: no level record 9"},
        BrokenSetup{"NegativeLevel", [](json& s) { ArenaTest::holder_of(s)["selectedLevelID"] = -1; },
                    "[game] MMStatsHolder: no level record -1"},
        BrokenSetup{"ArenaPastTheLayouts",
                    [](json& s) { ArenaTest::holder_of(s)["LevelsData"][0]["envID"] = 3; },
                    "[game] GameManagerScript.levelPlacementHolder: no entry 3"},
        BrokenSetup{"LayoutWithoutSoloHandler",
                    [](json& s) { ArenaTest::root(s, "Layouts")["children"][0]["children"].erase(0); },
                    "[game] GameManagerScript: no SoloModeHandlerScript in the solo layout"},
        BrokenSetup{"SquadArenaPastTheList",
                    [](json& s) {
                        ArenaTest::holder_of(s)["selectedMode"] = 1;
                        ArenaTest::holder_of(s)["selectedEnvID"] = 2;
                    },
                    "[game] GameManagerScript.TDMEnvDataHolde: no entry 2"}),
    [](const ::testing::TestParamInfo<BrokenSetup>& i) { return std::string(i.param.name); });

// Mode 1 is the squad match. selectedEnvID 1 must show the second arena only, and the solo wave
// layout must stay hidden.
TEST_F(ArenaTest, ModesSwitchOnTheirOwnContent) {
    json scene = base_arena();
    holder_of(scene)["selectedMode"] = 1;
    holder_of(scene)["selectedEnvID"] = 1;
    scene["objects"].push_back(json::parse(R"({"name": "TDM", "shown": false})"));
    scene["objects"].push_back(json::parse(R"({"name": "Env0", "shown": false})"));
    scene["objects"].push_back(json::parse(R"({"name": "Env1", "shown": false})"));
    // This reference is taken after the push_back calls on purpose: they can reallocate the
    // objects array, which would leave an earlier reference dangling.
    auto& gm_fields = root(scene, "GM")["components"][0];
    gm_fields["TDMManager"] = "/TDM";
    gm_fields["TDMEnvDataHolde"] = json::array({"/Env0", "/Env1"});
    load(scene);
    EXPECT_TRUE(fx.logged("TDM Mode"));
    EXPECT_TRUE(shown("/TDM"));
    EXPECT_TRUE(shown("/Env1"));
    EXPECT_FALSE(shown("/Env0"));
    EXPECT_FALSE(shown("/Layouts/Waves"));
    // Headshots are not counted in squad matches.
    gm()->TriggerHeadshot();
    EXPECT_EQ(gm()->totalHeadshot, 0);
}

// The banner shown by the first call is still up at the second, so the second is not counted. The
// field has to be set here for the manager to check it.
TEST_F(ArenaTest, HeadshotBannerBlocksTheManagersCount) {
    load(base_arena());
    gm()->headshot = find("/Canvas/Headshot");
    gm()->TriggerHeadshot();
    gm()->TriggerHeadshot();
    EXPECT_EQ(gm()->totalHeadshot, 1);
    EXPECT_TRUE(shown("/Canvas/Headshot"));
}

// The refill takes the player from 3 back to the full 500. Of the three floating damage calls only
// two may leave a popup, the first in the hit style and the second in the critical style.
TEST_F(ArenaTest, PlayerHealthRefillAndFloatingDamage) {
    load(base_arena());
    health(find("/Player"))->set_health(3);
    gm()->PlayerHealthRefiller();
    EXPECT_EQ(health(find("/Player"))->health(), 500);
    EXPECT_TRUE(fx.logged("Respawned Player"));

    auto& text_popups = pkg::combat_text::combat_text().popups;
    gm()->parentPopupTransform = find("/Canvas");
    gm()->TriggerFloatingDamage(find("/Player"), 0);
    gm()->TriggerFloatingDamage(find("/Player"), 1);
    gm()->TriggerFloatingDamage(find("/Player"), 2);
    ASSERT_EQ(text_popups.size(), 2u);
    EXPECT_EQ(text_popups[0].style, pkg::combat_text::Style::Hit);
    EXPECT_EQ(text_popups[1].style, pkg::combat_text::Style::Critical);
    for (const auto& p : text_popups) {
        // The number is random, so only its range of 13 to 20 is checked. std::stoi throws if the
        // text does not start with a number, which would fail the test too.
        const int n = std::stoi(p.text);
        EXPECT_GE(n, 13);
        EXPECT_LE(n, 20);
        EXPECT_EQ(p.parent, "/Canvas");
    }
}

}  // namespace
