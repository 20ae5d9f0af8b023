// `moxie run` of the budget scenario: 600 s of simulated time over a fixture of 200 active host
// components, fast-forward. The budget is 2 s of wall time; frames per second are reported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/run.h"

namespace {

const std::string kRoot = std::filesystem::path(MOXIE_DATA_DIR).parent_path().string();

void BM_RunBudgetScenario(benchmark::State& state) {
    moxie::app::RunConfig cfg;
    cfg.data_dir = MOXIE_DATA_DIR;
    const std::string file = kRoot + "/scenarios/bench/budget_600s.txt";
    std::int64_t frames = 0;
    for (auto _ : state) {
        std::ostringstream out;
        const moxie::app::ScenarioResult r = moxie::app::run_scenario(file, cfg, out);
        if (r.code != 0) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        frames += r.frames;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["simulated_seconds"] = 600;
}
BENCHMARK(BM_RunBudgetScenario)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
