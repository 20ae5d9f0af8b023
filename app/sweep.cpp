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

constexpr const char* kCsvHeader = "level,seed,arena,enemies,won,sim_ms,coins,kills,headshots,error";

void step(Session& s, const std::string& line) {
    const std::optional<Step> st = parse_step(line, 0, s.options().base_dir);
    if (!st) return;
    const Check c = s.execute(*st);
    if (!c.ok) throw StepError("`" + line + "`: expected " + c.expected + ", found " + c.observed);
}

bool shown(const Session& s, std::string_view path) {
    const host::Object* o = s.world().find_path(path);
    return o && o->shown();
}

// A registered field of the scene's single component of its class, as a number; 0 when it is not there.
double number_of(Session& s, const std::string& class_dot_field) {
    std::vector<Token> tokens;
    std::string error;
    if (!tokenize(class_dot_field, tokens, error) || tokens.size() != 1) return 0;
    try {
        const ClassMember m = parse_class_member(tokens[0], false);
        ComponentTarget t;
        t.member = m;
        const FieldRef f = locate(t.resolve(s), m.member);
        if (!f.type || !f.addr) return 0;
        return std::strtod(format_value(*f.type, f.addr).c_str(), nullptr);
    } catch (const StepError&) {
        return 0;
    }
}

template <class T>
T median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

std::string csv_cell(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c == '\n' ? ' ' : c);
    return out + "\"";
}

