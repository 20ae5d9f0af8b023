/*
 * Checks a sweep from its plan to its reports: which runs it holds, how they are shared out, how
 * results survive being written and read back, and what the table and the picture say about them.
 * Records built by hand feed the CSV and report tests, so their figures can be worked out on paper
 * without playing a game. The last test sends real fights through sweep_main instead. One rule
 * runs through the file: neither splitting the runs nor reordering the records may change the
 * result.
 */
#include "app/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "moxie_process.h"

namespace moxie::app {
namespace {

// Skill and loadout keep their defaults, which the table prints as 0.90 and as-earned. A weapon of
// -1 stands for none and prints as a dash, and a non-empty error marks a run that was not played.
SweepRecord solo(int level, std::uint64_t seed, std::string arena, int enemies, bool won, std::int64_t ms,
                 int coins, int kills, int headshots, std::string error = "", int weapon = -1) {
    SweepRecord r;
    r.weapon = weapon;
    r.level = level;
    r.seed = seed;
    r.arena = std::move(arena);
    r.enemies = enemies;
    r.won = won;
    r.sim_ms = ms;
    r.coins = coins;
    r.kills = kills;
    r.headshots = headshots;
    r.error = std::move(error);
    return r;
}

// Derives the outcome from the scores: a > b is a win with 5000 coins, anything else, a draw
// included, a loss with 2500. The level holds the arena's number, and kills is the second member's
// count, or 0 with fewer than two members.
SweepRecord squad(int arena, std::uint64_t seed, int a, int b, std::vector<int> members) {
    SweepRecord r = solo(arena, seed, "Arena_" + std::to_string(arena), 4, a > b, 200000, a > b ? 5000 : 2500,
                         members.size() > 1 ? members[1] : 0, 0);
    r.squad = true;
    r.score_a = a;
    r.score_b = b;
    r.member_kills = std::move(members);
    return r;
}

TEST(SweepMatrix, ShardsTogetherHoldEveryRunOnceInOrder) {
    SweepOptions o;
    o.first_level = 3;
    o.last_level = 7;
    o.seeds = 4;
    o.seed_base = 10;
    const std::vector<SweepRun> all = sweep_matrix(o);
    // Levels 3 to 7 are five, times four seeds makes 20. The seeds count up from the base, so they
    // run from 10 to 13.
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front().level, 3);
    EXPECT_EQ(all.front().seed, 10u);
    EXPECT_EQ(all.back().level, 7);
    EXPECT_EQ(all.back().seed, 13u);
    std::vector<std::pair<int, std::uint64_t>> joined;
    // Shards are numbered from 1, so k runs up to and including 3.
    for (int k = 1; k <= 3; ++k)
        for (const SweepRun& r : sweep_shard(all, k, 3)) joined.emplace_back(r.level, r.seed);
    std::vector<std::pair<int, std::uint64_t>> expected;
    for (const SweepRun& r : all) expected.emplace_back(r.level, r.seed);
    // Only the joined list is sorted, since it arrives shard by shard. The expected one is left as
    // the matrix gave it, so the comparison also proves that the matrix is ordered by level and
    // then seed. A run lost or held twice would show up as well.
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, expected);
}

