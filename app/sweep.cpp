/*
 * Plays a matrix of levels and seeds with the autoplay bot, or merges the CSV of earlier sweeps,
 * and reports the results as a table, a CSV and an SVG chart. Each run is played in a child
 * process by play_sweep_run, which drives the menus with scenario steps and sends its record back
 * as CSV text; the parent parses it with the reader that merging uses. A run that fails becomes a
 * record with its error text set, and the statistics leave it out but count it. The table and the
 * chart both draw on level_rows, which sorts and groups the records.
 */
#include "app/sweep.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "app/commands.h"
#include "app/files.h"
#include "app/processes.h"
#include "app/run.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/steps.h"
#include "app/text.h"
#include "app/values.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/World.h"

namespace moxie::app {

namespace {

// Written as the first line and compared whole on reading, so a change of columns here must be
// matched in sweep_csv and in the Column enum and names of read_sweep_csv. Files with the old
// header are then refused.
constexpr const char* kCsvHeader =
    "mode,level,seed,arena,enemies,won,sim_ms,coins,kills,headshots,score_a,score_b,member_kills,error";

// Runs one line of the scenario language at once. A line that holds no step is ignored; a check
// that does not hold is thrown as a StepError, so a sequence of steps stops at its first failure
// and play_sweep_run records the text.
void step(Session& s, const std::string& line) {
    const std::optional<Step> st = parse_step(line, 0, s.options().base_dir);
    if (!st) return;
    const Check c = s.execute(*st);
    if (!c.ok) throw StepError("`" + line + "`: expected " + c.expected + ", found " + c.observed);
}

// An object that does not exist counts as not shown, so result screens can be polled before they
// are there.
bool shown(const Session& s, std::string_view path) {
    const host::Object* o = s.world().find_path(path);
    return o && o->shown();
}

// A registered field of the scene's single component of its class, as a number; nullopt when it is not
// there (no such component, an index past the list).
std::optional<double> field_number(Session& s, const std::string& class_dot_field) {
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(class_dot_field, tokens, error) || tokens.size() != 1) return std::nullopt;
    try {
        const ClassMember m = parse_class_member(tokens[0], false);
        // The target has no path, so the component is found by its class alone.
        ComponentTarget t;
        t.member = m;
        const FieldRef f = locate(t.resolve(s), m.member);
        if (!f.type || !f.addr) return std::nullopt;
        // Goes through the printed form so that one path serves the different numeric types; text
        // that does not start with a number gives 0.
        return std::strtod(format_value(*f.type, f.addr).c_str(), nullptr);
    } catch (const StepError&) {
        // A field that cannot be found is an ordinary answer here: member_kills relies on it to
        // see the end of a list.
        return std::nullopt;
    }
}

// Reads a missing field as 0, so the caller can't tell it from a real zero; use field_number where
// that matters.
double number_of(Session& s, const std::string& class_dot_field) {
    return field_number(s, class_dot_field).value_or(0.0);
}

// Team members by place, until the list ends.
std::vector<int> member_kills(Session& s, const std::string& list) {
    std::vector<int> kills;
    // Probes [0], [1] and so on until an index is not there. The cap of 64 bounds the loop should
    // the reads keep succeeding.
    for (int m = 0; m < 64; ++m) {
        const auto k = field_number(s, list + "[" + std::to_string(m) + "].playerKills");
        if (!k) break;
        kills.push_back(static_cast<int>(*k));
    }
    return kills;
}

// Takes the lower middle value and never an average, so the result is one that a run really had:
// 10, 20, 30, 40 gives index (4 - 1) / 2 = 1, which is 20. An empty list gives zero.
template <class T>
T median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Quotes a cell only when it needs it, and doubles the quotes inside: a,"b" becomes "a,""b""". A
// newline becomes a space, because the reader takes the file line by line and would cut a record
// that spans two.
std::string csv_cell(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c == '\n' ? ' ' : c);
    return out + "\"";
}

// Splits one CSV line; false on an unterminated quote.
bool csv_split(const std::string& line, std::vector<std::string>& cells) {
    // Starts with one empty cell and each comma outside quotes adds another, so a line with n such
    // commas gives n + 1 cells, empty ones included.
    cells.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote. This must be tested
            // before the closing quote, or the first of the pair would end the cell.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return !quoted;
}

