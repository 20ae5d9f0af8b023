// The squad match in a bundled arena: the teams' records, the credits of the death rule, the bots' and
// the player's respawns, the end of the match, and no respawn from a manager on its way out.
#include <gtest/gtest.h>

#include <string>

#include "SquadFixture.h"
#include "game/arena/KillGuiHandler.h"
#include "game/arena/TDMGamePlayHnadlerScript.h"
#include "host/audio.h"
#include "host/math.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/CharacterMotor.h"

namespace {

using game::PlayerCompanionHandlerScript;
using game::TDM_EnemyController;
using moxie::test::SquadTest;

// The nearest of the points to p, and how near.
float nearest(const std::vector<host::Ref<host::Object>>& points, host::Vec3 p) {
    float best = 1e9f;
    for (const auto& r : points)
        if (r) best = std::min(best, host::distance(r->transform().position(), p));
    return best;
}

class SquadStart : public SquadTest, public ::testing::WithParamInterface<int> {};

TEST_P(SquadStart, BuildsBothTeamsFromTheLobbyAndSpawnsThem) {
    const int team_a = GetParam();
    start_match(team_a);
    const auto& a = dtm().teamAplayersData;
    ASSERT_EQ(a.size(), static_cast<std::size_t>(team_a));
    EXPECT_EQ(a[1].playerID, 1);
    EXPECT_EQ(a[1].playerName, "Me");
    EXPECT_EQ(a[1].playerFlagSprite, fx.world.picture("flag_1"));
    ASSERT_EQ(dtm().teamBplayersData.size(), 4u);
    EXPECT_EQ(dtm().teamBplayersData[3].playerName, "Bud");
    EXPECT_EQ(prefs().get_int("isTDMT"), 1);
    EXPECT_FALSE(shown("/Canvas/SoloUI"));
    EXPECT_TRUE(shown("/Canvas/SquadUI"));
    EXPECT_LT(nearest(dtm().teamAPos, find("/Player")->transform().position()), 0.01f);

    // The player's mates are the members other than the player, named and flagged as the lobby drew them.
    const auto mates = bots<PlayerCompanionHandlerScript>();
    ASSERT_EQ(mates.size(), static_cast<std::size_t>(team_a - 1));
    for (host::Object* m : mates) {
        const auto* mate = m->get_component<PlayerCompanionHandlerScript>();
        EXPECT_NE(mate->companionID, 1);
        EXPECT_EQ(mate->companionName->text, a[mate->companionID].playerName);
        EXPECT_EQ(mate->companionFlag->picture, a[mate->companionID].playerFlagSprite);
        EXPECT_LT(nearest(dtm().teamAPos, m->transform().position()), 1.0f);  // walking off from it
    }
    EXPECT_EQ(bots<TDM_EnemyController>().size(), 4u);
}
INSTANTIATE_TEST_SUITE_P(TeamASizes, SquadStart, ::testing::Values(2, 3, 4));

// One death and what it credits: whose kill, the feed's line, which score.
struct Credit {
    const char* name;
    bool team_a_bot;  // the dead bot is a mate of the player's
    int member;       // the dead bot's place in its team
    int shootByID, shooterID;
    int credited_team;  // 0 none, 1 team A, 2 team B
    const char* killer;
    const char* victim;
    const char* line;
};

class SquadCredit : public SquadTest, public ::testing::WithParamInterface<Credit> {};

TEST_P(SquadCredit, TheDeathRuleCreditsTheShooterAndItsTeam) {
    const Credit& c = GetParam();
    start_match();
    host::Object* b =
        c.team_a_bot ? bot<PlayerCompanionHandlerScript>(c.member) : bot<TDM_EnemyController>(c.member);
    ASSERT_TRUE(b);
    shoot_dead(b, c.shootByID, c.shooterID);
    health(b).set_health(0);  // a second blow on the dead counts nothing
    EXPECT_TRUE(fx.logged(c.line)) << c.line;
    const auto& a = dtm().teamAplayersData;
    const auto& bteam = dtm().teamBplayersData;
    EXPECT_EQ(dtm().TeamAKills, c.credited_team == 1 ? 1 : 0);
    EXPECT_EQ(dtm().TeamBKills, c.credited_team == 2 ? 1 : 0);
    int member_kills = 0;
    for (const auto& p : a) member_kills += p.playerKills;
    for (const auto& p : bteam) member_kills += p.playerKills;
    const auto& shooters = c.credited_team == 1 ? a : bteam;
    const bool known = c.shooterID >= 0 && c.shooterID < static_cast<int>(shooters.size());
    EXPECT_EQ(member_kills, c.credited_team != 0 && known ? 1 : 0);
    if (c.credited_team != 0 && known) {
        EXPECT_EQ(kills(shooters, c.shooterID), 1);
    }
    const bool fed = c.credited_team != 0;
    EXPECT_EQ(shown("/Canvas/SquadUI/KillFeed/Slot0"), fed);
    if (fed) {
        EXPECT_EQ(text("/Canvas/SquadUI/KillFeed/Slot0/By"), c.killer);
        EXPECT_EQ(text("/Canvas/SquadUI/KillFeed/Slot0/Person"), c.victim);
    }
    EXPECT_FALSE(shown("/Canvas/SquadUI/KillFeed/Slot1"));
    EXPECT_EQ(prefs().get_int("PlayerKills"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, SquadCredit,
    ::testing::Values(
        Credit{"EnemyShotByThePlayer", false, 2, 1, 1, 1, "Me", "Bly", "Shooted By Player!"},
        Credit{"EnemyShotByAMate", false, 0, 2, 3, 1, "Dee", "Bo",
               "Shooted By Companion ! Who's Own ID is :3"},
        Credit{"MateShotByAnEnemy", true, 2, 1, 3, 2, "Bud", "Cid", "Death By Enemy ! Who's Own ID is : 3"},
        Credit{"MateNobodyShot", true, 0, 0, 0, 0, "", "", "DEATH! SB :0"},
        // A shooter the team does not have: the feed names nobody rather than failing.
        Credit{"EnemyShotByAnUnknownMember", false, 1, 1, 9, 1, "", "Bix", "Shooted By Player!"}),
    [](const auto& case_) { return std::string(case_.param.name); });

TEST_F(SquadTest, ARemovedMateComesBackTenSecondsLaterAsTheSameMember) {
    start_match();
    host::Object* cid = bot<PlayerCompanionHandlerScript>(2);
    ASSERT_TRUE(cid);
    shoot_dead(cid, 1, 0);
    fx.seconds(5.05);  // the body goes after 5 s: that is when the death is counted
    EXPECT_EQ(bot<PlayerCompanionHandlerScript>(2), nullptr);
    EXPECT_EQ(deaths(dtm().teamAplayersData, 2), 1);
    fx.seconds(9.9);
    EXPECT_EQ(bot<PlayerCompanionHandlerScript>(2), nullptr);
    fx.seconds(0.2);
    host::Object* back = bot<PlayerCompanionHandlerScript>(2);
    ASSERT_TRUE(back);
    const auto* mate = back->get_component<PlayerCompanionHandlerScript>();
    EXPECT_EQ(mate->companionName->text, "Cid");
    EXPECT_EQ(mate->companionFlag->picture, fx.world.picture("flag_2"));
    EXPECT_LT(nearest(dtm().teamAPos, back->transform().position()), 1.0f);
    EXPECT_EQ(deaths(dtm().teamAplayersData, 2), 1);
    EXPECT_EQ(bots<PlayerCompanionHandlerScript>().size(), 3u);
}

TEST_F(SquadTest, ARemovedEnemyComesBackAtATeamBPointAndShootsAsItsMember) {
    start_match();
    shoot_dead(bot<TDM_EnemyController>(3), 1, 1);
    fx.seconds(15.1);
    host::Object* back = bot<TDM_EnemyController>(3);
    ASSERT_TRUE(back);
    EXPECT_LT(nearest(dtm().teamBPos, back->transform().position()), 1.0f);
    EXPECT_EQ(deaths(dtm().teamBplayersData, 3), 1);
    EXPECT_EQ(bots<TDM_EnemyController>().size(), 4u);
    EXPECT_FLOAT_EQ(dtm().healthIncrementAmount, 20.0f);  // 10, raised by 10 with no match played yet
    // Its shots carry its team and place as they are when it fires, not as its copy was made.
    back->get_component<TDM_EnemyController>()->companionID = 2;
    for (host::Object* mate : bots<PlayerCompanionHandlerScript>()) mate->set_shown(false);
    host::Object* player = find("/Player");
    player->transform().set_position(back->transform().position() + host::Vec3{0, 0, 4});
    auto* ai = back->get_component<pkg::shooter::AIShooter>();
    const int shots = ai->shots();
    for (int i = 0; i < 300 && ai->shots() == shots; ++i) fx.frames(1);
    ASSERT_GT(ai->shots(), shots);
    EXPECT_EQ(health(player).shootByID, 1);
    EXPECT_EQ(health(player).shooterID, 2);
}

TEST_F(SquadTest, ThePlayersDeathScoresForTeamBAndTheHudBringsThePlayerBack) {
    start_match();
    host::Object* player = find("/Player");
    EXPECT_EQ(health(player).health(), 500);
    EXPECT_FLOAT_EQ(get<host::Image>("/Canvas/PlayerUI/Health")->fill_amount(), 1.0f);
    shoot_dead(player, 1, 2);
    fx.frames(3);
    EXPECT_EQ(fx.log_count("Player is Respawnd!"), 1u);
    EXPECT_TRUE(shown("/Canvas/SquadUI/Respawn"));
    EXPECT_EQ(text("/Canvas/SquadUI/Respawn/Count"), "5");
    player->transform().set_position({30, 0, 30});
    fx.seconds(4.8);
    EXPECT_FALSE(fx.logged("On Respawn Player!"));
    EXPECT_EQ(dtm().TeamBKills, 0);
    fx.seconds(0.3);
    EXPECT_TRUE(fx.logged("On Respawn Player!"));
    EXPECT_EQ(fx.log_count("Player is Respawnd!"), 1u);
    EXPECT_EQ(dtm().TeamBKills, 1);
    for (const auto& p : dtm().teamBplayersData) EXPECT_EQ(p.playerKills, 0) << p.playerName;
    EXPECT_EQ(kills(dtm().teamAplayersData, 1), 0);
    EXPECT_FALSE(health(player).is_dead());
    EXPECT_GT(health(player).health(), 400);
    EXPECT_LT(nearest(dtm().teamAPos, player->transform().position()), 6.0f);
    EXPECT_TRUE(shown("/Canvas/Controls"));
    EXPECT_EQ(text("/Canvas/SquadUI/TeamBScore"), "1");
    fx.seconds(0.3);
    EXPECT_FALSE(shown("/Canvas/SquadUI/Respawn"));
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
}

// Team A reaching 45 writes "Team B Kills" (and team B "Team 1 Kills"): the lines the game writes.
class SquadEnd : public SquadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SquadEnd, The45thKillOpensTheResultsTwoSecondsLater) {
    const bool team_a = GetParam();
    start_match();
    // Level scores: the next kill takes the lead.
    team_a ? dtm().DoIncrementInTeamAKills() : dtm().DoIncrementInTeamBKills();
    const char* lead = team_a ? "arena_takingLeadVO" : "arena_losingLeadVO";
    EXPECT_TRUE(played(std::string(lead) + "_0") || played(std::string(lead) + "_1"));
    (team_a ? dtm().TeamAKills : dtm().TeamBKills) = 43;
    team_a ? dtm().DoIncrementInTeamAKills() : dtm().DoIncrementInTeamBKills();
    EXPECT_FALSE(fx.logged(team_a ? "Team B Kills" : "Team 1 Kills"));
    team_a ? dtm().DoIncrementInTeamAKills() : dtm().DoIncrementInTeamBKills();
    EXPECT_TRUE(fx.logged(team_a ? "Team B Kills" : "Team 1 Kills"));
    EXPECT_EQ(text(team_a ? "/Canvas/SquadUI/TeamAScore" : "/Canvas/SquadUI/TeamBScore"), "45");
    fx.seconds(1.95);
    EXPECT_FALSE(shown("/Canvas/TDMResults"));
    fx.seconds(0.1);
    EXPECT_TRUE(shown("/Canvas/TDMResults"));
    EXPECT_TRUE(fx.logged(team_a ? "you Win!" : "you Lose!"));
}
INSTANTIATE_TEST_SUITE_P(Teams, SquadEnd, ::testing::Values(true, false),
                         [](const auto& case_) { return case_.param ? "TeamA" : "TeamB"; });

TEST_F(SquadTest, ThePlayersKillsRaiseThePointsPopUpUntilItHides) {
    start_match();
    auto* motor = get<pkg::shooter::CharacterMotor>("/Player");
    motor->onKill.raise(bot<TDM_EnemyController>(0));
    EXPECT_TRUE(shown("/Canvas/SquadUI/Points"));
    EXPECT_EQ(text("/Canvas/SquadUI/Points"), "50+");
    fx.seconds(1.0);
    motor->onKill.raise(bot<TDM_EnemyController>(1));
    EXPECT_EQ(text("/Canvas/SquadUI/Points"), "100+");
    fx.seconds(1.2);  // 1.5 s after the first kill, but not after the last
    EXPECT_TRUE(shown("/Canvas/SquadUI/Points"));
    fx.seconds(0.4);
    EXPECT_FALSE(shown("/Canvas/SquadUI/Points"));
    motor->onKill.raise(bot<TDM_EnemyController>(2));
    EXPECT_EQ(text("/Canvas/SquadUI/Points"), "50+");
}

TEST_F(SquadTest, AManagerOnItsWayOutBringsNobodyBack) {
    start_match();
    // Removed this frame: still readable, but a bot removed with it starts no respawn.
    host::remove(&dtm().object());
    EXPECT_FALSE(dtm().CanRespawn());
    dtm().SpawnTeamBCompanion(0);
    dtm().SpawnTeamACompanion(0);
    EXPECT_EQ(deaths(dtm().teamBplayersData, 0), 0);
    EXPECT_EQ(deaths(dtm().teamAplayersData, 0), 0);
    EXPECT_EQ(warnings_with("start_sequence"), 0u);
    fx.frames(1);
    EXPECT_EQ(game::DTMManagerScript::Instance.get(), nullptr);
}

TEST_F(SquadTest, BotsRemovedByTheSceneUnloadAskForNoRespawn) {
    start_match();
    shoot_dead(bot<TDM_EnemyController>(0), 1, 1);
    fx.seconds(4.0);  // the body is still there when the menu loads
    load_scene("MM");
    fx.frames(2);
    EXPECT_EQ(warnings_with("start_sequence"), 0u);
    EXPECT_EQ(host::find_objects_of_type<TDM_EnemyController>().size(), 0u);
}

}  // namespace