// Splits one CSV line; false on an unterminated quote.
bool csv_split(const std::string& line, std::vector<std::string>& cells) {
    cells.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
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

void sort_records(std::vector<SweepRecord>& r) {
    std::stable_sort(r.begin(), r.end(), [](const SweepRecord& a, const SweepRecord& b) {
        return std::tie(a.level, a.seed) < std::tie(b.level, b.seed);
    });
}

struct LevelRow {
    int level = 0;
    std::string arena;
    int enemies = 0;
    int wins = 0, runs = 0, errors = 0;
    std::int64_t median_ms = 0;
    int median_coins = 0;
    int headshots = 0;
};

std::vector<LevelRow> level_rows(std::vector<SweepRecord> records) {
    sort_records(records);
    std::vector<LevelRow> rows;
    for (std::size_t i = 0; i < records.size();) {
        LevelRow row;
        row.level = records[i].level;
        std::vector<std::int64_t> times;
        std::vector<int> coins;
        for (; i < records.size() && records[i].level == row.level; ++i) {
            const SweepRecord& r = records[i];
            if (!r.error.empty()) {
                ++row.errors;
                continue;
            }
            if (row.arena.empty()) row.arena = r.arena;
            row.enemies = std::max(row.enemies, r.enemies);
            ++row.runs;
            row.wins += r.won ? 1 : 0;
            times.push_back(r.sim_ms);
            coins.push_back(r.coins);
            row.headshots += r.headshots;
        }
        row.median_ms = median(times);
        row.median_coins = median(coins);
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

std::vector<SweepRun> sweep_matrix(const SweepOptions& o) {
    std::vector<SweepRun> runs;
    for (int level = o.first_level; level <= o.last_level; ++level)
        for (int i = 0; i < o.seeds; ++i)
            runs.push_back(SweepRun{level, o.seed_base + static_cast<std::uint64_t>(i)});
    return runs;
}

std::vector<SweepRun> sweep_shard(const std::vector<SweepRun>& all, int k, int n) {
    return take_shard(all, k, n);
}

SweepRecord play_sweep_run(const SweepRun& run, const SweepOptions& o) {
    SweepRecord rec;
    rec.level = run.level;
    rec.seed = run.seed;
    SessionOptions so;
    so.data_dir = o.data_dir;
    so.seed = run.seed;
    so.frame_us = o.frame_us;
    so.time_limit = o.level_seconds + 120.0;
    std::ostringstream quiet;
    try {
        Session s(so, quiet);
        if (!s.data_errors().empty()) throw StepError(s.data_errors().front());
        step(s, "profile fresh");
        // The level screen opens on the highest level unlocked, so unlocking up to this one selects it.
        step(s, "pref set int LevelCount " + std::to_string(run.level - 1));
        step(s, "load MM");
        step(s, "wait 0.2s");
        step(s, "press \"Play\"");
        step(s, "press \"Play\"");
        step(s, "expect field MMStatsHolder.selectedLevelID == " + std::to_string(run.level - 1));
        step(s, "press \"Play\"");
        for (int f = 0; f < 600 && s.world().active_scene_name() == "MM"; ++f) s.frame();
        rec.arena = s.world().active_scene_name();
        if (rec.arena == "MM") throw StepError("the level's arena did not load within 10 s");
        s.frames(2);
        const int coins_before = s.prefs().get_int("haveCoins");
        rec.enemies = static_cast<int>(number_of(s, "GameManagerScript.totalInLevelEnemy"));
        step(s, "autoplay on");
        const std::int64_t start = s.run_time_us();
        const std::int64_t end = start + Session::to_us(o.level_seconds);
        while (s.run_time_us() < end) {
            s.frame();
            if (shown(s, "/Canvas/Complete")) {
                rec.won = true;
                break;
            }
            if (shown(s, "/Canvas/Failed")) break;
        }
        rec.sim_ms = (s.run_time_us() - start) / 1000;
        rec.kills = static_cast<int>(number_of(s, "GameManagerScript.totalKilledEnemies"));
        rec.headshots = static_cast<int>(number_of(s, "GameManagerScript.totalHeadshot"));
        // The result screen pays as its count-up ends.
        step(s, "wait 5s");
        rec.coins = s.prefs().get_int("haveCoins") - coins_before;
    } catch (const std::exception& e) {
        rec.error = e.what();
    }
    return rec;
}

std::string sweep_csv(const std::vector<SweepRecord>& records) {
    std::string out = std::string(kCsvHeader) + "\n";
    for (const SweepRecord& r : records)
        out += std::to_string(r.level) + "," + std::to_string(r.seed) + "," + csv_cell(r.arena) + "," +
               std::to_string(r.enemies) + "," + (r.won ? "1" : "0") + "," + std::to_string(r.sim_ms) + "," +
               std::to_string(r.coins) + "," + std::to_string(r.kills) + "," + std::to_string(r.headshots) +
               "," + csv_cell(r.error) + "\n";
    return out;
}

std::optional<std::vector<SweepRecord>> read_sweep_csv(const std::string& text, const std::string& file,
                                                       std::string& error) {
    static const char* names[] = {"level",  "seed",  "arena", "enemies",   "won",
                                  "sim_ms", "coins", "kills", "headshots", "error"};
    std::vector<SweepRecord> out;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> cells;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line_no == 1) {
            if (line != kCsvHeader) {
                error = file + ":1: not a sweep's CSV (the first line should be \"" + kCsvHeader + "\")";
                return std::nullopt;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::string at = file + ":" + std::to_string(line_no);
        if (!csv_split(line, cells)) {
            error = at + ": a quoted cell is not closed";
            return std::nullopt;
        }
        if (cells.size() != std::size(names)) {
            error = at + ": " + std::to_string(cells.size()) + " cells, " + std::to_string(std::size(names)) +
                    " expected";
            return std::nullopt;
        }
        SweepRecord r;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c == 2 || c == 9) continue;
            const std::optional<long long> v = parse_integer(cells[c]);
            if (!v || *v < 0 || (c != 1 && *v > 1000000000LL) || (c == 4 && *v > 1)) {
                error = at + ": column " + std::to_string(c + 1) + " (" + names[c] + "): " + quote(cells[c]) +
                        " is not a count";
                return std::nullopt;
            }
            switch (c) {
                case 0:
                    r.level = static_cast<int>(*v);
                    break;
                case 1:
                    r.seed = static_cast<std::uint64_t>(*v);
                    break;
                case 3:
                    r.enemies = static_cast<int>(*v);
                    break;
                case 4:
                    r.won = *v == 1;
                    break;
                case 5:
                    r.sim_ms = *v;
                    break;
                case 6:
                    r.coins = static_cast<int>(*v);
                    break;
                case 7:
                    r.kills = static_cast<int>(*v);
                    break;
                default:
                    r.headshots = static_cast<int>(*v);
                    break;
            }
        }
        r.arena = cells[2];
        r.error = cells[9];
        out.push_back(std::move(r));
    }
    if (line_no == 0) {
        error = file + ": empty (no header line)";
        return std::nullopt;
    }
    return out;
}

std::string sweep_table(std::vector<SweepRecord> records) {
    std::ostringstream t;
    char b[256];
    std::snprintf(b, sizeof b, "%5s  %-10s %7s %8s %9s %7s %9s\n", "level", "arena", "enemies", "wins",
                  "median s", "coins", "headshots");
    t << b;
    int wins = 0, runs = 0, errors = 0;
    for (const LevelRow& r : level_rows(std::move(records))) {
        const std::string w = std::to_string(r.wins) + "/" + std::to_string(r.runs);
        std::snprintf(b, sizeof b, "%5d  %-10s %7d %8s %9s %7d %9d", r.level, r.arena.c_str(), r.enemies,
                      w.c_str(), fixed(static_cast<double>(r.median_ms) / 1000.0, 1).c_str(), r.median_coins,
                      r.headshots);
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
    const double W = 960, H = 560, left = 70, right = 30, top = 40, gap = 50, ph = (H - top - gap - 50) / 2;
    int lo = rows.empty() ? 1 : rows.front().level, hi = rows.empty() ? 1 : rows.back().level;
    if (hi == lo) ++hi;
    std::int64_t max_ms = 1000;
    for (const LevelRow& r : rows) max_ms = std::max(max_ms, r.median_ms);
    const double max_s = std::ceil(static_cast<double>(max_ms) / 1000.0 / 40.0) * 40.0;
    const auto x = [&](int level) { return left + (W - left - right) * (level - lo) / double(hi - lo); };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    const auto panel = [&](double y0, const std::string& title, const std::string& unit, double max,
                           auto value, const char* colour) {
        s << "<text x=\"" << left << "\" y=\"" << y0 - 10 << "\" font-size=\"14\" font-weight=\"bold\">"
          << title << "</text>\n";
        for (int i = 0; i <= 4; ++i) {
            const double y = y0 + ph - ph * i / 4.0;
            s << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << y << "\" y2=\"" << y
              << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4
              << "\" text-anchor=\"end\">" << fixed(max * i / 4.0, 0) << unit << "</text>\n";
        }
        std::string points;
        for (const LevelRow& r : rows) {
            if (r.runs == 0) continue;
            const double v = std::clamp(value(r) / max, 0.0, 1.0);
            points += fixed(x(r.level), 1) + "," + fixed(y0 + ph - ph * v, 1) + " ";
        }
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"" << points
          << "\"/>\n";
        for (const LevelRow& r : rows) {
            if (r.runs == 0) continue;
            const double v = std::clamp(value(r) / max, 0.0, 1.0);
            s << "<circle cx=\"" << fixed(x(r.level), 1) << "\" cy=\"" << fixed(y0 + ph - ph * v, 1)
              << "\" r=\"2.5\" fill=\"" << colour << "\"><title>level " << r.level << " (" << r.arena
              << "): " << r.wins << "/" << r.runs << " won, median " << fixed(r.median_ms / 1000.0, 1)
              << " s</title></circle>\n";
        }
    };
    panel(
        top, "Win rate per level", "%", 100.0,
        [](const LevelRow& r) { return r.runs ? 100.0 * r.wins / r.runs : 0.0; }, "#1f77b4");
    panel(
        top + ph + gap, "Median simulated time per level", " s", max_s,
        [](const LevelRow& r) { return static_cast<double>(r.median_ms) / 1000.0; }, "#d62728");
    const double base = top + 2 * ph + gap;
    const int step_levels = std::max(1, (hi - lo) / 10);
    for (int l = lo; l <= hi; l += step_levels)
        s << "<text x=\"" << fixed(x(l), 1) << "\" y=\"" << base + 18 << "\" text-anchor=\"middle\">" << l
          << "</text>\n";
    s << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << base + 38
      << "\" text-anchor=\"middle\">level</text>\n"
      << "</svg>\n";
    return s.str();
}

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
            records.insert(records.end(), part->begin(), part->end());
        }
    } else {
        if (o.first_level < 1 || o.last_level < o.first_level) {
            err << "error: --levels takes A-B with 1 <= A <= B\n";
            return exit_usage;
        }
        const std::vector<SweepRun> runs = sweep_shard(sweep_matrix(o), o.shard_k, o.shard_n);
        out << "sweeping " << runs.size() << (runs.size() == 1 ? " run" : " runs") << " (levels "
            << o.first_level << "-" << o.last_level << ", " << o.seeds << (o.seeds == 1 ? " seed" : " seeds");
        if (o.shard_n > 1) out << ", shard " << o.shard_k << "/" << o.shard_n;
        out << "), " << o.jobs << " at a time\n";
        out.flush();
        records.resize(runs.size());
        std::vector<std::string> data(runs.size());
        ProcessTasks t;
        t.count = runs.size();
        t.jobs = o.jobs;
        t.child = [&](std::size_t i, int fd) {
            const std::vector<SweepRecord> one{play_sweep_run(runs[i], o)};
            write_all(fd, sweep_csv(one));
        };
        t.received = [&](std::size_t i, std::string_view bytes) { data[i].append(bytes); };
        t.ended = [&](std::size_t i, int status) {
            std::string error;
            auto got = read_sweep_csv(data[i], "run", error);
            if (got && got->size() == 1) {
                records[i] = got->front();
            } else {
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
    sort_records(records);
    out << sweep_table(records);
    const auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream f(file, std::ios::binary);
        f << text;
        f.close();
        if (!f) {
            err << "error: cannot write " << file << "\n";
            return false;
        }
        out << "wrote " << file << "\n";
        return true;
    };
    if (!o.csv.empty() && !write(o.csv, sweep_csv(records))) return exit_usage;
    if (!o.svg.empty() && !write(o.svg, sweep_svg(records))) return exit_usage;
    bool any_error = false;
    for (const SweepRecord& r : records)
        if (!r.error.empty()) {
            if (!any_error) err << "runs not played:\n";
            any_error = true;
            err << "  level " << r.level << " seed " << r.seed << ": " << r.error << "\n";
        }
    return any_error ? exit_internal : exit_ok;
}

}  // namespace moxie::app
