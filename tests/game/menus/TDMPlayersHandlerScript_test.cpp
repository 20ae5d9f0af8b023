// The squad lobby on the bundled menu: both teams drawn from the bot pool with the player second in team
// A, revealed into the holder; Start once both are in; one load of the arena.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameFixture.h"
#include "game/menus/TDMPlayersHandlerScript.h"
#include "game/profile/MMStatsHolder.h"
#include "host/World.h"

namespace {

using game::TDMPlayersHandlerScript;

class LobbyTest : public moxie::test::GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
        // After the first run's defaults.
        prefs().set_string("PlayerName", "Mo");
        // The name and flag are overwritten after the first frame, so the start-up defaults cannot
        // replace them. Each test opens the lobby only after this, and its teams then show "Mo"
        // with flag_7.
        prefs().set_int("SelectedFlagID", 7);
    }
    TDMPlayersHandlerScript& lobby() { return *get<TDMPlayersHandlerScript>("/Canvas/Lobby"); }
    game::MMStatsHolder& holder() { return *game::MMStatsHolder::Instance.get(); }
    void open() { find("/Canvas/Lobby")->set_shown(true); }
    void close() { find("/Canvas/Lobby")->set_shown(false); }
    // Counts the rows on view by adding up true values; a team has at most four places, Row0 to
    // Row3.
    int rows_shown(const char* team) {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += shown(std::string("/Canvas/Lobby/Team") + team + "/Row" + std::to_string(i));
        return n;
    }
};

TEST_F(LobbyTest, DrawsFourEnemiesAndTwoToFourMatesWithThePlayerSecond) {
    std::set<int> sizes;
    // Team A's size is drawn at each opening, so the lobby is opened repeatedly and the sizes are
    // gathered in a set. By the end 2, 3 and 4 must all have come up.
    for (int draw = 0; draw < 12; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        open();
        const int team_a = static_cast<int>(lobby().TeamAPlayers.size());
        ASSERT_GE(team_a, 2);
        ASSERT_LE(team_a, 4);
        sizes.insert(team_a);
        // Index 1 is the second place, which Row1 and the holder's index 1 below confirm by name
        // and flag.
        EXPECT_EQ(lobby().TeamAPlayers[1].playerID, 56);
        // Long enough for the slowest case, a team A of four, which needs 2.8 s.
        fx.seconds(3.0);
        EXPECT_EQ(rows_shown("A"), team_a);
        EXPECT_EQ(rows_shown("B"), 4);
        EXPECT_EQ(text("/Canvas/Lobby/TeamA/Row1/Name"), "Mo");
        EXPECT_EQ(get<host::Image>("/Canvas/Lobby/TeamA/Row1/Flag")->picture, fx.world.picture("flag_7"));
        // What the arena gets: this lobby's teams, in display order.
        ASSERT_EQ(holder().TeamANames.size(), static_cast<std::size_t>(team_a));
        EXPECT_EQ(holder().TeamANames[1], "Mo");
        EXPECT_EQ(holder().TeamAFlagSprites[1], fx.world.picture("flag_7"));
        ASSERT_EQ(holder().TeamBNames.size(), 4u);
        EXPECT_EQ(holder().TeamBNames[2], text("/Canvas/Lobby/TeamB/Row2/Name"));
        close();
        // Hidden by hand between draws, so that a fourth row from one draw cannot be counted in a
        // following team of two.
        for (int i = 0; i < 4; ++i) {
            find("/Canvas/Lobby/TeamA/Row" + std::to_string(i))->set_shown(false);
            find("/Canvas/Lobby/TeamB/Row" + std::to_string(i))->set_shown(false);
        }
    }
    EXPECT_EQ(sizes, (std::set<int>{2, 3, 4}));
}

TEST_F(LobbyTest, StartShowsOnlyOnceBothTeamsAreRevealed) {
    // Team B's four are in after 2.4 s; a team A of four takes 2.8 s.
    for (int tries = 0; tries < 20; ++tries) {
        // Reopens the lobby until team A has four members, and leaves that lobby open. Only a full
        // team A finishes after team B, which this test depends on.
        open();
        if (lobby().TeamAPlayers.size() == 4) break;
        close();
    }
    ASSERT_EQ(lobby().TeamAPlayers.size(), 4u);
    // Between the two finishing times: B is complete at 2.4 s, while A's fourth member is due at
    // 2.8 s. The 0.4 s below then passes that point.
    fx.seconds(2.45);
    EXPECT_EQ(rows_shown("B"), 4);
    EXPECT_EQ(rows_shown("A"), 3);
    EXPECT_FALSE(shown("/Canvas/Lobby/BtnStartMatch"));
    fx.seconds(0.4);
    EXPECT_EQ(holder().TeamANames.size(), 4u);
    EXPECT_TRUE(shown("/Canvas/Lobby/BtnStartMatch"));
}

