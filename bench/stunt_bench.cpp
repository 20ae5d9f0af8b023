// Budget of a stunt level: it simulates at least 1,000 times faster than real time.
#include <benchmark/benchmark.h>

#include "scenario_timing.h"

namespace {

constexpr double kRealtimeBudget = 1000.0;

void BM_StuntLevelRun(benchmark::State& state) {
    const double x = bench_support::time_bench_scenario(state, "stunt_level_run.txt");
    state.counters["budget_met"] = x >= kRealtimeBudget ? 1 : 0;
}
BENCHMARK(BM_StuntLevelRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
