/*
 * Checks what happens when a match ends: the coins paid, the label that counts up to them, the
 * unlocked level, the stars, and screens in a scene without a manager. The payment reaches the
 * store at once while the label climbs in steps, so the tests check the two separately. Kills and
 * headshots are written into the manager before the screen is triggered, since the screen takes
 * its figures from there.
 */
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "game/arena/MissionCompleteHandlerScript.h"
#include "game/arena/ResultTally.h"
#include "game/common/coins.h"
#include "game/profile/MMStatsHolder.h"

namespace {

using moxie::test::ArenaTest;
using nlohmann::json;

// Screen 1 is the win and 2 the failure, and both pay alike. Here paid is the sum added to the
// store and steps the number of times the label changes: five kills and two headshots give 5 * 400
// + 2 * 600 = 3200, shown in ten steps of 320.
struct PayCase {
    const char* name;
    int screen;
    int kills;
    int headshots;
    int paid;
    int steps;
};

class ResultPayTest : public ArenaTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(ResultPayTest, PaysPerKillAndHeadshotAndCountsUpWhilePaused) {
    const PayCase& c = GetParam();
    // A balance other than zero shows that the pay is added and does not overwrite: 100 + 3200 =
    // 3300.
    store->set_int("haveCoins", 100);
    load(base_arena());
    gm()->totalKilledEnemies = c.kills;
    gm()->totalHeadshot = c.headshots;
    const std::string screen = c.screen == 1 ? "/Canvas/Complete" : "/Canvas/Failed";
    ui()->TriggerScreen(c.screen, 0.0f);
    fx.frames(1);
    ASSERT_TRUE(shown(screen));
    EXPECT_EQ(store->get_int("haveCoins"), 100 + c.paid);
    EXPECT_EQ(text(screen + "/K"), std::to_string(c.kills));
    EXPECT_EQ(text(screen + "/H"), std::to_string(c.headshots));
    int steps = 0;
    std::string last = text(screen + "/C");
    // Going one frame at a time lets each change of the label be seen and measured on its own.
    // With nothing to pay the label must not move at all in the 120 frames.
    for (int i = 0; i < 120; ++i) {
        fx.frames(1);
        if (text(screen + "/C") != last) {
            ++steps;
            const int rise = game::ParseCoins(text(screen + "/C")) - game::ParseCoins(last);
            EXPECT_EQ(rise, std::max(1, c.paid / 10));
            last = text(screen + "/C");
        }
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(game::ParseCoins(last), c.paid);
    EXPECT_EQ(fx.log_count("T_TC IN"), static_cast<std::size_t>(c.steps));
    EXPECT_TRUE(host::audio().played(c.screen == 1 ? "win" : "lose"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultPayTest,
                         ::testing::Values(PayCase{"CompleteFiveKillsTwoHeadshots", 1, 5, 2, 3200, 10},
                                           PayCase{"FailedFiveKillsTwoHeadshots", 2, 5, 2, 3200, 10},
                                           PayCase{"CompleteNoKills", 1, 0, 0, 0, 0},
                                           PayCase{"FailedNoKills", 2, 0, 0, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CountUpCoins, SmallAmountsStepByOne) {
    std::string error;
    auto store = host::Prefs::open(":memory:", error);
    // The store has to be current before the sequence runs, as the coins are read from and written
    // to it. It is local to the test, so the pointer is cleared again at the end.
    host::set_current_prefs(store.get());
    moxie::test::Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "L", "components": [{"type": "Text", "text": "0"}]}]})");
    auto* label = f.get<host::Text>("/L");
    // A tenth of 7 is 0 in whole numbers, so the step is raised to 1 and the label needs seven
    // steps. The coins are in the store before any time has passed.
    label->start_sequence(game::result_tally::CountUpCoins(7, label));
    EXPECT_EQ(store->get_int("haveCoins"), 7);
    f.seconds(1.0);
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(f.log_count("T_TC IN"), 7u);
    // A negative amount neither takes coins away nor moves the label.
    label->start_sequence(game::result_tally::CountUpCoins(-50, label));
    f.seconds(1.0);
    EXPECT_EQ(store->get_int("haveCoins"), 7);
    EXPECT_EQ(label->text, "7");
    host::set_current_prefs(nullptr);
}

// LevelCount rises by one only if the level played equals it: level 1 with a count of 1 gives 2,
// while level 1 with a count of 0 leaves 0, and replaying level 0 with a count of 1 leaves 1. The
// next button follows the level and not the count: shown after level 0, hidden after level 1.
struct ProgressCase {
    int level;
    int level_count;
    int after;
    bool next_shown;
};

class ProgressTest : public ArenaTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, LevelCountAdvancesOnlyOnTheFrontierLevel) {
    const ProgressCase& c = GetParam();
    store->set_int("LevelCount", c.level_count);
    json scene = base_arena();
    holder_of(scene)["selectedLevelID"] = c.level;
    load(scene);
    ui()->TriggerScreen(1, 0.0f);
    fx.frames(1);
    EXPECT_EQ(store->get_int("LevelCount"), c.after);
    EXPECT_EQ(shown("/Canvas/Complete/Next"), c.next_shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest,
                         ::testing::Values(ProgressCase{0, 0, 1, true}, ProgressCase{0, 1, 1, true},
                                           ProgressCase{1, 1, 2, false}, ProgressCase{1, 0, 0, false}));

TEST_F(ArenaTest, StarsAppearHalfASecondApartWhilePaused) {
    load(base_arena());
    ui()->TriggerScreen(1, 0.0f);
    fx.frames(1);
    auto* screen = find("/Canvas/Complete")->get_component<game::MissionCompleteHandlerScript>();
    screen->EnableStar();
    // Each round lasts 0.51 seconds, so the checks fall at 0.45 and 0.51, 0.96 and 1.02, 1.47 and
    // 1.53, on either side of stars due at 0.5, 1.0 and 1.5.
    for (int i = 0; i < 3; ++i) {
        fx.seconds(0.45);
        EXPECT_FALSE(shown("/Canvas/Complete/S" + std::to_string(i)));
        fx.seconds(0.06);
        EXPECT_TRUE(shown("/Canvas/Complete/S" + std::to_string(i)));
    }
}

TEST(ResultScreens, WithoutManagerOrClockTheyTallyZeroAndStillShow) {
    std::string error;
    auto store = host::Prefs::open(":memory:", error);
    host::set_current_prefs(store.get());
    moxie::test::Fixture f;
    // The labels checked later start as question marks, so a 0 or an empty text proves that the
    // screen wrote them.
    f.load(R"({"name": "Bare", "objects": [
      {"name": "Complete", "shown": false, "components": [{"type": "MissionCompleteHandlerScript",
         "totalKillTM": "./K", "achievedCoinsTM": "./C", "TimeTag": "./T"}],
       "children": [{"name": "K", "components": [{"type": "Text", "text": "?"}]},
                    {"name": "C", "components": [{"type": "Text", "text": "0"}]},
                    {"name": "T", "components": [{"type": "Text", "text": "?"}]}]},
      {"name": "Failed", "shown": false, "components": [{"type": "MissionFailedHandlerScript", "totalKillTM": "./K"}],
       "children": [{"name": "K", "components": [{"type": "Text", "text": "?"}]}]}]})");
    f.find("/Complete")->set_shown(true);
    f.find("/Failed")->set_shown(true);
    // The second of waiting gives sequences started by the screens time to run into what the scene
    // lacks.
    f.seconds(1.0);
    EXPECT_TRUE(f.find("/Complete")->shown());
    EXPECT_EQ(f.get<host::Text>("/Complete/K")->text, "0");
    EXPECT_EQ(f.get<host::Text>("/Complete/T")->text, "");
    EXPECT_EQ(f.get<host::Text>("/Failed/K")->text, "0");
    EXPECT_EQ(store->get_int("haveCoins"), 0);
    host::set_current_prefs(nullptr);
}

}  // namespace
