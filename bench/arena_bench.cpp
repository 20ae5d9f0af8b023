// Budgets of a real arena match. A whole solo level played by autoplay must run at least 3,000 times
// faster than real time; a steady match frame (everyone alive, moving and shooting) takes at most 5 µs and
// allocates nothing, except in a frame where the game makes a copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/scenario.h"
#include "app/session.h"
#include "host/World.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/HealthController.h"

namespace host_bench {
std::uint64_t allocations();  // counted by the operator new in host_bench.cpp
}

namespace {

const std::string kRoot = std::filesystem::path(MOXIE_DATA_DIR).parent_path().string();
constexpr double kRealtimeBudget = 3000.0;
constexpr double kMatchFrameBudgetUs = 5.0;

// The scenario's fresh profile goes in the temporary folder. With memory=1 that is a memory file system,
// so that the figure is the game's and not the disk's: the profile is flushed at the end of every frame
// that changed it, and each flush waits for the disk (the profile's own benchmarks measure that).
class TempDirOnMemory {
public:
    explicit TempDirOnMemory(bool on) {
        if (!on || !std::filesystem::is_directory("/dev/shm")) return;
        if (const char* t = std::getenv("TMPDIR")) saved_ = t;
        had_ = std::getenv("TMPDIR") != nullptr;
        setenv("TMPDIR", "/dev/shm", 1);
        active_ = true;
    }
    ~TempDirOnMemory() {
        if (!active_) return;
        if (had_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TempDirOnMemory(const TempDirOnMemory&) = delete;
    TempDirOnMemory& operator=(const TempDirOnMemory&) = delete;
    bool active() const { return active_; }

private:
    std::string saved_;
    bool had_ = false;
    bool active_ = false;
};

void BM_SoloLevelAutoplay(benchmark::State& state) {
    const TempDirOnMemory temp(state.range(0) != 0);
    moxie::app::RunConfig cfg;
    cfg.data_dir = MOXIE_DATA_DIR;
    const std::string file = kRoot + "/scenarios/bench/arena_solo_autoplay.txt";
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        std::ostringstream out;
        const auto t0 = std::chrono::steady_clock::now();
        const moxie::app::ScenarioResult r = moxie::app::run_scenario(file, cfg, out);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.code != 0) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        simulated += static_cast<double>(r.time_us) * 1e-6;
    }
    const double runs = static_cast<double>(state.iterations());
    const double x = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["simulated_seconds"] = simulated / runs;
    state.counters["wall_seconds"] = wall / runs;
    state.counters["x_realtime"] = x;
    if (temp.active()) state.counters["budget_met"] = x >= kRealtimeBudget ? 1 : 0;
}
BENCHMARK(BM_SoloLevelAutoplay)
    ->ArgName("memory_profile")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Every object of the scene, shown or not; copies are the objects that a frame leaves behind and that
// were not there before it (shots are made and removed inside their frame, so they are not copies).
void collect_objects(const host::Object& o, std::vector<const host::Object*>& out) {
    out.push_back(&o);
    for (const host::Object* c : o.children()) collect_objects(*c, out);
}

void collect_objects(const host::World& w, std::vector<const host::Object*>& out) {
    out.clear();
    for (const host::Object* r : w.roots()) collect_objects(*r, out);
    std::sort(out.begin(), out.end());
}

bool made_copies(const std::vector<const host::Object*>& before,
                 const std::vector<const host::Object*>& after) {
    return std::any_of(after.begin(), after.end(), [&](const host::Object* o) {
        return !std::binary_search(before.begin(), before.end(), o);
    });
}

// Solo level 1 with everyone fighting and nobody able to die, after a minute of it: the engine's reused
// buffers (physics cells, contact candidates) have grown to the most this match needs. Null, after
// skipping the benchmark, when the scenario does not get there.
std::unique_ptr<moxie::app::Session> steady_match(benchmark::State& state, std::ostringstream& out) {
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    so.seed = 11;
    so.base_dir = kRoot + "/scenarios/bench";
    auto s = std::make_unique<moxie::app::Session>(so, out);
    std::vector<std::string> errors;
    const moxie::app::Scenario sc =
        moxie::app::load_scenario(kRoot + "/scenarios/bench/arena_match_steady.txt", errors);
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return nullptr;
    }
    for (const moxie::app::Step& step : sc.steps) {
        if (!s->execute(step).ok) {
            state.SkipWithError(("setup step failed: " + step.text).c_str());
            return nullptr;
        }
    }
    host::World& w = s->world();
    for (host::Component* c : w.all_of_type(pkg::shooter::HealthController::static_class()))
        static_cast<pkg::shooter::HealthController*>(c)->set_max_health(1000000000);
    w.step_frames(3600);
    return s;
}