TEST(SweepCsv, RoundTripsAndNamesTheFaultyPlace) {
    // The second record's error contains a comma and quotes, which a CSV cell can carry only when
    // quoted and escaped. The third brings the list of member kills.
    std::vector<SweepRecord> records = {
        solo(2, 7, "Arena_2", 3, true, 15483, 1200, 3, 1),
        solo(2, 8, "Arena_2", 3, false, 600000, 0, 1, 0, "the level, \"2\", did not load"),
        squad(3, 1, 45, 30, {12, 20, 8, 5}),
    };
    // These three differ from the defaults, so a reader that ignored their columns would be
    // noticed.
    records[0].skill = 0.3;
    records[0].loadout = "W7";
    records[0].weapon = 7;
    std::string error;
    const auto back = read_sweep_csv(sweep_csv(records), "x.csv", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0].sim_ms, 15483);
    EXPECT_TRUE((*back)[0].won);
    EXPECT_EQ((*back)[1].error, records[1].error);
    EXPECT_TRUE((*back)[2].squad);
    EXPECT_EQ((*back)[2].member_kills, (std::vector<int>{12, 20, 8, 5}));
    EXPECT_EQ((*back)[0].skill, 0.3);
    EXPECT_EQ((*back)[0].loadout, "W7");
    EXPECT_EQ((*back)[0].weapon, 7);
    EXPECT_EQ((*back)[1].weapon, -1);
    // Writing the records again and comparing the text covers the columns not checked one by one
    // above.
    EXPECT_EQ(sweep_csv(*back), sweep_csv(records));

    const std::string header =
        "mode,level,skill,loadout,weapon,seed,arena,enemies,won,sim_ms,coins,kills,headshots,score_a,score_b,"
        "member_kills,error\n";
    const std::string p = "solo,1,0.90,as-earned,3,";  // the columns before the seed
    const struct {
        std::string text, message;
    } bad[] = {
        {"", "x.csv: empty"},
        {"level,seed\n", "x.csv:1: not a sweep's CSV"},
        {header + p + "1,Arena_1,3,1,100,0,3,0,0,0,\n", "x.csv:2: 16 cells, 17 expected"},
        {header + "duel,1,0.9,as-earned,3,1,Arena_1,3,1,100,0,3,0,0,0,,\n",
         "x.csv:2: column 1 (mode): \"duel\" is not solo"},
        {header + p + "1,Arena_1,3,2,100,0,3,0,0,0,,\n", "x.csv:2: column 9 (won)"},
        {header + p + "1,Arena_1,-3,1,100,0,3,0,0,0,,\n", "x.csv:2: column 8 (enemies)"},
        {header + "squad,1,0.9,as-earned,-1,1,Arena_1,4,1,100,0,3,0,45,3,12 x,\n",
         "x.csv:2: column 16 (member_kills)"},
        {header + p + "1,\"Arena_1,3,1,100,0,3,0,0,0,,\n", "x.csv:2: a quoted cell is not closed"},
        {header + "solo,1,1.5,as-earned,3,1,Arena_1,3,1,100,0,3,0,0,0,,\n",
         "x.csv:2: column 3 (skill): \"1.5\" is not a skill from 0 to 1"},
        {header + "solo,1,high,as-earned,3,1,Arena_1,3,1,100,0,3,0,0,0,,\n", "x.csv:2: column 3 (skill)"},
        {header + "solo,1,0.9,W,3,1,Arena_1,3,1,100,0,3,0,0,0,,\n",
         "x.csv:2: column 4 (loadout): \"W\" is not as-earned or a weapon slot"},
        {header + "solo,1,0.9,W3,-2,1,Arena_1,3,1,100,0,3,0,0,0,,\n", "x.csv:2: column 5 (weapon)"},
    };
    for (const auto& c : bad) {
        // Cleared so that the message of the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(read_sweep_csv(c.text, "x.csv", error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(SweepTable, CountsWinsAndMediansPerLevelWhateverTheOrder) {
    std::vector<SweepRecord> r = {
        solo(1, 1, "Arena_1", 3, true, 10000, 1200, 3, 1, "", 4),
        solo(1, 2, "Arena_1", 3, false, 60000, 0, 1, 0, "", 4),
        solo(1, 3, "Arena_1", 3, true, 20000, 1200, 3, 2, "", 2),
        solo(2, 1, "Arena_2", 4, true, 30000, 1600, 4, 0),
        solo(2, 2, "", 0, false, 0, 0, 0, 0, "did not load"),
        squad(1, 1, 45, 30, {12, 20, 8, 5}),
        squad(1, 2, 30, 45, {6, 10, 9}),  // a team of three: place 4 is averaged over one run
    };
    const std::string table = sweep_table(r);
    // Times of 10, 60 and 20 seconds have the median 20.0, so the lost run counts too; over the
    // wins alone it would be 15. Coins of 1200, 0 and 1200 give 1200, headshots are summed as 1 +
    // 0 + 2, and weapons 4, 4 and 2 give W4.
    EXPECT_NE(table.find("solo levels, skill 0.90, loadout as-earned\n"
                         "level  arena      weapon enemies     wins  median s   coins headshots\n"
                         "    1  Arena_1        W4       3      2/3      20.0    1200         3\n"),
              std::string::npos)
        << table;
    // The run that did not load is left out of the 1/1 and named at the end of the row instead.
    EXPECT_NE(
        table.find(
            "    2  Arena_2         -       4      1/1      30.0    1600         0  (1 run not played)"),
        std::string::npos)
        << table;
    // With two runs the lower middle value is shown, not the mean: coins of 5000 and 2500 give
    // 2500, and scores of 45-30 and 30-45 give 30-30. Kills are averaged by place: (12 + 6) / 2 is
    // 9.0, (20 + 10) / 2 is 15.0, (8 + 9) / 2 is 8.5.
    EXPECT_NE(table.find("    1  Arena_1          4      1/2     200.0    2500     30-30  9.0 15.0 8.5 5.0"),
              std::string::npos)
        << table;
    // Wins are 2 and 1 from the solo levels and 1 from the squad. The 6 counts played runs only: 3
    // + 1 + 2.
    EXPECT_NE(table.find("4 of 6 runs won; 1 not played"), std::string::npos) << table;
    // Reversing the records catches a median or a weapon that depends on which record came first.
    std::reverse(r.begin(), r.end());
    EXPECT_EQ(sweep_table(r), table);
    const std::string svg = sweep_svg(r);
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("level 1 (Arena_1), skill 0.90: 2/3 won, median 20.0 s"), std::string::npos);
    EXPECT_NE(svg.find("squad arena 1 (Arena_1), skill 0.90: 1/2 won"), std::string::npos);
}

