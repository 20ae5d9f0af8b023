#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/session.h"

namespace moxie::app {

struct RunConfig {
    std::string data_dir = "data";
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    double time_limit = 3600.0;
    bool check_hashes = false;  // replay: stop at the first recorded state hash that differs
    bool colour = false;
    // verify: the state at the end of every `trace_every`-th frame, then after the last step
    std::vector<TraceEntry>* trace = nullptr;
    int trace_every = 1;
    // `--shard K/N` as given, for the report and the JUnit file; empty when not sharded.
    std::string shard;
};

// `K/N` with 1 <= K <= N; nullopt and a message otherwise.
std::optional<std::pair<int, int>> parse_shard(const std::string& text, std::string& error);
// The K-th of N slices: every N-th item from the K-th, in the order given. The N slices together hold
// each item once, and each slice keeps the items' order.
template <class T>
std::vector<T> take_shard(const std::vector<T>& all, int k, int n) {
    std::vector<T> out;
    for (std::size_t i = static_cast<std::size_t>(k - 1); i < all.size(); i += static_cast<std::size_t>(n))
        out.push_back(all[i]);
    return out;
}

struct ScenarioResult {
    std::string file;
    int code = 0;         // the runner's exit codes
    std::string message;  // why it failed, as printed
    std::int64_t frames = 0;
    std::int64_t time_us = 0;
    std::uint64_t seed = 0;
    std::size_t hashes = 0;
    std::string out;  // what its output steps printed (runs in other processes)
};

// Runs one scenario file in a fresh run; output steps write to `out`.
ScenarioResult run_scenario(const std::string& file, const RunConfig& cfg, std::ostream& out);
// The same for scenario text; relative paths in it start from `file`'s folder.
ScenarioResult run_scenario_text(std::string_view text, const std::string& file, const RunConfig& cfg,
                                 std::ostream& out);

// `moxie run`: every file, in `jobs` processes, a line per scenario, the failures, then
// "N passed, N failed". Returns the exit code.
int run_scenarios(const std::vector<std::string>& files, const RunConfig& cfg, int jobs,
                  const std::string& junit, std::ostream& out, std::ostream& err);

// A result passed from one process to another, as length-prefixed fields.
void put_field(std::string& buf, const std::string& s);
bool take_field(const std::string& buf, std::size_t& pos, std::string& s);
std::string encode_result(const ScenarioResult& r);
bool decode_result(const std::string& buf, std::size_t& pos, ScenarioResult& r);

// The exit code that stands for several results: the most serious.
int combine_codes(int a, int b);

}  // namespace moxie::app
