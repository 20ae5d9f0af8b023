// The squad results screen in a bundled arena: what it pays for each outcome, how it lists the teams, and
// how it moves on to the next arena.
#include <gtest/gtest.h>

#include <string>

#include "SquadFixture.h"
#include "game/arena/TDMPlayerSpawnHandler.h"
#include "game/arena/TDMTimeHandlerScript.h"
#include "game/arena/TDMVictoryDefeatScript.h"
#include "game/arena/UIManagerScript.h"

namespace {

using game::PlayerInfo;
using game::TDMVictoryDefeatScript;
using moxie::test::SquadTest;

// One finished match and what its results screen must show: the kill totals of teams A and B, the
// coins added to the purse, the picture on the banner and the line written to the log.
struct Outcome {
    const char* name;
    int a, b;
    bool by_clock;  // the clock ran out rather than a team reaching 45
    int coins;
    const char* banner;
    const char* line;
};

class SquadOutcome : public SquadTest, public ::testing::WithParamInterface<Outcome> {};

// Runs once for each row of the table below. The totals are written straight into the manager, so
// no kill has to be played out to reach a score.
TEST_P(SquadOutcome, PaysAndShowsTheBannerOfTheOutcome) {
    const Outcome& o = GetParam();
    start_match();
    // A purse that is not empty shows that the pay is added and does not replace what was there: a
    // win must leave 100 + 5000 = 5100.
    prefs().set_int("haveCoins", 100);
    dtm().TeamAKills = o.a;
    dtm().TeamBKills = o.b;
    if (o.by_clock) {
        // 0.02 s is a little more than one frame at 60 a second, so three frames (0.05 s) carry
        // the clock past zero and the clock itself opens the results.
        get<game::TDMTimeHandlerScript>("/Canvas/SquadUI/Clock")->time = 0.02f;
        fx.frames(3);
        EXPECT_TRUE(fx.logged("timesUp "));
    } else {
        // A match decided by kills is ended by calling the manager directly; the clock plays no
        // part.
        dtm().EnableResultScreen();
    }
    ASSERT_TRUE(shown("/Canvas/TDMResults"));
    EXPECT_TRUE(fx.logged(o.line));
    EXPECT_EQ(prefs().get_int("haveCoins"), 100 + o.coins);
    EXPECT_EQ(get<host::Image>("/Canvas/TDMResults/Banner")->picture, fx.world.picture(o.banner));
    EXPECT_EQ(text("/Canvas/TDMResults/TeamA/Total"), std::to_string(o.a));
    EXPECT_EQ(text("/Canvas/TDMResults/TeamB/Total"), std::to_string(o.b));
    EXPECT_EQ(prefs().get_int("isTDMPlayed"), 1);
    // The results stop game time, so whatever the screen does from here on has to run on real
    // time.
    EXPECT_FLOAT_EQ(host::time::scale(), 0.0f);
    EXPECT_TRUE(game::UIManagerScript::Insatnce->isGamePause);
    EXPECT_FALSE(shown("/Canvas/SquadUI"));
    // The match stays frozen, and the screen is counted once.
    fx.seconds(1.0);
    // Sixty more frames with the screen up must neither pay again nor count another match: both
    // values are the ones read above.
    EXPECT_EQ(prefs().get_int("isTDMPlayed"), 1);
    EXPECT_EQ(prefs().get_int("haveCoins"), 100 + o.coins);
}

INSTANTIATE_TEST_SUITE_P(Scores, SquadOutcome,
                         ::testing::Values(Outcome{"Win", 45, 30, false, 5000, "tdm_win", "you Win!"},
                                           Outcome{"Loss", 30, 45, false, 2500, "tdm_loss", "you Lose!"},
                                           Outcome{"DrawAtTimeOut", 20, 20, true, 3500, "tdm_draw",
                                                   "you Draw!"}),
                         [](const auto& case_) { return std::string(case_.param.name); });

// Builds a team member with a given score. The constructor's third argument is left null, as these
// tests check names and numbers only.
PlayerInfo record(int id, const char* name, int kills, int deaths) {
    PlayerInfo p(id, name, nullptr);
    p.playerKills = kills;
    p.playerDeaths = deaths;
    return p;
}

TEST_F(SquadTest, ListsEachTeamByKillsOnCopiesAndNamesTheTopKiller) {
    start_match();
    // Kills of 3, 5, 0 and 5 must come out as Me, Dee, Ann, Cid. Me and Dee tie on 5, which is
    // what makes the order of equals visible.
    dtm().teamAplayersData = {record(0, "Ann", 3, 1), record(1, "Me", 5, 2), record(2, "Cid", 0, 4),
                              record(3, "Dee", 5, 0)};
    // More members than the screen has rows: the rows there are show.
    dtm().teamBplayersData = {record(0, "Bo", 5, 1),  record(1, "Bix", 1, 1), record(2, "Bly", 2, 2),
                              record(3, "Bud", 0, 3), record(4, "Bex", 9, 0), record(5, "Bam", 0, 0)};
    dtm().EnableResultScreen();
    const auto* r = get<TDMVictoryDefeatScript>("/Canvas/TDMResults");
    // A fatal check, because the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(r->TeamAPlayers.size(), 4u);
    // Equal kills keep their team order.
    EXPECT_EQ(r->TeamAPlayers[0].playerName, "Me");
    EXPECT_EQ(r->TeamAPlayers[1].playerName, "Dee");
    EXPECT_EQ(r->TeamAPlayers[2].playerName, "Ann");
    EXPECT_EQ(text("/Canvas/TDMResults/TeamA/Row1/Name"), "Dee");
    EXPECT_EQ(text("/Canvas/TDMResults/TeamA/Row0/Kills"), "5");
    // The last row is Cid with no kills, so the 4 deaths show that a row's deaths move together
    // with its name.
    EXPECT_EQ(text("/Canvas/TDMResults/TeamA/Row3/Deaths"), "4");
    EXPECT_EQ(text("/Canvas/TDMResults/TeamB/Row0/Name"), "Bex");
    // Team B sorts to Bex 9, Bo 5, Bly 2, Bix 1, then Bud and Bam on 0. With four rows, Bix is the
    // last one listed and the two without kills fall off.
    EXPECT_EQ(text("/Canvas/TDMResults/TeamB/Row3/Name"), "Bix");
    EXPECT_TRUE(shown("/Canvas/TDMResults/TeamB/Row3"));
    EXPECT_EQ(dtm().teamAplayersData[0].playerName, "Ann");  // the match's own lists are not reordered
    // Bex's 9 beats team A's best of 5. She is fifth in the match's list, so the top killer has to
    // come from the whole team and not from its first four members.
    EXPECT_EQ(text("/Canvas/TDMResults/TopKiller/Name"), "Bex");
    EXPECT_EQ(text("/Canvas/TDMResults/TopKiller/Kills"), "9");
}

// The best score in each team and the name that must then stand as top killer.
struct Top {
    const char* name;
    int best_a, best_b;  // -1: the team has no member
    const char* shown;
};

class SquadTopKiller : public SquadTest, public ::testing::WithParamInterface<Top> {};

TEST_P(SquadTopKiller, TeamAsBestUnlessTeamBsHasMoreKills) {
    const Top& t = GetParam();
    start_match();
    dtm().teamAplayersData.clear();
    dtm().teamBplayersData.clear();
    // A score of 0 still adds a member, while -1 leaves the team empty. In TeamBEmpty, Me is
    // therefore named with no kills at all.
    if (t.best_a >= 0) dtm().teamAplayersData.push_back(record(1, "Me", t.best_a, 0));
    if (t.best_b >= 0) dtm().teamBplayersData.push_back(record(0, "Bo", t.best_b, 0));
    // A mark set beforehand: with both teams empty it must still be there, which shows that the
    // screen left the label alone.
    get<host::Text>("/Canvas/TDMResults/TopKiller/Name")->text = "-";
    dtm().EnableResultScreen();
    EXPECT_EQ(text("/Canvas/TDMResults/TopKiller/Name"), t.shown);
}

INSTANTIATE_TEST_SUITE_P(Teams, SquadTopKiller,
                         ::testing::Values(Top{"TiedGoesToTeamA", 7, 7, "Me"}, Top{"TeamBAhead", 6, 7, "Bo"},
                                           Top{"TeamAEmpty", -1, 2, "Bo"}, Top{"TeamBEmpty", 0, -1, "Me"},
                                           Top{"BothEmpty", -1, -1, "-"}),
                         [](const auto& case_) { return std::string(case_.param.name); });

TEST(TDMVictoryDefeatScript, TheArenaCycleNeverGoesPastTheLastArena) {
    // Pairs of an arena and the one after it. The step is plus one (3 to 4, -1 to 0), except that
    // 6 goes round to 1, not to 0, and 7 stays at 7.
    const std::pair<int, int> cases[] = {{6, 1}, {0, 1}, {3, 4}, {5, 6}, {7, 7}, {-1, 0}};
    for (const auto& [from, to] : cases) EXPECT_EQ(TDMVictoryDefeatScript::NextArena(from), to) << from;
}

TEST_F(SquadTest, CountsDownThirtySecondsAndMovesOnOnceToTheNextArena) {
    // Arena 6 is the one from which the cycle wraps; its scene is Arena_7, as scene names count
    // one higher than the ids.
    start_match(4, 6);
    dtm().EnableResultScreen();
    EXPECT_EQ(text("/Canvas/TDMResults/Timer"), "10 Sec.");
    // The label starts at 10 and drops by one every three seconds, so ten steps make the thirty
    // seconds. At 2.95 s the first step is still to come, and at 3.05 s it has just passed.
    fx.seconds(2.95);
    EXPECT_EQ(text("/Canvas/TDMResults/Timer"), "10 Sec.");
    fx.seconds(0.1);
    EXPECT_EQ(text("/Canvas/TDMResults/Timer"), "9 Sec");
    EXPECT_EQ(host::audio().play_count("arena_timerTik"), 1u);
    // 3.05 + 26.9 = 29.95 s: a moment before the count ends, the old arena must still be active.
    fx.seconds(26.9);
    EXPECT_EQ(host::active_scene_name(), "Arena_7");
    // Next pressed as the count ends: one move on, from arena 6 to arena 1.
    ASSERT_TRUE(get<host::Button>("/Canvas/TDMResults/BtnNext")->press());
    // Takes the time to 30.15 s, past the end of the count, so the button and the count have both
    // asked to move on.
    fx.seconds(0.2);
    EXPECT_EQ(host::active_scene_name(), "Arena_2");
    // A second move would have gone from 1 to 2.
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedEnvID, 1);
    // The next match must not inherit the stopped time of the results.
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    EXPECT_EQ(prefs().get_int("isTDMPlayed"), 1);
}

