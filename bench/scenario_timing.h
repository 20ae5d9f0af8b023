#pragma once

// A whole bundled scenario timed against the game time it simulates, for the real-time budgets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/run.h"

namespace bench_support {

// Runs scenarios/bench/NAME once per iteration and sets "x_realtime", "simulated_seconds" and
// "wall_seconds". A failing run skips the benchmark with its message and gives 0.
inline double time_bench_scenario(benchmark::State& state, const std::string& name) {
    moxie::app::RunConfig cfg;
    cfg.data_dir = MOXIE_DATA_DIR;
    const std::string file =
        std::filesystem::path(MOXIE_DATA_DIR).parent_path().string() + "/scenarios/bench/" + name;
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        std::ostringstream out;
        const auto t0 = std::chrono::steady_clock::now();
        const moxie::app::ScenarioResult r = moxie::app::run_scenario(file, cfg, out);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.code != 0) {
            state.SkipWithError(r.message.c_str());
            return 0.0;
        }
        simulated += static_cast<double>(r.time_us) * 1e-6;
    }
    const double runs = static_cast<double>(state.iterations());
    const double x = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["simulated_seconds"] = simulated / runs;
    state.counters["wall_seconds"] = wall / runs;
    state.counters["x_realtime"] = x;
    return x;
}

}  // namespace bench_support