// Orders by mode, level and seed, with solo first because false sorts before true. Records with
// equal keys keep their order.
void sort_records(std::vector<SweepRecord>& r) {
    std::stable_sort(r.begin(), r.end(), [](const SweepRecord& a, const SweepRecord& b) {
        return std::tie(a.squad, a.level, a.seed) < std::tie(b.squad, b.level, b.seed);
    });
}

// The figures for one level or arena. runs counts only the runs that were played, and the wins,
// medians and means are taken over those; the others are in errors.
struct LevelRow {
    bool squad = false;
    int level = 0;
    std::string arena;
    int enemies = 0;
    int wins = 0, runs = 0, errors = 0;
    std::int64_t median_ms = 0;
    int median_coins = 0;
    int headshots = 0;
    int median_a = 0, median_b = 0;
    std::vector<double> mean_member_kills;
};

// Takes the records by value because it sorts them: the grouping below works only if records of
// the same mode and level are adjacent.
std::vector<LevelRow> level_rows(std::vector<SweepRecord> records) {
    sort_records(records);
    std::vector<LevelRow> rows;
    // The index moves only in the inner loop, which accepts at least the record the row was
    // started from, so each pass makes progress.
    for (std::size_t i = 0; i < records.size();) {
        LevelRow row;
        row.squad = records[i].squad;
        row.level = records[i].level;
        std::vector<std::int64_t> times;
        std::vector<int> coins, score_a, score_b, places;
        for (; i < records.size() && records[i].squad == row.squad && records[i].level == row.level; ++i) {
            const SweepRecord& r = records[i];
            if (!r.error.empty()) {
                ++row.errors;
                // A run with an error adds nothing else, since its zeros would pull the medians
                // down. If the whole group failed, the row still appears, with runs at 0.
                continue;
            }
            if (row.arena.empty()) row.arena = r.arena;
            row.enemies = std::max(row.enemies, r.enemies);
            ++row.runs;
            row.wins += r.won ? 1 : 0;
            times.push_back(r.sim_ms);
            coins.push_back(r.coins);
            row.headshots += r.headshots;
            score_a.push_back(r.score_a);
            score_b.push_back(r.score_b);
            // The sums and the per-place counts grow together. The run that makes them grow also
            // fills each new place, so no count is 0 when the sums are divided. With runs of {4,
            // 2} and {6}, the means are 5 and 2.
            if (row.mean_member_kills.size() < r.member_kills.size()) {
                row.mean_member_kills.resize(r.member_kills.size());
                places.resize(r.member_kills.size());
            }
            for (std::size_t m = 0; m < r.member_kills.size(); ++m) {
                row.mean_member_kills[m] += r.member_kills[m];
                ++places[m];
            }
        }
        row.median_ms = median(times);
        row.median_coins = median(coins);
        row.median_a = median(score_a);
        row.median_b = median(score_b);
        // A team's size differs between runs: each place is averaged over the runs that had it.
        for (std::size_t m = 0; m < places.size(); ++m) row.mean_member_kills[m] /= places[m];
        rows.push_back(row);
    }
    return rows;
}

std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

}  // namespace

// Lists the seeds of one level before moving to the next: levels 1-2 with 2 seeds from base 5 give
// 1/5, 1/6, 2/5, 2/6. The order depends on the options alone, so processes given the same options
// divide the same list into shards.
std::vector<SweepRun> sweep_matrix(const SweepOptions& o) {
    std::vector<SweepRun> runs;
    for (int level = o.first_level; level <= o.last_level; ++level)
        for (int i = 0; i < o.seeds; ++i)
            runs.push_back(SweepRun{o.squad, level, o.seed_base + static_cast<std::uint64_t>(i)});
    return runs;
}

std::vector<SweepRun> sweep_shard(const std::vector<SweepRun>& all, int k, int n) {
    return take_shard(all, k, n);
}