// Skills are groups of their own: a section of the table and a line of the picture each, in skill order.
TEST(SweepTable, GroupsBySkillWithALinePerSkill) {
    std::vector<SweepRecord> r;
    // The higher skill goes in first, so finding 0.30 ahead of 0.90 later proves sorting and not
    // order of arrival.
    for (double skill : {0.9, 0.3})
        for (int level = 1; level <= 2; ++level) {
            // Skill 0.9 wins both levels in 10 seconds, skill 0.3 only level 1 in 30 seconds. That
            // gives 3 wins of 4, and 0/1 for level 2 at the lower skill.
            SweepRecord x = solo(level, 1, "Arena_" + std::to_string(level), 3, skill > 0.5 || level == 1,
                                 skill > 0.5 ? 10000 : 30000, 1200, 3, 0);
            x.skill = skill;
            r.push_back(x);
        }
    const std::string table = sweep_table(r);
    const std::size_t low = table.find("solo levels, skill 0.30, loadout as-earned\n");
    const std::size_t high = table.find("solo levels, skill 0.90, loadout as-earned\n");
    ASSERT_NE(low, std::string::npos) << table;
    ASSERT_NE(high, std::string::npos) << table;
    EXPECT_LT(low, high);
    // The search is confined to the text between the two headings, so a row of the other skill
    // cannot satisfy it.
    EXPECT_NE(table.substr(low, high - low).find("    2  Arena_2         -       3      0/1      30.0"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("3 of 4 runs won"), std::string::npos);
    const std::string svg = sweep_svg(r);
    EXPECT_NE(svg.find("solo levels, skill 0.30</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("solo levels, skill 0.90</text>"), std::string::npos);
    // Two panels, a line per skill in each.
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u);
}

TEST(SweepOptions, SkillsLoadoutsAndTheEarnedBudget) {
    std::string error;
    EXPECT_EQ(parse_sweep_skills("0.3,0.6,0.9", error), (std::vector<double>{0.3, 0.6, 0.9}));
    // A repeated skill is dropped and the first places are kept, so the list is not sorted here.
    EXPECT_EQ(parse_sweep_skills("1,0,1", error), (std::vector<double>{1.0, 0.0}));
    // Skills are rounded to two decimals, the precision the table prints.
    EXPECT_EQ(parse_sweep_skills("0.333", error), (std::vector<double>{0.33}));
    for (const char* bad : {"", "0.3,", "1.2", "-0.1", "x", "0.3;0.6"}) {
        EXPECT_FALSE(parse_sweep_skills(bad, error)) << bad;
        EXPECT_NE(error.find("--skills takes numbers from 0 to 1"), std::string::npos);
    }
    // Here -1 is a valid answer meaning no fixed slot, unlike a refused name, which tests as
    // false. Accepted slots run from W0 to W31, and a leading zero or a small w is refused.
    EXPECT_EQ(sweep_loadout_slot("as-earned"), -1);
    EXPECT_EQ(sweep_loadout_slot("W0"), 0);
    EXPECT_EQ(sweep_loadout_slot("W31"), 31);
    for (const char* bad : {"W32", "W", "W-1", "W03", "w3", "3", "Brute Shotgun", ""})
        EXPECT_FALSE(sweep_loadout_slot(bad)) << bad;
    // Level 1 has only the start; each level before pays its fewest enemies (its index plus 3) a kill each.
    EXPECT_EQ(sweep_budget(1, 1000, 400), 1000);
    EXPECT_EQ(sweep_budget(2, 1000, 400), 1000 + 3 * 400);
    // The three levels before level 4 bring 3, 4 and 5 kills, so 1000 + 12 * 400 is 5800.
    EXPECT_EQ(sweep_budget(4, 1000, 400), 1000 + (3 + 4 + 5) * 400);
    // Negative amounts end at 0 rather than in a negative budget.
    EXPECT_EQ(sweep_budget(3, -5, -400), 0);

    SweepOptions o;
    o.first_level = 1;
    o.last_level = 2;
    o.seeds = 2;
    o.skills = {0.3, 0.9};
    const std::vector<SweepRun> m = sweep_matrix(o);
    // Two levels, two skills and two seeds. The seed changes fastest, then the skill, then the
    // level, so index 2 is where the second skill begins and index 4 the second level.
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[1].skill, 0.3);
    EXPECT_EQ(m[1].seed, 2u);
    EXPECT_EQ(m[2].skill, 0.9);
    EXPECT_EQ(m[4].level, 2);
}

// The bundled game played for real: shards written apart and merged give what one sweep gives.
TEST(SweepBundled, ThreeShardsMergedEqualTheWholeSweep) {
    const moxie::test::TempDir tmp;  // its own folder: dev and asan runs of this test may overlap
    const std::string& dir = tmp.path;
    SweepOptions o;
    o.data_dir = MOXIE_DATA_DIR;
    o.first_level = 1;
    o.last_level = 2;
    o.seeds = 2;
    o.skills = {0.3, 0.9};
    o.jobs = 2;
    o.csv = dir + "/sweep_all.csv";
    o.svg = dir + "/sweep_all.svg";
    std::ostringstream whole, err;
    ASSERT_EQ(sweep_main(o, whole, err), exit_ok) << err.str();
    EXPECT_NE(whole.str().find("8 of 8 runs won"), std::string::npos) << whole.str();
    // The loadout was bought before each fight: a weapon is in hand in every run.
    EXPECT_EQ(whole.str().find("        -  "), std::string::npos) << whole.str();

    // The merge gets file names of its own, so the files of the whole sweep are still there to
    // compare with.
    SweepOptions merged = o;
    merged.csv = dir + "/sweep_merged.csv";
    merged.svg = dir + "/sweep_merged.svg";
    for (int k = 1; k <= 3; ++k) {
        SweepOptions shard = o;
        shard.shard_k = k;
        shard.shard_n = 3;
        shard.csv = dir + "/sweep_" + std::to_string(k) + ".csv";
        // The shard is a copy of o and would otherwise write its partial picture over the whole
        // sweep's, which is compared at the end.
        shard.svg.clear();
        std::ostringstream out;
        ASSERT_EQ(sweep_main(shard, out, err), exit_ok) << err.str();
        // Once merge lists files, sweep_main builds its reports from these CSVs, so each shard
        // must have been written before the merge starts.
        merged.merge.push_back(shard.csv);
    }
    std::ostringstream joined;
    ASSERT_EQ(sweep_main(merged, joined, err), exit_ok) << err.str();
    // Only the part from the first heading up to the "wrote " lines is compared, because those
    // lines name different files. Without a heading substr throws, which fails the test.
    const auto table = [](const std::string& s) { return s.substr(s.find("solo levels")); };
    const auto before_wrote = [](const std::string& s) { return s.substr(0, s.find("wrote ")); };
    EXPECT_EQ(before_wrote(table(joined.str())), before_wrote(table(whole.str())));
    const auto slurp = [](const std::string& f) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(slurp(merged.csv), slurp(o.csv));
    EXPECT_EQ(slurp(merged.svg), slurp(o.svg));
}

}  // namespace
}  // namespace moxie::app
