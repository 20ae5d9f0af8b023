#pragma once

// `moxie sweep`: a matrix of solo levels played by the autopilot from a fresh profile each, in parallel
// processes, summed up as a table, a CSV file and an SVG picture of win rate and time per level. Shards
// of one sweep run apart and are joined again with --merge.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace moxie::app {

struct SweepOptions {
    std::string data_dir = "data";
    int first_level = 1;  // 1-based, as the level screen numbers them
    int last_level = 10;
    int seeds = 8;  // seeds base, base+1, …
    std::uint64_t seed_base = 1;
    std::int64_t frame_us = 16667;
    double level_seconds = 600.0;  // simulated seconds a level may last before it counts as lost
    int jobs = 1;
    int shard_k = 1, shard_n = 1;
    std::string csv;  // files written when not empty
    std::string svg;
    std::vector<std::string> merge;  // CSV files to join instead of playing
    bool squad = false;              // squad matches in arenas first_level..last_level instead of solo levels
    std::vector<double> skills{0.9};  // the autopilot's skills (0..1), each a part of the matrix
    // "as-earned": before the match the autopilot buys, through the in-match shop's buttons, the dearest
    // weapon the coins of the levels before would pay for (sweep_budget); or a weapon slot ("W3") bought
    // and taken in hand whatever its price.
    std::string loadout = "as-earned";
};

// The weapon slot a --loadout names ("W0".."W31"), -1 for "as-earned", nullopt when it names neither.
std::optional<int> sweep_loadout_slot(const std::string& loadout);
// Parses "0.3,0.6,0.9"; nullopt (and a message) unless every entry is a number from 0 to 1.
std::optional<std::vector<double>> parse_sweep_skills(const std::string& text, std::string& error);

// The coins a player has when starting `level` having won the levels before it: the fresh profile's
// `start_coins` and, per level before, the kill pay of its expected enemies (the wave levels' count:
// the level's index plus 3 to 6), headshots left out. A lower bound of what a campaign earns.
int sweep_budget(int level, int start_coins, int kill_coins);

// One cell of the matrix.
struct SweepRun {
    bool squad = false;
    int level = 1;  // the solo level, or the squad arena (1-based, as the arena screen names them)
    double skill = 0.9;
    std::uint64_t seed = 1;
};

// What one run found. Times are whole milliseconds of simulated time, so that a table made from CSV
// files is the table of the run that wrote them.
struct SweepRecord {
    bool squad = false;
    int level = 0;
    double skill = 0.9;
    std::string loadout = "as-earned";
    int weapon = -1;  // the weapon slot in hand when the autopilot started, -1 when unknown
    std::uint64_t seed = 0;
    std::string arena;
    int enemies = 0;
    bool won = false;
    std::int64_t sim_ms = 0;  // from the autopilot's start to the result screen (or the level's limit)
    int coins = 0;            // the profile's gain over the run
    int kills = 0;
    int headshots = 0;
    int score_a = 0, score_b = 0;   // squad: the teams' kills (the player's team is A)
    std::vector<int> member_kills;  // squad: team A's members' kills by place (the player is second)
    std::string error;              // why the run could not be played; empty when it was
};

// The matrix in its fixed order (level, then skill, then seed), and the K-th of N slices of it (every N-th
// run).
std::vector<SweepRun> sweep_matrix(const SweepOptions& o);
std::vector<SweepRun> sweep_shard(const std::vector<SweepRun>& all, int k, int n);

// Plays one run in this process.
SweepRecord play_sweep_run(const SweepRun& run, const SweepOptions& o);

// CSV with a header line; read_sweep_csv returns nullopt with a message naming the file, line and column.
std::string sweep_csv(const std::vector<SweepRecord>& records);
std::optional<std::vector<SweepRecord>> read_sweep_csv(const std::string& text, const std::string& file,
                                                       std::string& error);

// Per skill and level: arena, weapon (the slot most runs had in hand), enemies, wins/runs, median simulated
// time, median coins, headshots; per squad arena: wins/runs, median time, median coins, the median score and
// team A's mean kills by place. Records in any order give the same table.
std::string sweep_table(std::vector<SweepRecord> records);
std::string sweep_svg(std::vector<SweepRecord> records);

int sweep_main(const SweepOptions& o, std::ostream& out, std::ostream& err);

}  // namespace moxie::app
