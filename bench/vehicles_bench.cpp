// Budgets of the city's traffic: the town with its traffic, pedestrians and fighters at their full caps
// simulates at least 300 times faster than real time, and a steady frame (nobody made or removed, no
// contact begun or ended) allocates nothing; the spawner's cost per frame does not grow with the number of
// static colliders in the town (one town, and ten: nine more round it, beyond its ring of traffic).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/vehicles/CreateAI.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/physics.h"
#include "packages/shooter/HealthController.h"

namespace host_bench {
std::uint64_t allocations();  // counted by the operator new in host_bench.cpp
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRealtimeBudget = 300.0;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void collect(const host::Object& o, std::vector<const host::Object*>& out) {
    out.push_back(&o);
    for (const host::Object* c : o.children()) collect(*c, out);
}

void collect(const host::World& w, std::vector<const host::Object*>& out) {
    out.clear();
    for (const host::Object* r : w.roots()) collect(*r, out);
    std::sort(out.begin(), out.end());
}

struct CityRun {
    std::unique_ptr<host::Prefs> prefs;
    std::unique_ptr<host::World> world;
    std::string error;

    // The bank robbery's mode: the town without the story's calls and cut scenes, traffic running.
    bool open() {
        prefs = host::Prefs::open(":memory:", error);
        host::set_current_prefs(prefs.get());
        prefs->set_int("playMode", 3);
        world = std::make_unique<host::World>();
        world->set_data_root(MOXIE_DATA_DIR);
        std::vector<std::string> errors;
        if (!world->load_data(&errors) || !world->load_scene_now("GamePlayScene", &errors)) {
            error = errors.empty() ? "GamePlayScene did not load" : errors.front();
            return false;
        }
        // Nobody dies, so the street life keeps its numbers for as long as the bench runs.
        for (host::Component* c : world->all_of_type(pkg::shooter::HealthController::static_class()))
            static_cast<pkg::shooter::HealthController*>(c)->set_max_health(1000000000);
        return true;
    }
    game::AIContoller* settings() const { return host::find_object_of_type<game::AIContoller>(); }
    bool full() const {
        const game::AIContoller* m = settings();
        return m && m->currentVehicles >= m->maxVehicles && m->currentHumans >= m->maxHumans &&
               m->currentAggressiveHumans >= m->maxAggresiveHumans;
    }
    ~CityRun() {
        world.reset();
        host::set_current_prefs(nullptr);
    }
};

void BM_CityFullTraffic(benchmark::State& state) {
    CityRun run;
    if (!run.open()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    host::World& w = *run.world;
    // Until every cap is reached (the spawner adds a car pass and a person every 2 s), then a minute more.
    for (int k = 0; k < 60 * 300 && !run.full(); ++k) w.step();
    if (!run.full()) {
        state.SkipWithError("the traffic never reached its caps");
        return;
    }
    w.step_frames(3600);
    std::vector<const host::Object*> before, after;
    before.reserve(8192);
    after.reserve(8192);
    std::uint64_t frames = 0, steady = 0, steady_allocs = 0, worst = 0;
    double wall = 0.0;
    for (auto _ : state) {
        collect(w, before);
        const std::size_t contacts = host::physics().contact_count();
        const std::uint64_t a0 = host_bench::allocations();
        const auto t0 = Clock::now();
        w.step();
        wall += seconds_since(t0);
        const std::uint64_t n = host_bench::allocations() - a0;
        collect(w, after);
        ++frames;
        // Steady: nobody made or removed, and no contact begun or ended (a new contact pair is stored).
        if (before == after && host::physics().contact_count() == contacts) {
            ++steady;
            steady_allocs += n;
            worst = std::max(worst, n);
        }
    }
    const double simulated = static_cast<double>(frames) * static_cast<double>(w.frame_delta_us()) * 1e-6;
    const double x = wall > 0.0 ? simulated / wall : 0.0;
    const game::AIContoller* m = run.settings();
    state.counters["x_realtime"] = x;
    state.counters["cars"] = m ? m->currentVehicles : 0;
    state.counters["people"] = m ? m->currentHumans : 0;
    state.counters["fighters"] = m ? m->currentAggressiveHumans : 0;
    state.counters["steady_frames"] = static_cast<double>(steady);
    state.counters["allocs_per_steady_frame"] =
        steady > 0 ? static_cast<double>(steady_allocs) / static_cast<double>(steady) : 0.0;
    state.counters["worst_steady_frame_allocs"] = static_cast<double>(worst);
    state.counters["budget_met"] = x >= kRealtimeBudget && steady_allocs == 0 ? 1 : 0;
}
BENCHMARK(BM_CityFullTraffic)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The spawner alone over a town of `towns` × 16 buildings and 25 road nodes per town, with its player
// standing in the first: the car pass searches the ring 200-250 m around it every 2 s, so the mean over
// many frames is its cost per frame.
void BM_SpawnerPerFrame(benchmark::State& state) {
    const int towns = static_cast<int>(state.range(0));
    std::string error;
    auto prefs = host::Prefs::open(":memory:", error);
    host::set_current_prefs(prefs.get());
    {
        host::World w;
        w.add_template_text("Car",
                            R"({"name": "Car", "tag": "Vehicle", "components": [{"type": "BoxCollider"},
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})");
        std::string objects = R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Ground", "components": [{"type": "BoxCollider", "size": [100000, 1, 100000], "center": [0, -0.5, 0]}]},
          {"name": "Settings", "components": [{"type": "AIContoller", "maxVehicles": 0, "AIVehicles": [{"template": "Car"}]}]},
          {"name": "Spawner", "components": [{"type": "CreateAI", "nodeMask": 22, "createHumans": false,
            "createAggressiveHumans": false}]})";
        // Towns of 150 m side, each a 4 x 4 grid of buildings and a 5 x 5 grid of nodes: the player's at the
        // centre, inside a ring road of 36 nodes 225 m out (where the cars come), and the others round it
        // just beyond the ring, their buildings within the old 300 m reach of the car pass. So every run has
        // the same ring and the same nodes in it; only the static colliders about it multiply.
        auto town = [&](float ox, float oz) {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    objects += R"(, {"name": "B", "position": [)" + std::to_string(ox - 45 + 30 * i) +
                               ", 6, " + std::to_string(oz - 45 + 30 * j) +
                               R"(], "components": [{"type": "BoxCollider", "size": [20, 12, 20]}]})";
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    objects +=
                        R"(, {"name": "N", "layer": 4, "position": [)" + std::to_string(ox - 60 + 30 * i) +
                        ", 1, " + std::to_string(oz - 60 + 30 * j) +
                        R"(], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]})";
        };
        town(0.0f, 0.0f);
        for (int k = 0; k < 36; ++k) {
            const float a = static_cast<float>(k) * 0.174533f;  // 10 degrees
            objects +=
                R"(, {"name": "R", "layer": 4, "position": [)" + std::to_string(225.0f * std::cos(a)) +
                ", 1, " + std::to_string(225.0f * std::sin(a)) +
                R"(], "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "RoadNode"}]})";
        }
        for (int t = 1; t < towns; ++t) {
            const float a = static_cast<float>(t) * 6.283185f / static_cast<float>(towns - 1);
            town(340.0f * std::cos(a), 340.0f * std::sin(a));
        }
        std::vector<std::string> errors;
        auto name = w.add_scene_text("Towns", R"({"name": "Towns", "objects": [)" + objects + "]}", &errors);
        if (!name || !w.load_scene_now(*name, &errors)) {
            state.SkipWithError(errors.empty() ? "the towns did not load" : errors.front().c_str());
            host::set_current_prefs(nullptr);
            return;
        }
        w.step_frames(600);
        // The spawner's own frames, run here and not by the world, so that what the world's step costs for
        // the town's objects (the host's) is not counted as the spawner's. Nothing is placed (no car fits
        // the cap), so every call sees the same town; 120 frames count its timer down through two passes.
        auto* spawner = host::find_object_of_type<game::CreateAI>();
        if (!spawner) {
            state.SkipWithError("no spawner");
            host::set_current_prefs(nullptr);
            return;
        }
        spawner->set_enabled(false);
        w.step();
        // The thread's own time: on a shared machine the wall clock also counts the others' work.
        double wall = 0.0, world_wall = 0.0;
        std::uint64_t frames = 0;
        for (auto _ : state) {
            const double t0 = thread_seconds();
            for (int k = 0; k < 120; ++k) spawner->on_frame();
            wall += thread_seconds() - t0;
            frames += 120;
            const double t1 = thread_seconds();
            w.step_frames(2);
            world_wall += thread_seconds() - t1;
        }
        state.counters["static_colliders"] = static_cast<double>(towns * 16 + 1);
        state.counters["nodes"] = static_cast<double>(towns * 25 + 36);
        state.counters["spawner_ns_per_frame"] = frames ? wall * 1e9 / static_cast<double>(frames) : 0.0;
        // For comparison: a whole frame of the world without the spawner.
        state.counters["world_ns_per_frame"] =
            frames ? world_wall * 1e9 / (static_cast<double>(frames) / 60.0) : 0.0;
    }
    host::set_current_prefs(nullptr);
}
BENCHMARK(BM_SpawnerPerFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
