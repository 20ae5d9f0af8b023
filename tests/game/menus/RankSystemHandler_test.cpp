/*
 * Checks how fetched rank records become the two boards, kills and headshots, with a summary of
 * the player's own place, and how refreshing and failed fetches are handled. Most tests switch the
 * scene's source off and hand records over through answer(), which fills the one list both boards
 * are built from. The later tests switch the source on again and move the clock past its delay of
 * about a second. Results are read from the rows, the summary, the panels and the PlayerKillRank
 * and PlayerHeadshotRank keys.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/menus/MMHandler.h"
#include "game/menus/RankBoardSource.h"
#include "game/menus/RankSystemHandler.h"
#include "packages/ranks/RankService.h"

namespace {

using game::PlayerRankInfo;
using game::RankSystemHandler;
using moxie::test::GameFixture;

constexpr const char* K = "/Canvas/Ranks/KillsPage";
constexpr const char* H = "/Canvas/Ranks/HeadshotsPage";

// The bundled menu's boards, answered by hand (the scene's own source waits for the panel to open).
class RankBoardsTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        // The boards know the player by name and flag together, so both are stored before the
        // panel opens. A record with "Me" and flag 4 is the player; "Me" with another flag is
        // somebody else.
        prefs().set_string("PlayerName", "Me");
        prefs().set_int("SelectedFlagID", 4);
        fx.frames(1);
        // The scene's source answers only when a test lets it.
        source().set_enabled(false);
        find("/Canvas/Ranks")->set_shown(true);
    }
    RankSystemHandler& boards() { return *get<RankSystemHandler>("/Canvas/Ranks"); }
    game::RankBoardSource& source() { return *get<game::RankBoardSource>("/Canvas/Ranks"); }
    // Takes the place of the source: the records go into PlayerKillsRank first, since
    // SetUserFetchedDataInScroll takes no argument and reads them from there. A record's last
    // three values are flag, kills and headshots.
    void answer(std::vector<PlayerRankInfo> records) {
        boards().PlayerKillsRank = std::move(records);
        boards().SetUserFetchedDataInScroll();
        fx.frames(2);
    }
    // Rows waiting for removal are still children of the content, so they are left out; otherwise
    // a count taken just after a refresh would include the old rows.
    std::size_t rows(const char* page) {
        host::Object* c = find(std::string(page) + "/Board/View/Content");
        std::size_t n = 0;
        for (host::Object* r : c->children())
            if (!r->pending_removal()) ++n;
        return n;
    }
    // Row objects are named by rank, counted from 1, so looking one up by name also checks its
    // position.
    std::string row(const char* page, int rank, const char* part) {
        return text(std::string(page) + "/Board/View/Content/Rank_" + std::to_string(rank) + "/" + part);
    }
    // One digit per medal from 1 to 3, then the glow: "001+glow" means only the third medal is on
    // and the glow is shown.
    std::string medals(const char* page) {
        std::string out;
        for (int n = 1; n <= 3; ++n)
            out += find(std::string(page) + "/Summary/Medal" + std::to_string(n))->shown_self() ? "1" : "0";
        return out + (find(std::string(page) + "/Summary/Glow")->shown_self() ? "+glow" : "");
    }
};

TEST_F(RankBoardsTest, HundredRowsSortedStablyAndThePlayerFoundBeyondThem) {
    std::vector<PlayerRankInfo> list;
    // Kills fall by one every second record, from 1000 for P0 and P1 to 941 for P118 and P119, so
    // every place has a tie to keep in order.
    for (int i = 0; i < 120; ++i)
        list.emplace_back(i, "P" + std::to_string(i), i % 20, 1000 - (i / 2), i % 7);
    list.emplace_back(500, "Me", 5, 999, 1000);  // the player's name, another flag: not the player
    list.emplace_back(501, "Me", 4, 1, 0);       // the player: last on both boards
    answer(list);

    EXPECT_EQ(rows(K), 100u);
    EXPECT_EQ(rows(H), 100u);
    EXPECT_EQ(boards().killLimit, 100);
    // Ties keep the fetched order: P0 and P1 both have 1000, P2, the impostor and P3 999.
    EXPECT_EQ(row(K, 1, "Name"), "P0");
    EXPECT_EQ(row(K, 2, "Name"), "P1");
    EXPECT_EQ(row(K, 3, "Name"), "P2");
    EXPECT_EQ(row(K, 4, "Name"), "P3");
    // The namesake with 999 kills was added after P2 and P3, who also have 999, so the stable
    // order puts it fifth.
    EXPECT_EQ(row(K, 5, "Name"), "Me");
    EXPECT_EQ(row(K, 1, "Rank"), "1");
    EXPECT_EQ(row(K, 1, "Count"), "1000");
    EXPECT_EQ(row(H, 1, "Name"), "Me");  // the impostor's 1000 headshots
    EXPECT_EQ(row(H, 1, "Count"), "1000");
    // The kill rank is found beyond row 100; the headshot rank only among the rows.
    EXPECT_EQ(prefs().get_int("PlayerKillRank"), 122);
    // With 0 headshots and the last place in the list, the player sorts to 122 here too, but that
    // is past the 100 rows, so 0 is stored for "not found".
    EXPECT_EQ(prefs().get_int("PlayerHeadshotRank"), 0);
    EXPECT_EQ(text(std::string(K) + "/Summary/Rank"), "122");
    EXPECT_EQ(text(std::string(K) + "/Summary/Name"), "Me");
    EXPECT_EQ(medals(K), "000");
    EXPECT_TRUE(find(std::string(K) + "/Summary")->shown_self());
    EXPECT_FALSE(find(std::string(K) + "/Loading")->shown_self());
    EXPECT_FALSE(find("/Canvas/Ranks/NetworkUnavailable")->shown_self());

    // Medals on the top three rows only.
    auto medal_shown = [&](int rank, int n) {
        return find(std::string(K) + "/Board/View/Content/Rank_" + std::to_string(rank) + "/Medal" +
                    std::to_string(n))
            ->shown_self();
    };
    EXPECT_TRUE(medal_shown(1, 1));
    EXPECT_FALSE(medal_shown(1, 2));
    EXPECT_TRUE(medal_shown(3, 3));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(medal_shown(4, n));
}

TEST_F(RankBoardsTest, SummaryMedalFollowsTheRankAcrossRefreshes) {
    // The other records have 200, 100 and 75 kills. So 5000 is rank 1, 90 falls between 100 and 75
    // for rank 3, and 50 is rank 4 with no medal. The repeated 5000 shows that a medal comes back
    // after it was switched off.
    const std::vector<std::pair<int, std::string>> cases = {
        {5000, "100+glow"}, {90, "001+glow"}, {50, "000"}, {5000, "100+glow"}};
    for (const auto& [kills, want] : cases) {
        boards().BtnRefreshUserRanks();
        answer({{1, "A", 1, 200, 0}, {2, "B", 2, 100, 0}, {3, "Me", 4, kills, 0}, {4, "C", 3, 75, 0}});
        EXPECT_EQ(medals(K), want) << kills;
        // Still four rows after each round: the refresh removed the earlier ones and the answer
        // did not add to them.
        EXPECT_EQ(rows(K), 4u);
    }
}

TEST_F(RankBoardsTest, TooFewRecordsShowTheNetworkPanelWithTheEmptyMessage) {
    // The boundary lies between 2 and 3: two records still count as a failed fetch, three fill the
    // boards.
    for (std::size_t n : {0u, 1u, 2u, 3u}) {
        boards().BtnRefreshUserRanks();
        std::vector<PlayerRankInfo> list;
        for (std::size_t i = 0; i < n; ++i) list.emplace_back(static_cast<int>(i), "P", 1, 10, 1);
        answer(list);
        const bool panel = find("/Canvas/Ranks/NetworkUnavailable")->shown_self();
        EXPECT_EQ(panel, n <= 2) << n;
        if (n <= 2) {
            EXPECT_EQ(text("/Canvas/Ranks/NetworkUnavailable/Message"), boards().errorMessages[1]);
        }
        EXPECT_EQ(find(std::string(K) + "/Summary")->shown_self(), n > 2) << n;
    }
    // Without the message the panel shows none.
    boards().errorMessages.resize(1);
    // The empty-board message is entry 1 of errorMessages; with one entry left that index is past
    // the end, and the panel must show an empty text.
    boards().BtnRefreshUserRanks();
    answer({{1, "P", 1, 1, 1}});
    EXPECT_EQ(text("/Canvas/Ranks/NetworkUnavailable/Message"), "");
}

TEST_F(RankBoardsTest, FlagPicturesOutOfRangeShowNone) {
    // Flag 19 is the last with a picture; 20 and -1 lie just outside on either side. The falling
    // kills keep the records in the order written, so flag(1) to flag(3) match them.
    answer({{1, "A", 19, 30, 0}, {2, "B", 20, 20, 0}, {3, "C", -1, 10, 0}});
    auto flag = [&](int rank) {
        return get<host::Image>(std::string(K) + "/Board/View/Content/Rank_" + std::to_string(rank) + "/Flag")
            ->picture;
    };
    ASSERT_TRUE(flag(1));
    EXPECT_EQ(flag(1)->name, "flag_19");
    EXPECT_FALSE(flag(2));
    EXPECT_FALSE(flag(3));
    // The summary too, for a stored flag the menu has no picture for.
    prefs().set_int("SelectedFlagID", 77);
    boards().BtnRefreshUserRanks();
    // None of these records bears the player's name, so the summary's flag can only come from the
    // stored 77.
    answer({{1, "A", 1, 30, 0}, {2, "B", 2, 20, 0}, {3, "C", 3, 10, 0}});
    EXPECT_FALSE(get<host::Image>(std::string(K) + "/Summary/Flag")->picture);
}

TEST_F(RankBoardsTest, RefreshLocksForFiveSecondsAndWaitsForTheSource) {
    answer({{1, "A", 1, 30, 3}, {2, "B", 2, 20, 2}, {3, "Me", 4, 10, 1}});
    ASSERT_EQ(rows(K), 3u);
    auto* refresh = get<host::Button>("/Canvas/Ranks/BtnRefresh");
    source().set_enabled(true);
    // Switching the source on brings an answer of its own after about a second. It is let through
    // first, so that the rows counted later belong to the press.
    fx.seconds(1.1);
    ASSERT_TRUE(refresh->press());
    fx.frames(1);
    EXPECT_FALSE(refresh->interactable);
    // The locked button refuses the press, so a second refresh cannot start while the first one
    // waits.
    EXPECT_FALSE(refresh->press());
    EXPECT_EQ(rows(K), 0u);
    EXPECT_EQ(rows(H), 0u);
    EXPECT_TRUE(boards().PlayerKillsRank.empty());
    EXPECT_TRUE(find(std::string(K) + "/Loading")->shown_self());
    EXPECT_FALSE(find(std::string(K) + "/Board")->shown_self());
    EXPECT_FALSE(find(std::string(H) + "/Summary")->shown_self());
    fx.seconds(4.9);
    EXPECT_FALSE(refresh->interactable);
    // The scene's source answered a second after the press: its records and the player.
    EXPECT_EQ(rows(K), 13u);
    // The lock is bracketed: still on about 4.9 s after the press, off once 5 s have passed.
    fx.seconds(0.2);
    EXPECT_TRUE(refresh->interactable);
}

TEST_F(RankBoardsTest, AnOfflineServiceLeavesTheBoardsHiddenBehindTheNetworkPanel) {
    // The service goes offline before the source is switched on, so its very first request already
    // fails.
    pkg::ranks::set_online(false);
    source().set_enabled(true);
    fx.seconds(1.1);
    EXPECT_TRUE(find("/Canvas/Ranks/NetworkUnavailable")->shown_self());
    EXPECT_FALSE(find(std::string(K) + "/Board")->shown_self());
    EXPECT_EQ(rows(K), 0u);
    // Back online, a refresh answers.
    pkg::ranks::set_online(true);
    // No wait is needed here, because only a refresh starts the five-second lock and none has been
    // pressed yet.
    get<host::Button>("/Canvas/Ranks/BtnRefresh")->press();
    fx.seconds(1.1);
    EXPECT_FALSE(find("/Canvas/Ranks/NetworkUnavailable")->shown_self());
    EXPECT_EQ(rows(K), 13u);
    // The player is the last of the 13 records, so the rank equals the row count.
    EXPECT_EQ(prefs().get_int("PlayerKillRank"), 13);
}

TEST_F(RankBoardsTest, ClosingTheBoardsBeforeTheAnswerAsksAgainOnTheNextOpening) {
    source().set_enabled(true);
    fx.seconds(0.5);
    // Closed halfway through the delay. The next second runs past the moment the answer was due,
    // and nothing may arrive while the panel is hidden.
    find("/Canvas/Ranks")->set_shown(false);
    fx.seconds(1.0);
    EXPECT_EQ(rows(K), 0u);
    find("/Canvas/Ranks")->set_shown(true);
    // The wait starts over on opening; the half second spent before the closing does not count.
    fx.seconds(1.1);
    EXPECT_EQ(rows(K), 13u);
    // Opened again after the answer: no second answer, no doubled rows.
    find("/Canvas/Ranks")->set_shown(false);
    find("/Canvas/Ranks")->set_shown(true);
    fx.seconds(1.1);
    EXPECT_EQ(rows(K), 13u);
}

}  // namespace