TEST_F(LobbyTest, StartDuringTheCountDownLoadsOnce) {
    // An arena the engine will not load keeps the menu up, to see whether the count-down loads again.
    holder().envSceneName[0] = "NoSuchArena";
    open();
    fx.seconds(3.0);
    ASSERT_TRUE(get<host::Button>("/Canvas/Lobby/BtnStartMatch")->press());
    fx.frames(1);
    EXPECT_EQ(fx.log_count("Load Level"), 1u);
    EXPECT_TRUE(lobby().isStartClick);
    // The untouched count-down loads about 6 s after opening. This goes to about 7 s, so a second
    // load would already be in the log.
    fx.seconds(4.0);
    EXPECT_EQ(text("/Canvas/Lobby/CountDown"), "1 Sec.");
    EXPECT_EQ(fx.log_count("Load Level"), 1u);
}

TEST_F(LobbyTest, LeftAloneTheCountDownLoadsTheArena) {
    open();
    // The label first shows after one second. The extra 0.05 s keeps the reading clear of the tick
    // itself.
    fx.seconds(1.05);
    EXPECT_EQ(text("/Canvas/Lobby/CountDown"), "5 Sec.");
    fx.seconds(4.0);
    EXPECT_EQ(text("/Canvas/Lobby/CountDown"), "1 Sec.");
    // One tick sound for each number from 5 down to 1. The load follows a second after the last
    // one, so the menu is still active here.
    EXPECT_EQ(host::audio().play_count("arena_timerTik"), 5u);
    EXPECT_EQ(host::active_scene_name(), "MM");
    fx.seconds(1.0);
    EXPECT_EQ(fx.log_count("Load Level"), 1u);
    EXPECT_EQ(host::active_scene_name(), "Arena_1");
}

TEST_F(LobbyTest, ALobbyOpenedAgainDrawsAndCountsAfresh) {
    open();
    fx.seconds(2.5);
    close();
    open();
    // Closed at 2.5 s, the first count-down had already begun. Reading 5 again shows that it
    // started over instead of going on.
    fx.seconds(1.05);
    EXPECT_EQ(text("/Canvas/Lobby/CountDown"), "5 Sec.");
    fx.seconds(2.0);
    // Part of the first teams was already revealed into the holder. Matching sizes show that those
    // names were dropped and not added to.
    EXPECT_EQ(holder().TeamANames.size(), lobby().TeamAPlayers.size());
    EXPECT_EQ(holder().TeamBNames.size(), 4u);
}

// The pool may be smaller than the number of places. Empty, it still gives teams of full size with
// blank names; with one bot, that bot is repeated. The player's place does not depend on the pool.
TEST_F(LobbyTest, AnEmptyPoolLeavesTheBotsNamelessAndAShortOneFillsEveryPlace) {
    lobby().BOTS.clear();
    open();
    EXPECT_TRUE(fx.logged("[game] TDMPlayersHandlerScript.BOTS: no bots; their places stay nameless"));
    // The lobby was opened without moving the clock: the teams are drawn at opening, and only
    // their rows take time to appear.
    ASSERT_EQ(lobby().TeamBPlayers.size(), 4u);
    EXPECT_EQ(lobby().TeamBPlayers[0].playerName, "");
    EXPECT_EQ(lobby().TeamAPlayers[1].playerName, "Mo");
    close();
    lobby().BOTS = {game::PlayerInfo(0, "Solo", fx.world.picture("flag_3"))};
    open();
    for (const auto& p : lobby().TeamBPlayers) EXPECT_EQ(p.playerName, "Solo");
    EXPECT_EQ(lobby().TeamAPlayers[0].playerName, "Solo");
    EXPECT_EQ(lobby().TeamAPlayers[1].playerName, "Mo");
}

}  // namespace