// The time of a steady match frame: the player and three bots moving, aiming and shooting.
void BM_MatchFrame(benchmark::State& state) {
    const TempDirOnMemory temp(true);
    std::ostringstream out;
    auto s = steady_match(state, out);
    if (!s) return;
    host::World& w = s->world();
    const auto bots = host::find_objects_of_type<pkg::shooter::AIShooter>();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) w.step();
    const double us = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e6 /
                      static_cast<double>(state.iterations());
    state.counters["us"] = us;
    state.counters["bots"] = static_cast<double>(bots.size());
    state.counters["budget_met"] = us <= kMatchFrameBudgetUs ? 1 : 0;
}
BENCHMARK(BM_MatchFrame)->Iterations(30000)->Unit(benchmark::kMicrosecond);

void BM_MatchFrameAllocations(benchmark::State& state) {
    const TempDirOnMemory temp(true);
    std::ostringstream out;
    auto session = steady_match(state, out);
    if (!session) return;
    host::World& w = session->world();
    std::vector<const host::Object*> before, after;
    before.reserve(4096);
    after.reserve(4096);
    auto* motor = host::find_object_of_type<pkg::shooter::CharacterMotor>();
    std::vector<pkg::shooter::AIShooter*> bots = host::find_objects_of_type<pkg::shooter::AIShooter>();
    if (!motor || bots.empty()) {
        state.SkipWithError("the match has no player or no bots");
        return;
    }
    const int player_shots = motor->shots();
    int bot_shots = 0, bot_paths = 0;
    for (const auto* b : bots) {
        bot_shots -= b->shots();
        bot_paths -= b->path_requests();
    }
    // Distance walked, summed over frames (the player circles its target, so its net move is small).
    float bot_walked = 0.0f, player_walked = 0.0f;
    std::vector<host::Vec3> bot_at(bots.size());
    host::Vec3 player_at = motor->transform().position();

    std::uint64_t steady_allocs = 0, copy_allocs = 0, worst = 0;
    std::int64_t steady_frames = 0, copy_frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bots.size(); ++i) bot_at[i] = bots[i]->transform().position();
        player_at = motor->transform().position();
        collect_objects(w, before);
        const std::uint64_t a0 = host_bench::allocations();
        w.step();
        const std::uint64_t n = host_bench::allocations() - a0;
        collect_objects(w, after);
        for (std::size_t i = 0; i < bots.size(); ++i)
            bot_walked += host::distance(bots[i]->transform().position(), bot_at[i]);
        player_walked += host::distance(motor->transform().position(), player_at);
        if (made_copies(before, after)) {
            ++copy_frames;
            copy_allocs += n;
        } else {
            ++steady_frames;
            steady_allocs += n;
            worst = std::max(worst, n);
        }
    }
    for (const auto* b : bots) {
        bot_shots += b->shots();
        bot_paths += b->path_requests();
    }
    const double per_frame =
        steady_frames > 0 ? static_cast<double>(steady_allocs) / static_cast<double>(steady_frames) : 0.0;
    state.counters["allocs_per_frame"] = per_frame;
    state.counters["worst_steady_frame_allocs"] = static_cast<double>(worst);
    state.counters["copy_frames"] = static_cast<double>(copy_frames);
    state.counters["allocs_in_copy_frames"] = static_cast<double>(copy_allocs);
    state.counters["player_shots"] = motor->shots() - player_shots;
    state.counters["bot_shots"] = bot_shots;
    state.counters["bots"] = static_cast<double>(bots.size());
    state.counters["bot_path_requests"] = bot_paths;
    state.counters["bots_walked_m"] = bot_walked;
    state.counters["player_walked_m"] = player_walked;
    state.counters["budget_met"] = steady_allocs == 0 ? 1 : 0;
    if (motor->shots() == player_shots || bot_shots == 0 || player_walked < 1.0f || bot_walked < 1.0f)
        state.SkipWithError("the match was not in its steady state (no shots or no movement)");
    else if (steady_allocs > 0)
        state.SkipWithError(("a steady match frame allocated: " + std::to_string(per_frame) +
                             " per frame, worst " + std::to_string(worst))
                                .c_str());
}
// 100 s of simulated match, one frame per iteration.
BENCHMARK(BM_MatchFrameAllocations)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
