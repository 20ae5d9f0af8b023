#pragma once

// `moxie soak`: each scene of the build list played by an impatient player for a while, the run's
// invariants checked after every frame, and the first violation written out as a scenario that replays
// it through `moxie run`.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace host {
class World;
}

namespace moxie::app {

// ---- what the run holds (the counts `expect world` reads)
inline constexpr int soak_count_kinds = 4;
using SoakCounts = std::array<std::size_t, soak_count_kinds>;
// objects, sequences, delayed-calls, subscriptions: the words of `expect world`.
const char* soak_count_name(int kind);
// For messages: "live objects", "running sequences", …
const char* soak_count_label(int kind);
SoakCounts soak_counts(const host::World& w);

struct SoakOptions {
    std::string data_dir = "data";
    std::vector<std::string> scenes;  // build-list names; empty for all of them
    double seconds = 30.0;            // simulated (unscaled) seconds per scene
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    double budget_wall = 0.0;  // wall-clock seconds for the whole soak; 0 for none
    int jobs = 1;
    std::string out_dir = ".";  // where failing scenarios are written
    std::string profile;        // each scene starts from a copy of this profile; empty: a fresh one
    bool keep = false;          // write the scenario of every scene, clean ones too
    bool colour = false;
};

enum class SoakEnd {
    clean,      // soaked for all its seconds
    budget,     // the wall-clock budget ran out first
    violation,  // an invariant broke: the scenario ends with the expectation that fails
    crash,      // the process died (a broken host contract, a sanitizer, a signal)
    sanitizer,  // a sanitizer reported and the run went on (or a leak was found at its end)
    invalid,    // the scene or the data was refused
    internal,   // the soak itself failed
};

struct SoakPeaks {
    SoakCounts peak{};
};

struct SoakResult {
    std::string scene;  // the scene the soak started in
    SoakEnd end = SoakEnd::clean;
    std::string message;      // what broke, as printed
    std::string expectation;  // the step that fails in the replay (empty for crashes and sanitizers)
    std::int64_t frame = 0;
    std::int64_t time_us = 0;  // simulated (unscaled)
    std::string at_scene;      // the active scene when it stopped
    double wall_seconds = 0.0;
    std::int64_t steps = 0;
    std::int64_t loads = 0;                  // scene loads, the first one included
    std::map<std::string, SoakPeaks> peaks;  // by active scene
    // [host] warnings seen (not faults: the host took a safe course), by text: how often, first frame.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> host_warnings;
    std::vector<std::string> lines;  // the scenario: every line, header first
    std::string end_hash;            // the state hash the run ended in (soak_scene only)
};

// One scene soaked in this process. `on_line` is told every scenario line as it is decided, before it
// runs (a parent process keeps them, so that a crash still leaves the scenario); `amend` replaces the
// last line (a refused press that ran one frame is `frames 1`) or drops it (empty). Stops at `deadline`.
SoakResult soak_scene(const std::string& scene, const SoakOptions& o,
                      std::chrono::steady_clock::time_point deadline,
                      const std::function<void(const std::string&)>& on_line = {},
                      const std::function<void(const std::string&)>& amend = {});

// The scenario text of a result: its lines, and a comment saying what the soak found.
std::string soak_scenario_text(const SoakResult& r, const SoakOptions& o);

// `moxie soak`: every scene in a process of its own (`jobs` at once), a line per scene with its peaks, the
// failures with the scenarios written for them, each replayed once to confirm it. Returns the exit code:
// 0 clean, 1 a fault found, 3 invalid data, 64 bad usage, 70 internal error.
int soak_main(const SoakOptions& o, std::ostream& out, std::ostream& err);

}  // namespace moxie::app
