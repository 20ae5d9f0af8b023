// Budgets of the city scene: the town with its player and HUD simulates at least 1,000 times faster than
// real time, and loading it takes at most three times as long as parsing its file.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/scenario.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "scenario_timing.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRealtimeBudget = 1000.0;
constexpr double kLoadRatioBudget = 3.0;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_CityStoryRun(benchmark::State& state) {
    const double x = bench_support::time_bench_scenario(state, "city_story_run.txt");
    state.counters["budget_met"] = x >= kRealtimeBudget ? 1 : 0;
}
BENCHMARK(BM_CityStoryRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The load is measured on a run whose data (templates, build list) is already read, as the game loads it.
void BM_CityLoadVsJsonParse(benchmark::State& state) {
    std::ifstream in(std::string(MOXIE_DATA_DIR) + "/scenes/GamePlayScene.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double load_s = 0.0, parse_s = 0.0;
    for (auto _ : state) {
        std::string error;
        auto prefs = host::Prefs::open(":memory:", error);
        host::set_current_prefs(prefs.get());
        {
            auto world = std::make_unique<host::World>();
            world->set_data_root(MOXIE_DATA_DIR);
            std::vector<std::string> errors;
            if (!world->load_data(&errors)) {
                state.SkipWithError("bundled data did not load");
                return;
            }
            const auto t0 = Clock::now();
            const bool ok = world->load_scene_now("GamePlayScene", &errors);
            load_s += seconds_since(t0);
            if (!ok) {
                state.SkipWithError("GamePlayScene did not load");
                return;
            }
        }
        host::set_current_prefs(nullptr);
        const auto t1 = Clock::now();
        auto doc = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(doc.size());
        parse_s += seconds_since(t1);
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = parse_s > 0.0 ? load_s / parse_s : 0.0;
    state.counters["load_ms"] = load_s / n * 1e3;
    state.counters["parse_ms"] = parse_s / n * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["budget_met"] = ratio <= kLoadRatioBudget ? 1 : 0;
}
BENCHMARK(BM_CityLoadVsJsonParse)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