TEST_F(SquadTest, AnArenaTheHolderDoesNotNameLeadsBackToTheMenu) {
    start_match();
    // Leaves the holder with a name for arena 0 alone. This has to follow start_match, which needs
    // that name to load the arena.
    game::MMStatsHolder::Instance->envSceneName.resize(1);
    dtm().EnableResultScreen();
    // Pressed twice before a frame runs: the id goes from 0 to 1 and the second press must not
    // take it to 2.
    get<TDMVictoryDefeatScript>("/Canvas/TDMResults")->BtnNextTDMMatch();
    get<TDMVictoryDefeatScript>("/Canvas/TDMResults")->BtnNextTDMMatch();
    fx.frames(1);
    EXPECT_EQ(host::active_scene_name(), "MM");
    EXPECT_EQ(game::MMStatsHolder::Instance->selectedEnvID, 1);
}

TEST_F(SquadTest, TheRespawnCountDownLeavesAFinishedMatchFrozen) {
    start_match();
    host::time::set_scale(0.3f);
    find("/Canvas/SquadUI/Respawn")->set_shown(true);
    // The panel counts five real seconds. At a scale of 0.3 only about 1.5 s of game time go by,
    // so a count in game time would still have the panel up.
    fx.seconds(5.05);
    EXPECT_FALSE(shown("/Canvas/SquadUI/Respawn"));
    EXPECT_FLOAT_EQ(host::time::scale(), 1.0f);
    // Now the match ends while the panel counts (on a results screen that leaves it up): the results
    // keep the match stopped.
    auto& hide = get<TDMVictoryDefeatScript>("/Canvas/TDMResults")->objToDisable;
    // Hiding SquadUI would hide the respawn panel inside it too, so it is taken off the list and
    // the count can run on under the results.
    std::erase_if(hide,
                  [this](const host::Ref<host::Object>& o) { return o.get() == find("/Canvas/SquadUI"); });
    find("/Canvas/SquadUI/Respawn")->set_shown(true);
    fx.seconds(2.0);
    dtm().EnableResultScreen();
    // 2.0 + 3.5 = 5.5 s, so the respawn count ends while the results are up.
    fx.seconds(3.5);
    EXPECT_TRUE(shown("/Canvas/TDMResults"));
    EXPECT_FALSE(shown("/Canvas/SquadUI/Respawn"));
    // The panel has closed as usual, but the scale of 1 that it set in the first half of this test
    // must not be set here.
    EXPECT_FLOAT_EQ(host::time::scale(), 0.0f);
}

}  // namespace
