#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/Random.h"
#include "host/World.h"
#include "host/physics.h"

namespace {

using host::Vec3;

// A town-like scene whose work is the same at every step: nine static colliders in ten, scattered over
// an area that grows with the count so that the density stays the same (one in ten of them a trigger,
// some of those hanging in the air); the rest are bodies. Of those, two in five are kinematic, carried
// by transform along circles through the static ones; two in five fly over them, driven by their
// velocity, through the hanging triggers; one in five rests on a slab under gravity, pushed out of it at
// every step.
struct Town {
    std::unique_ptr<host::World> world = std::make_unique<host::World>(1);
    host::PhysicsService* physics = nullptr;
    std::vector<host::Object*> flyers, carried;
    std::vector<Vec3> circle_centre;
    float half = 0.0f;
    float angle = 0.0f;

    explicit Town(int count) {
        host::Random rng(42);
        half = std::sqrt(static_cast<float>(count)) * 3.0f;  // 2,000 colliders: about 134 units each way
        physics = &world->ensure_service<host::PhysicsService>();
        physics->attach(*world);
        const int statics = count * 9 / 10, bodies = count - statics, resting = bodies / 5;
        auto spot = [&](float y) { return Vec3{rng.range(-half, half), y, rng.range(-half, half)}; };
        for (int i = 0; i < resting; ++i) {
            host::Object* slab = world->create_object("Slab");
            slab->transform().set_position(spot(0.0f));
            slab->add_component<host::BoxCollider>()->size = Vec3{2.0f, 0.5f, 2.0f};
            host::Object* o = world->create_object("Resting");
            o->transform().set_position(slab->transform().position() + Vec3{0, 0.8f, 0});
            o->add_component<host::Rigidbody>();
            o->add_component<host::SphereCollider>()->radius = 0.5f;
        }
        for (int i = resting; i < statics; ++i) {
            host::Object* o = world->create_object("Static");
            const bool hanging = i % 20 == 0;
            o->transform().set_position(spot(hanging ? 7.0f : rng.range(0.0f, 3.0f)));
            o->transform().set_euler_angles(Vec3{0, rng.range(0.0f, 360.0f), 0});
            host::Collider* c;
            if (i % 3 == 0) {
                auto* s = o->add_component<host::SphereCollider>();
                s->radius = rng.range(0.3f, 1.5f);
                c = s;
            } else {
                auto* b = o->add_component<host::BoxCollider>();
                b->size = Vec3{rng.range(0.5f, 4.0f), rng.range(0.5f, 3.0f), rng.range(0.5f, 4.0f)};
                c = b;
            }
            c->is_trigger = hanging || i % 10 == 5;
        }
        for (int i = resting; i < bodies; ++i) {
            host::Object* o = world->create_object("Body");
            auto* rb = o->add_component<host::Rigidbody>();
            rb->use_gravity = false;
            o->add_component<host::SphereCollider>()->radius = 0.5f;
            if (i % 2 == 0) {
                o->transform().set_position(spot(7.0f));
                const float a = rng.range(0.0f, 2.0f * host::pi);
                rb->velocity = Vec3{std::cos(a), 0, std::sin(a)} * 8.0f;
                flyers.push_back(o);
            } else {
                const Vec3 p = spot(rng.range(0.5f, 2.5f));
                o->transform().set_position(p);
                rb->is_kinematic = true;
                circle_centre.push_back(p);
                carried.push_back(o);
            }
        }
        physics->sync_transforms();
        for (int i = 0; i < 50; ++i) step();  // the resting bodies settle
    }

    void step() {
        angle += 0.05f;
        for (std::size_t i = 0; i < carried.size(); ++i) {
            const float a = angle + static_cast<float>(i);
            carried[i]->transform().set_position(circle_centre[i] + Vec3{std::cos(a), 0, std::sin(a)} * 5.0f);
        }
        // Flyers that leave one side come back on the other.
        for (host::Object* o : flyers) {
            Vec3 p = o->transform().position();
            if (std::fabs(p.x) > half || std::fabs(p.z) > half) {
                p.x = std::fabs(p.x) > half ? -p.x * 0.99f : p.x;
                p.z = std::fabs(p.z) > half ? -p.z * 0.99f : p.z;
                o->transform().set_position(p);
            }
        }
        physics->physics_step(0.02);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Town town(static_cast<int>(state.range(0)));
    for (auto _ : state) town.step();
    state.counters["contacts"] = static_cast<double>(town.physics->contact_count());
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Town town(2000);
    host::Random rng(3);
    struct Cast {
        Vec3 origin, direction;
    };
    std::vector<Cast> casts;
    for (int i = 0; i < 1024; ++i) {
        const float a = rng.range(0.0f, 2.0f * host::pi);
        casts.push_back(
            {Vec3{rng.range(-town.half, town.half), rng.range(0.2f, 3.0f), rng.range(-town.half, town.half)},
             Vec3{std::cos(a), rng.range(-0.1f, 0.1f), std::sin(a)}});
    }
    const auto max_distance = static_cast<float>(state.range(0));
    std::size_t i = 0, hits = 0;
    host::RaycastHit hit;
    for (auto _ : state) {
        const Cast& c = casts[i++ & 1023];
        hits += town.physics->raycast(c.origin, c.direction, max_distance, host::all_layers, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
// Across the whole area, and a short ray as game code casts for ground and kicks.
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Town town(2000);
    host::Random rng(5);
    std::vector<host::Collider*> out;
    for (auto _ : state) {
        const Vec3 c{rng.range(-town.half, town.half), 1.0f, rng.range(-town.half, town.half)};
        town.physics->overlap_sphere(c, 10.0f, host::all_layers, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