namespace {

// Menu to arena: the solo level screen opens on the highest level unlocked, so unlocking up to the level
// selects it; the squad arena is bought with coins enough for any fee (coins counts the gain after it).
void start_solo(Session& s, const SweepRun& run) {
    step(s, "pref set int MMTutorial 1");  // past the menu tutorial, which hides Play on a first visit
    // The game counts levels from 0 in these fields, so level 1 is stored as 0.
    step(s, "pref set int LevelCount " + std::to_string(run.level - 1));
    step(s, "load MM");
    step(s, "wait 0.2s");
    step(s, "press \"Play\"");
    step(s, "press \"Play\"");
    // Checked before the last press, so a menu that opened on another level fails the run and its
    // results are not filed under the wrong one.
    step(s, "expect field MMStatsHolder.selectedLevelID == " + std::to_string(run.level - 1));
    step(s, "press \"Play\"");
}

void start_squad(Session& s, const SweepRun& run) {
    step(s, "pref set int MMTutorial 1");
    step(s, "load MM");
    step(s, "wait 0.2s");
    // After the first start's own coins are given, and before the arena screen reads the balance.
    step(s, "pref set int haveCoins 1000000");
    // The labels are pressed in the order the menu shows its screens; "Next" is there twice
    // because it is pressed both before and after "Squad".
    for (const char* label : {"OK", "Home", "Play", "Next", "Squad", "Next"})
        step(s, std::string("press \"") + label + "\"");
    step(s, "press \"Arena " + std::to_string(run.level) + "\"");
    step(s, "press \"Play\"");
    step(s, "expect shown /Canvas/Lobby/BtnStartMatch within 5s");
    step(s, "press \"Start Match\"");
}

}  // namespace

SweepRecord play_sweep_run(const SweepRun& run, const SweepOptions& o) {
    // The identity is filled in before anything can throw, so a failed run still says which level
    // and seed it was.
    SweepRecord rec;
    rec.squad = run.squad;
    rec.level = run.level;
    rec.seed = run.seed;
    SessionOptions so;
    so.data_dir = o.data_dir;
    so.seed = run.seed;
    so.frame_us = o.frame_us;
    // Leaves 120 s beyond the time allowed for the level, to cover the menu, the loading and the
    // wait for the payout.
    so.time_limit = o.level_seconds + 120.0;
    // Takes the session's output so that it doesn't mix with the sweep's own.
    std::ostringstream quiet;
    try {
        Session s(so, quiet);
        if (!s.data_errors().empty()) throw StepError(s.data_errors().front());
        step(s, "profile fresh");
        run.squad ? start_squad(s, run) : start_solo(s, run);
        for (int f = 0; f < 600 && s.world().active_scene_name() == "MM"; ++f) s.frame();
        rec.arena = s.world().active_scene_name();
        if (rec.arena == "MM") throw StepError("the arena did not load within 10 s");
        s.frames(2);
        const int coins_before = s.prefs().get_int("haveCoins");
        if (!run.squad) rec.enemies = static_cast<int>(number_of(s, "GameManagerScript.totalInLevelEnemy"));
        step(s, "autoplay on");
        // The clock starts once the bot has the controls, so sim_ms leaves out the menu and the
        // loading.
        const std::int64_t start = s.run_time_us();
        const std::int64_t end = start + Session::to_us(o.level_seconds);
        // Ends at the result screen or at the time limit; a run that reaches the limit keeps won
        // at false.
        while (s.run_time_us() < end) {
            s.frame();
            if (run.squad ? shown(s, "/Canvas/TDMResults") : shown(s, "/Canvas/Complete")) {
                // For a squad this means only that the match ended. The scores decide below.
                rec.won = true;
                break;
            }
            if (!run.squad && shown(s, "/Canvas/Failed")) break;
        }
        rec.sim_ms = (s.run_time_us() - start) / 1000;
        if (run.squad) {
            rec.score_a = static_cast<int>(number_of(s, "DTMManagerScript.TeamAKills"));
            rec.score_b = static_cast<int>(number_of(s, "DTMManagerScript.TeamBKills"));
            // A draw is not a win: 20-20 gives false, and so does a match that never reached its
            // results.
            rec.won = rec.won && rec.score_a > rec.score_b;
            rec.enemies = static_cast<int>(member_kills(s, "DTMManagerScript.teamBplayersData").size());
            rec.member_kills = member_kills(s, "DTMManagerScript.teamAplayersData");
            // The squad's own kill count is place 1 of team A's list, or 0 when the list is
            // shorter than two.
            rec.kills = rec.member_kills.size() > 1 ? rec.member_kills[1] : 0;
        } else {
            rec.kills = static_cast<int>(number_of(s, "GameManagerScript.totalKilledEnemies"));
            rec.headshots = static_cast<int>(number_of(s, "GameManagerScript.totalHeadshot"));
        }
        // The result screen pays as its count-up ends.
        step(s, "wait 5s");
        // Read after the wait, since the payout would be missing from the balance before it.
        rec.coins = s.prefs().get_int("haveCoins") - coins_before;
    } catch (const std::exception& e) {
        // Values gathered before the failure stay in the record, but a non-empty error makes
        // level_rows leave them out.
        rec.error = e.what();
    }
    return rec;
}

