// Budget of a stunt level: it simulates at least 1,000 times faster than real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/run.h"
#include "app/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kRoot = std::filesystem::path(MOXIE_DATA_DIR).parent_path().string();
constexpr double kRealtimeBudget = 1000.0;

void BM_StuntLevelRun(benchmark::State& state) {
    moxie::app::RunConfig cfg;
    cfg.data_dir = MOXIE_DATA_DIR;
    const std::string file = kRoot + "/scenarios/bench/stunt_level_run.txt";
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        std::ostringstream out;
        const auto t0 = Clock::now();
        const moxie::app::ScenarioResult r = moxie::app::run_scenario(file, cfg, out);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (r.code != 0) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        simulated += static_cast<double>(r.time_us) * 1e-6;
    }
    const double x = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["x_realtime"] = x;
    state.counters["budget_met"] = x >= kRealtimeBudget ? 1 : 0;
}
BENCHMARK(BM_StuntLevelRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
