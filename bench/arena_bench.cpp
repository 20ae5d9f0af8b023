// Budgets of a real arena match. A whole solo level played by autoplay must run at least 3,000 times
// faster than real time and a whole squad match (eight fighters) 1,000 times; a steady match frame
// (everyone alive, moving and shooting) takes at most 5 µs and allocates nothing, except in a frame where
// the game makes a copy.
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
#include "packages/shooter/Projectile.h"
#include "scenario_timing.h"

namespace host_bench {
std::uint64_t allocations();  // counted by the operator new in host_bench.cpp
}

namespace {

const std::string kRoot = std::filesystem::path(MOXIE_DATA_DIR).parent_path().string();
constexpr double kSoloRealtimeBudget = 3000.0;
constexpr double kSquadRealtimeBudget = 1000.0;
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

void run_whole_match(benchmark::State& state, const std::string& scenario, double budget) {
    const TempDirOnMemory temp(state.range(0) != 0);
    const double x = bench_support::time_bench_scenario(state, scenario);
    if (temp.active()) state.counters["budget_met"] = x >= budget ? 1 : 0;
}

void BM_SoloLevelAutoplay(benchmark::State& state) {
    run_whole_match(state, "arena_solo_autoplay.txt", kSoloRealtimeBudget);
}
BENCHMARK(BM_SoloLevelAutoplay)
    ->ArgName("memory_profile")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// From the menu through the lobby to the squad results: the player, three mates and four enemies.
void BM_SquadMatchAutoplay(benchmark::State& state) {
    run_whole_match(state, "arena_squad_autoplay.txt", kSquadRealtimeBudget);
}
BENCHMARK(BM_SquadMatchAutoplay)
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

// A match from `scenario` with nobody able to die, after a minute of fighting: the engine's reused buffers
// (physics cells, contact candidates) have grown to the most this match needs. Null, after skipping the
// benchmark, when the scenario does not get there.
std::unique_ptr<moxie::app::Session> steady_match(benchmark::State& state, std::ostringstream& out,
                                                  const std::string& scenario) {
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    so.seed = 11;
    so.base_dir = kRoot + "/scenarios/bench";
    auto s = std::make_unique<moxie::app::Session>(so, out);
    std::vector<std::string> errors;
    const moxie::app::Scenario sc = moxie::app::load_scenario(kRoot + "/scenarios/bench/" + scenario, errors);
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
    auto s = steady_match(state, out, "arena_match_steady.txt");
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

// `bots_walk`: whether the steady state has the bots walking (chasing the player), or standing at their
// range while they fight.
void steady_frame_allocations(benchmark::State& state, const std::string& scenario, bool bots_walk) {
    const TempDirOnMemory temp(true);
    std::ostringstream out;
    auto session = steady_match(state, out, scenario);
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
    if (motor->shots() == player_shots || bot_shots == 0 || player_walked < 1.0f ||
        (bots_walk && bot_walked < 1.0f)) {
        const std::string why = "the match was not in its steady state: player shots " +
                                std::to_string(motor->shots() - player_shots) + ", bot shots " +
                                std::to_string(bot_shots) + ", player walked " +
                                std::to_string(player_walked) + " m, bots walked " +
                                std::to_string(bot_walked) + " m";
        state.SkipWithError(why.c_str());
    } else if (steady_allocs > 0)
        state.SkipWithError(("a steady match frame allocated: " + std::to_string(per_frame) +
                             " per frame, worst " + std::to_string(worst))
                                .c_str());
}

void BM_MatchFrameAllocations(benchmark::State& state) {
    steady_frame_allocations(state, "arena_match_steady.txt", true);
}
// 100 s of simulated match, one frame per iteration.
BENCHMARK(BM_MatchFrameAllocations)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The same in a squad match of eight fighters, all unkillable: the two teams stand at their range and
// fight, the player strafes, the clock ticks 60 times a second and the HUD health hook runs every frame.
void BM_SquadFrameAllocations(benchmark::State& state) {
    steady_frame_allocations(state, "arena_squad_steady.txt", false);
}
BENCHMARK(BM_SquadFrameAllocations)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// A squad match of eight fighters played for real: deaths, removals and respawns come and go, and respawned
// bots walk the arena again. A frame in which a character dies, an object goes or a copy is made (with the
// frame after it, where the copy takes its first physics step and first path) is an event frame; the others
// are steady. Reported, not enforced: the engine's physics buffers still grow now and then as bots walk into
// new places (budget_met 0 then).
void BM_SquadMatchFrameAllocations(benchmark::State& state) {
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    so.base_dir = kRoot + "/scenarios/bench";
    std::ostringstream out;
    moxie::app::Session s(so, out);
    std::vector<std::string> errors;
    const moxie::app::Scenario sc =
        moxie::app::load_scenario(kRoot + "/scenarios/bench/arena_squad_live.txt", errors);
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    for (const moxie::app::Step& step : sc.steps) {
        if (!s.execute(step).ok) {
            state.SkipWithError(("setup step failed: " + step.text).c_str());
            return;
        }
    }
    host::World& w = s.world();
    const host::ClassInfo& health_class = pkg::shooter::HealthController::static_class();
    const auto deaths = [&] {
        int n = 0;
        for (const host::Component* c : w.all_of_type(health_class))
            n += static_cast<const pkg::shooter::HealthController*>(c)->deaths();
        return n;
    };
    std::vector<const host::Object*> before, after;
    before.reserve(4096);
    after.reserve(4096);
    // Half a minute of the match first, so that the engine's reused buffers have grown to what it needs.
    w.step_frames(1800);

    std::vector<host::Ref<host::Object>> bots;
    std::vector<host::Vec3> bot_at;
    std::uint64_t steady_allocs = 0, event_allocs = 0, worst = 0;
    std::int64_t steady_frames = 0, event_frames = 0, shooting_frames = 0, allocating = 0;
    bool after_copy = false;
    int died = 0;
    float bot_walked = 0.0f;
    const auto& shots = pkg::shooter::shot_log().shots;
    for (auto _ : state) {
        bots.clear();
        bot_at.clear();
        for (auto* b : host::find_objects_of_type<pkg::shooter::AIShooter>()) {
            bots.emplace_back(&b->object());
            bot_at.push_back(b->transform().position());
        }
        collect_objects(w, before);
        const int d0 = deaths();
        const std::size_t shots0 = shots.size();
        const std::uint64_t a0 = host_bench::allocations();
        w.step();
        const std::uint64_t n = host_bench::allocations() - a0;
        collect_objects(w, after);
        const int d1 = deaths();
        died += std::max(0, d1 - d0);  // a removal takes its deaths out of the sum
        if (shots.size() != shots0) ++shooting_frames;
        for (std::size_t i = 0; i < bots.size(); ++i)
            if (const host::Object* b = bots[i].get())
                bot_walked += host::distance(b->transform().position(), bot_at[i]);
        const bool copied = made_copies(before, after);
        const bool event = copied || after_copy || made_copies(after, before) || d1 != d0;
        after_copy = copied;
        if (event) {
            ++event_frames;
            event_allocs += n;
        } else {
            ++steady_frames;
            steady_allocs += n;
            worst = std::max(worst, n);
            if (n > 0) ++allocating;
        }
    }
    const double per_frame =
        steady_frames > 0 ? static_cast<double>(steady_allocs) / static_cast<double>(steady_frames) : 0.0;
    state.counters["allocs_per_frame"] = per_frame;
    state.counters["worst_steady_frame_allocs"] = static_cast<double>(worst);
    state.counters["steady_frames"] = static_cast<double>(steady_frames);
    state.counters["event_frames"] = static_cast<double>(event_frames);
    state.counters["allocs_in_event_frames"] = static_cast<double>(event_allocs);
    state.counters["deaths"] = died;
    state.counters["shooting_frames"] = static_cast<double>(shooting_frames);
    state.counters["bots_walked_m"] = bot_walked;
    state.counters["allocating_steady_frames"] = static_cast<double>(allocating);
    state.counters["budget_met"] = steady_allocs == 0 ? 1 : 0;
    if (died == 0 || shooting_frames == 0 || bot_walked < 1.0f)
        state.SkipWithError("the match was not being fought (no deaths, shots or movement)");
    else if (!(host::time::scale() > 0.0f))
        state.SkipWithError("the match ended inside the measured frames");
}
// 100 s of the match, one frame per iteration.
BENCHMARK(BM_SquadMatchFrameAllocations)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