// The member kills are joined with spaces into a single cell, which keeps the number of columns
// fixed whatever the size of the team. Only the arena and the error hold free text, so only they
// go through csv_cell.
std::string sweep_csv(const std::vector<SweepRecord>& records) {
    std::string out = std::string(kCsvHeader) + "\n";
    for (const SweepRecord& r : records) {
        std::string members;
        for (int k : r.member_kills) members += (members.empty() ? "" : " ") + std::to_string(k);
        out += std::string(r.squad ? "squad" : "solo") + "," + std::to_string(r.level) + "," +
               std::to_string(r.seed) + "," + csv_cell(r.arena) + "," + std::to_string(r.enemies) + "," +
               (r.won ? "1" : "0") + "," + std::to_string(r.sim_ms) + "," + std::to_string(r.coins) + "," +
               std::to_string(r.kills) + "," + std::to_string(r.headshots) + "," + std::to_string(r.score_a) +
               "," + std::to_string(r.score_b) + "," + members + "," + csv_cell(r.error) + "\n";
    }
    return out;
}

// Reads back what sweep_csv writes. It is all or nothing: the first bad line sets error, with file
// and line number, and returns nullopt even if earlier lines were good. A file with just the
// header gives an empty list.
std::optional<std::vector<SweepRecord>> read_sweep_csv(const std::string& text, const std::string& file,
                                                       std::string& error) {
    // The values are the cell positions, in the order of kCsvHeader, and the last one is therefore
    // the number of cells, 14.
    enum Column {
        mode,
        level,
        seed,
        arena,
        enemies,
        won,
        sim_ms,
        coins,
        kills,
        headshots,
        score_a,
        score_b,
        members,
        why,
        columns
    };
    static const char* names[columns] = {"mode",    "level",   "seed",         "arena", "enemies",
                                         "won",     "sim_ms",  "coins",        "kills", "headshots",
                                         "score_a", "score_b", "member_kills", "error"};
    std::vector<SweepRecord> out;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> cells;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        // Lets files with CRLF line ends match the header and parse like the others.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line_no == 1) {
            if (line != kCsvHeader) {
                error = file + ":1: not a sweep's CSV (the first line should be \"" + kCsvHeader + "\")";
                return std::nullopt;
            }
            continue;
        }
        // Blank lines are skipped but have been counted, so the numbers in messages match the
        // file.
        if (line.empty()) continue;
        const std::string at = file + ":" + std::to_string(line_no);
        if (!csv_split(line, cells)) {
            error = at + ": a quoted cell is not closed";
            return std::nullopt;
        }
        if (cells.size() != columns) {
            error = at + ": " + std::to_string(cells.size()) + " cells, " + std::to_string(int{columns}) +
                    " expected";
            return std::nullopt;
        }
        // Sets the message and returns std::nullopt, so a caller can write `return bad(c)`.
        // Columns are numbered from 1 for the reader: a won cell of "2" is reported as column 6
        // (won).
        const auto bad = [&](int c) {
            error = at + ": column " + std::to_string(c + 1) + " (" + names[c] + "): " + quote(cells[c]) +
                    (c == mode ? " is not solo or squad" : " is not a count");
            return std::nullopt;
        };
        SweepRecord r;
        if (cells[mode] != "solo" && cells[mode] != "squad") return bad(mode);
        r.squad = cells[mode] == "squad";
        // Indexed by Column, like cells; the entries of the text columns stay 0 and are not read.
        long long v[columns] = {};
        for (int c : {level, seed, enemies, won, sim_ms, coins, kills, headshots, score_a, score_b}) {
            const std::optional<long long> n = parse_integer(cells[c]);
            // The limit of 1000000000 keeps the casts to int below from losing anything. The seed
            // is exempt because it is stored in 64 bits, and won may only be 0 or 1.
            if (!n || *n < 0 || (c != seed && *n > 1000000000LL) || (c == won && *n > 1)) return bad(c);
            v[c] = *n;
        }
        r.level = static_cast<int>(v[level]);
        r.seed = static_cast<std::uint64_t>(v[seed]);
        r.arena = cells[arena];
        r.enemies = static_cast<int>(v[enemies]);
        r.won = v[won] == 1;
        r.sim_ms = v[sim_ms];
        r.coins = static_cast<int>(v[coins]);
        r.kills = static_cast<int>(v[kills]);
        r.headshots = static_cast<int>(v[headshots]);
        r.score_a = static_cast<int>(v[score_a]);
        r.score_b = static_cast<int>(v[score_b]);
        // An empty cell, as a solo run writes, yields no words and so no members.
        std::istringstream ks(cells[members]);
        std::string k;
        while (ks >> k) {
            const std::optional<long long> n = parse_integer(k);
            if (!n || *n < 0 || *n > 1000000000LL) return bad(members);
            r.member_kills.push_back(static_cast<int>(*n));
        }
        r.error = cells[why];
        out.push_back(std::move(r));
    }
    // No line was read at all, so the header test inside the loop never ran.
    if (line_no == 0) {
        error = file + ": empty (no header line)";
        return std::nullopt;
    }
    return out;
}

std::string sweep_table(std::vector<SweepRecord> records) {
    std::ostringstream t;
    char b[256];
    int wins = 0, runs = 0, errors = 0;
    // Starts at a value that matches neither mode, so the first row prints a heading. Rows arrive
    // with solo before squad, so each heading appears at most once.
    int section = -1;  // 0 solo, 1 squad
    for (const LevelRow& r : level_rows(std::move(records))) {
        if (section != int{r.squad}) {
            section = r.squad;
            if (r.squad)
                std::snprintf(b, sizeof b, "%5s  %-10s %7s %8s %9s %7s %9s  %s\n", "squad", "arena",
                              "enemies", "wins", "median s", "coins", "score",
                              "team A kills by place (mean)");
            else
                std::snprintf(b, sizeof b, "%5s  %-10s %7s %8s %9s %7s %9s\n", "level", "arena", "enemies",
                              "wins", "median s", "coins", "headshots");
            t << b;
        }
        // Wins are out of the runs played; those not played are added at the end of the row and
        // don't lower the rate.
        const std::string w = std::to_string(r.wins) + "/" + std::to_string(r.runs);
        const std::string time = fixed(static_cast<double>(r.median_ms) / 1000.0, 1);
        if (r.squad) {
            const std::string score = std::to_string(r.median_a) + "-" + std::to_string(r.median_b);
            std::string members;
            for (double k : r.mean_member_kills) members += (members.empty() ? "" : " ") + fixed(k, 1);
            std::snprintf(b, sizeof b, "%5d  %-10s %7d %8s %9s %7d %9s  %s", r.level, r.arena.c_str(),
                          r.enemies, w.c_str(), time.c_str(), r.median_coins, score.c_str(), members.c_str());
        } else {
            std::snprintf(b, sizeof b, "%5d  %-10s %7d %8s %9s %7d %9d", r.level, r.arena.c_str(), r.enemies,
                          w.c_str(), time.c_str(), r.median_coins, r.headshots);
        }
        t << b;
        if (r.errors) t << "  (" << r.errors << (r.errors == 1 ? " run" : " runs") << " not played)";
        t << "\n";
        wins += r.wins;
        runs += r.runs;
        errors += r.errors;
    }
    t << wins << " of " << runs << " runs won";
    if (errors) t << "; " << errors << " not played";
    t << "\n";
    return t.str();
}

std::string sweep_svg(std::vector<SweepRecord> records) {
    const std::vector<LevelRow> rows = level_rows(std::move(records));
    // One line per series (solo levels, squad arenas), each in its own colour, over a shared axis.
    struct Series {
        const char* name;
        const char* colour;
        // Points into the rows vector above, which is const and lives until the function returns.
        std::vector<const LevelRow*> rows;
    };
    Series series[] = {{"solo levels", "#1f77b4", {}}, {"squad arenas", "#ff7f0e", {}}};
    // A level with no played run gets no point on the lines, though the loop further down still
    // counts it for the range of the axis.
    for (const LevelRow& r : rows)
        if (r.runs > 0) series[r.squad ? 1 : 0].rows.push_back(&r);
    // ph is the height of one of the two stacked panels: (560 - 40 - 50 - 50) / 2 = 210, where the
    // last 50 is room for the labels at the bottom.
    const double W = 960, H = 560, left = 70, right = 30, top = 40, gap = 50, ph = (H - top - gap - 50) / 2;
    int lo = 0, hi = 0;
    std::int64_t max_ms = 1000;
    for (const LevelRow& r : rows) {
        // Here 0 means that no level has been seen yet, so the first row sets lo whatever its
        // level.
        lo = lo == 0 ? r.level : std::min(lo, r.level);
        hi = std::max(hi, r.level);
        max_ms = std::max(max_ms, r.median_ms);
    }
    if (lo == 0) lo = hi = 1;
    // With a single level the range would be 0 and x() would divide by it; widening it puts the
    // point at the left edge.
    if (hi == lo) ++hi;
    // Rounds up to a multiple of 40 so that the four grid intervals fall on whole tens: 95.3 s
    // becomes 120, with lines at 0, 30, 60, 90 and 120.
    const double max_s = std::ceil(static_cast<double>(max_ms) / 1000.0 / 40.0) * 40.0;
    // Spreads the levels over the 860 units between the margins: with levels 1 to 11, level 6
    // lands at 70 + 860 * 5 / 10 = 500.
    const auto x = [&](int level) { return left + (W - left - right) * (level - lo) / double(hi - lo); };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Draws one chart with its top edge at y0; value picks the figure from a row and max is what
    // the top line stands for. SVG's y grows downwards, so heights are subtracted from the bottom
    // edge, y0 + ph.
    const auto panel = [&](double y0, const std::string& title, const std::string& unit, double max,
                           auto value) {
        s << "<text x=\"" << left << "\" y=\"" << y0 - 10 << "\" font-size=\"14\" font-weight=\"bold\">"
          << title << "</text>\n";
        for (int i = 0; i <= 4; ++i) {
            const double y = y0 + ph - ph * i / 4.0;
            s << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << y << "\" y2=\"" << y
              << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4
              << "\" text-anchor=\"end\">" << fixed(max * i / 4.0, 0) << unit << "</text>\n";
        }
        for (const Series& se : series) {
            // A series without rows would leave a polyline with no points, so it is skipped here,
            // as it is in the legend.
            if (se.rows.empty()) continue;
            std::string points;
            for (const LevelRow* r : se.rows)
                points += fixed(x(r->level), 1) + "," +
                          fixed(y0 + ph - ph * std::clamp(value(*r) / max, 0.0, 1.0), 1) + " ";
            s << "<polyline fill=\"none\" stroke=\"" << se.colour << "\" stroke-width=\"2\" points=\""
              << points << "\"/>\n";
            for (const LevelRow* r : se.rows)
                s << "<circle cx=\"" << fixed(x(r->level), 1) << "\" cy=\""
                  << fixed(y0 + ph - ph * std::clamp(value(*r) / max, 0.0, 1.0), 1) << "\" r=\"2.5\" fill=\""
                  << se.colour << "\"><title>" << (r->squad ? "squad arena " : "level ") << r->level << " ("
                  << r->arena << "): " << r->wins << "/" << r->runs << " won, median "
                  << fixed(r->median_ms / 1000.0, 1) << " s</title></circle>\n";
        }
    };
    panel(top, "Win rate", "%", 100.0,
          [](const LevelRow& r) { return r.runs ? 100.0 * r.wins / r.runs : 0.0; });
    panel(top + ph + gap, "Median simulated time", " s", max_s,
          [](const LevelRow& r) { return static_cast<double>(r.median_ms) / 1000.0; });
    double lx = W - right - 10;
    // The legend is laid out from the right edge, so the series are taken in reverse to read in
    // their usual order: squad ends at 920, solo at 800.
    for (auto it = std::rbegin(series); it != std::rend(series); ++it) {
        if (it->rows.empty()) continue;
        s << "<text x=\"" << lx << "\" y=\"" << top - 10 << "\" text-anchor=\"end\" fill=\"" << it->colour
          << "\">&#9632; " << it->name << "</text>\n";
        lx -= 120;
    }
    const double base = top + 2 * ph + gap;
    // Thins the labels to about ten: levels 1 to 35 give a step of 34 / 10 = 3, so 1, 4, 7 and on
    // to 34. The max keeps the step at 1 for short ranges, where 0 would loop for ever.
    const int step_levels = std::max(1, (hi - lo) / 10);
    for (int l = lo; l <= hi; l += step_levels)
        s << "<text x=\"" << fixed(x(l), 1) << "\" y=\"" << base + 18 << "\" text-anchor=\"middle\">" << l
          << "</text>\n";
    s << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << base + 38
      << "\" text-anchor=\"middle\">level / arena</text>\n"
      << "</svg>\n";
    return s.str();
}

// Gets its records by merging files or by playing, then reports them in the same way. Merging
// ignores the level and shard options, and the first file that can't be read or parsed ends the
// command before any report.
int sweep_main(const SweepOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<SweepRecord> records;
    if (!o.merge.empty()) {
        for (const std::string& file : o.merge) {
            std::string text, error;
            if (!read_file(file, text, error)) {
                err << "error: " << error << "\n";
                return exit_usage;
            }
            auto part = read_sweep_csv(text, file, error);
            if (!part) {
                err << "error: " << error << "\n";
                return exit_invalid;
            }
            // Records are joined as they are: a run that is in two files counts twice.
            records.insert(records.end(), part->begin(), part->end());
        }
    } else {
        if (o.first_level < 1 || o.last_level < o.first_level) {
            err << "error: --levels takes A-B with 1 <= A <= B\n";
            return exit_usage;
        }
        const std::vector<SweepRun> runs = sweep_shard(sweep_matrix(o), o.shard_k, o.shard_n);
        out << "sweeping " << runs.size() << (runs.size() == 1 ? " run" : " runs") << " ("
            << (o.squad ? "squad arenas " : "levels ") << o.first_level << "-" << o.last_level << ", "
            << o.seeds << (o.seeds == 1 ? " seed" : " seeds");
        if (o.shard_n > 1) out << ", shard " << o.shard_k << "/" << o.shard_n;
        out << "), " << o.jobs << " at a time\n";
        // Puts the heading out before the child processes start.
        out.flush();
        // Both vectors get their full size first, so the callbacks can fill slot i in whatever
        // order the runs finish.
        records.resize(runs.size());
        std::vector<std::string> data(runs.size());
        ProcessTasks t;
        t.count = runs.size();
        t.jobs = o.jobs;
        // This part plays in the child, whose memory the parent doesn't see, so the record goes
        // back through the descriptor as a small CSV with its own header.
        t.child = [&](std::size_t i, int fd) {
            const std::vector<SweepRecord> one{play_sweep_run(runs[i], o)};
            write_all(fd, sweep_csv(one));
        };
        // The text of a run may come in several pieces, so they are gathered here and parsed only
        // once the process has ended.
        t.received = [&](std::size_t i, std::string_view bytes) { data[i].append(bytes); };
        t.ended = [&](std::size_t i, int status) {
            std::string error;
            auto got = read_sweep_csv(data[i], "run", error);
            // What the child wrote decides, not its exit status: one well-formed record is
            // accepted, and the status only serves the message when there is none.
            if (got && got->size() == 1) {
                records[i] = got->front();
            } else {
                // Restores the run's identity from the matrix, so that the failure is sorted and
                // counted under its own level.
                records[i].squad = runs[i].squad;
                records[i].level = runs[i].level;
                records[i].seed = runs[i].seed;
                records[i].error =
                    "the run's process ended " +
                    std::string(WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                                    : "with status " + std::to_string(WEXITSTATUS(status))) +
                    " without a result";
            }
            data[i].clear();
        };
        run_processes(t);
    }
    // Brings merged files into one order for the CSV and the error list, however they were named
    // on the command line.
    sort_records(records);
    out << sweep_table(records);
    const auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream f(file, std::ios::binary);
        f << text;
        // Closing flushes the file, so a write that fails only at the end is seen by the test that
        // follows.
        f.close();
        if (!f) {
            err << "error: cannot write " << file << "\n";
            return false;
        }
        out << "wrote " << file << "\n";
        return true;
    };
    // A file that can't be written ends the command here, before the list of runs not played.
    if (!o.csv.empty() && !write(o.csv, sweep_csv(records))) return exit_usage;
    if (!o.svg.empty() && !write(o.svg, sweep_svg(records))) return exit_usage;
    bool any_error = false;
    for (const SweepRecord& r : records)
        if (!r.error.empty()) {
            if (!any_error) err << "runs not played:\n";
            any_error = true;
            err << (r.squad ? "  squad arena " : "  level ") << r.level << " seed " << r.seed << ": "
                << r.error << "\n";
        }
    // The table and files are complete by now even when some runs failed; the exit code tells a
    // script about those.
    return any_error ? exit_internal : exit_ok;
}

}  // namespace moxie::app
