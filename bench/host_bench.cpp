// Budgets of the engine core. Where a budget is a ratio, the engine and its baseline run in alternation
// inside one benchmark, so that drift in the machine affects both alike; each reports its figures, the
// ratio and `budget_met` (1 or 0) as counters.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Sequence.h"
#include "host/World.h"

// ---- counting allocator: every operator new in this program is counted ------------------------------

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* counted_alloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* counted_alloc(std::size_t n, std::align_val_t al) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(al);
    return std::aligned_alloc(a, (n + a - 1) / a * a);
}
// Out of line, so that the compiler does not pair an inlined new with free() and warn about the mismatch.
[[gnu::noinline]] void counted_free(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted_alloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted_alloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counted_alloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counted_alloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = counted_alloc(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = counted_alloc(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted_alloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted_alloc(n, a);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    counted_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counted_free(p);
}

namespace host_bench {

using Clock = std::chrono::steady_clock;

std::uint64_t allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void report_budget(benchmark::State& state, bool met) {
    state.counters["budget_met"] = met ? 1 : 0;
}

// ---- components -----------------------------------------------------------------------------------

// A trivial per-frame hook.
class BenchTicker : public host::Behaviour {
    HOST_COMPONENT(BenchTicker, host::Behaviour)
public:
    void on_frame() override { ++ticks; }
    int ticks = 0;
};
HOST_REGISTER(BenchTicker) {}

// Found by the search benchmarks; BenchFiller is everything else in the scene.
class BenchTarget : public host::Behaviour {
    HOST_COMPONENT(BenchTarget, host::Behaviour)
};
HOST_REGISTER(BenchTarget) {}
class BenchFiller : public host::Behaviour {
    HOST_COMPONENT(BenchFiller, host::Behaviour)
};
HOST_REGISTER(BenchFiller) {}
class BenchAbsent : public host::Behaviour {
    HOST_COMPONENT(BenchAbsent, host::Behaviour)
};
HOST_REGISTER(BenchAbsent) {}

// The component of the generated scene and of the template: a field of the common kinds, references
// inside the hierarchy, and a per-frame hook, like a typical game behaviour.
class BenchUnit : public host::Behaviour {
    HOST_COMPONENT(BenchUnit, host::Behaviour)
public:
    int hp = 100;
    float speed = 1.0f;
    bool alive = true;
    std::string label;
    host::Vec3 offset;
    host::Color tint;
    host::Ref<host::Object> target;
    host::Ref<BenchUnit> peer;
    std::vector<float> weights;
    void on_frame() override { ++frames_; }

private:
    int frames_ = 0;
};
HOST_REGISTER(BenchUnit) {
    r.field<&BenchUnit::hp>("hp").range(0, 1000);
    r.field<&BenchUnit::speed>("speed").range(0, 100);
    r.field<&BenchUnit::alive>("alive");
    r.field<&BenchUnit::label>("label");
    r.field<&BenchUnit::offset>("offset");
    r.field<&BenchUnit::tint>("tint");
    r.field<&BenchUnit::target>("target");
    r.field<&BenchUnit::peer>("peer");
    r.field<&BenchUnit::weights>("weights");
}

// Target of the delayed calls.
class BenchInvoker : public host::Behaviour {
    HOST_COMPONENT(BenchInvoker, host::Behaviour)
public:
    void Fire() { ++fired; }
    int fired = 0;
};
HOST_REGISTER(BenchInvoker) {
    r.op<&BenchInvoker::Fire>("Fire");
}

host::Sequence wait_forever() {
    for (;;) co_await host::wait(1e9);
}
host::Sequence every_frame() {
    for (;;) co_await host::next_frame();
}

// ---- the frame ------------------------------------------------------------------------------------

// n objects, each with a ticking component that owns one started sequence.
struct FrameScene {
    host::World world;
    std::vector<BenchTicker*> tickers;

    FrameScene(int n, bool sequences_resume) {
        for (int i = 0; i < n; ++i) {
            host::Object* o = world.create_object("Ticker" + std::to_string(i));
            auto* t = o->add_component<BenchTicker>();
            t->start_sequence(sequences_resume ? every_frame() : wait_forever());
            tickers.push_back(t);
        }
        world.step_frames(3);  // first frames done, every list at its steady size
    }
};

// The plain loop the frame is measured against: heap objects called through a virtual function, and
// suspended coroutines whose due time is checked (and which are resumed when due).
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void on_frame() = 0;
};
struct PlainTicker : PlainBase {
    void on_frame() override { ++ticks; }
    int ticks = 0;
};

struct PlainTask {
    struct promise_type {
        PlainTask get_return_object() {
            return PlainTask{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::abort(); }
    };
    std::coroutine_handle<promise_type> h;
};
PlainTask plain_loop() {
    for (;;) co_await std::suspend_always{};
}

struct PlainWaiter {
    std::coroutine_handle<> h;
    std::int64_t due_us;
};

struct PlainFrame {
    std::vector<std::unique_ptr<PlainBase>> objects;
    std::vector<std::unique_ptr<PlainWaiter>> waiters;
    std::int64_t now_us = 0;
    std::int64_t step_us;  // how far a due time moves after a resume
    bool bare = false;     // every coroutine resumed each frame, with no due time at all

    PlainFrame(int n, bool resume_every_frame, bool bare_resumes = false)
        : step_us(resume_every_frame ? 0 : 1'000'000'000'000'000), bare(bare_resumes) {
        for (int i = 0; i < n; ++i) {
            objects.push_back(std::make_unique<PlainTicker>());
            auto w = std::make_unique<PlainWaiter>();
            w->h = plain_loop().h;
            w->h.resume();  // runs to its first suspension, as start_sequence does
            w->due_us = step_us;
            waiters.push_back(std::move(w));
        }
    }
    ~PlainFrame() {
        for (auto& w : waiters) w->h.destroy();
    }
    void step() {
        now_us += 16667;
        for (auto& o : objects) o->on_frame();
        if (bare) {
            for (auto& w : waiters) w->h.resume();
            return;
        }
        for (auto& w : waiters)
            if (now_us >= w->due_us) {
                w->h.resume();
                w->due_us = now_us + step_us;
            }
    }
};

constexpr int kFrameObjects = 1000;
constexpr double kFrameBudgetUs = 100.0;
constexpr double kFrameRatioBudget = 1.3;     // sequences waiting, against the plain loop
constexpr double kResumingRatioBudget = 2.0;  // sequences resuming, against bare resumes

void BM_Frame(benchmark::State& state) {
    FrameScene scene(kFrameObjects, state.range(0) != 0);
    for (auto _ : state) scene.world.step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->ArgName("resuming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FramePlainLoop(benchmark::State& state) {
    PlainFrame plain(kFrameObjects, state.range(0) != 0);
    for (auto _ : state) plain.step();
    benchmark::DoNotOptimize(plain.objects.front().get());
}
BENCHMARK(BM_FramePlainLoop)->ArgName("resuming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The virtual calls and 1,000 bare coroutine resumes: the least a frame of resuming sequences can cost.
void BM_FramePlainResumes(benchmark::State& state) {
    PlainFrame plain(kFrameObjects, true, true);
    for (auto _ : state) plain.step();
    benchmark::DoNotOptimize(plain.objects.front().get());
}
BENCHMARK(BM_FramePlainResumes)->Unit(benchmark::kMicrosecond);

// The budgets: 1,000 ticking components and 1,000 waiting sequences, against the plain loop (resuming=0);
// every sequence resuming each frame, against the virtual calls and bare resumes (resuming=1, which also
// reports the ratio to the plain loop that checks due times).
void BM_FrameVsPlainLoop(benchmark::State& state) {
    const bool resuming = state.range(0) != 0;
    // The baselines first, so that where their objects land does not depend on what the engine allocated.
    PlainFrame plain(kFrameObjects, resuming);
    PlainFrame bare(kFrameObjects, true, true);
    FrameScene scene(kFrameObjects, resuming);
    double frame_s = 0, plain_s = 0, bare_s = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.world.step();
        frame_s += seconds_since(t0);
        t0 = Clock::now();
        plain.step();
        plain_s += seconds_since(t0);
        if (resuming) {
            t0 = Clock::now();
            bare.step();
            bare_s += seconds_since(t0);
        }
    }
    benchmark::DoNotOptimize(plain.objects.front().get());
    benchmark::DoNotOptimize(bare.objects.front().get());
    const double n = static_cast<double>(state.iterations());
    const double frame_us = frame_s / n * 1e6, plain_us = plain_s / n * 1e6;
    state.counters["frame_us"] = frame_us;
    state.counters["plain_us"] = plain_us;
    if (!resuming) {
        const double ratio = plain_s > 0 ? frame_s / plain_s : 0;
        state.counters["ratio"] = ratio;
        report_budget(state, ratio <= kFrameRatioBudget && frame_us < kFrameBudgetUs);
        return;
    }
    const double ratio = bare_s > 0 ? frame_s / bare_s : 0;
    state.counters["bare_us"] = bare_s / n * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["ratio_to_plain_loop"] = plain_s > 0 ? frame_s / plain_s : 0;
    report_budget(state, ratio <= kResumingRatioBudget && frame_us < kFrameBudgetUs);
}
BENCHMARK(BM_FrameVsPlainLoop)->ArgName("resuming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A steady frame allocates nothing: counted around each step, reported per frame, and an error if any.
// busy=1 adds 100 sequences resuming every frame and 100 repeating delayed calls firing every frame.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    FrameScene scene(kFrameObjects, false);
    if (busy) {
        for (int i = 0; i < 100; ++i) {
            host::Object* o = scene.world.create_object("Busy" + std::to_string(i));
            o->add_component<BenchInvoker>()->invoke_repeating("Fire", 0.0, 0.0);
            scene.tickers[static_cast<std::size_t>(i)]->start_sequence(every_frame());
        }
    }
    scene.world.step_frames(10);
    std::uint64_t total = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations();
        scene.world.step();
        total += allocations() - before;
    }
    const double per_frame = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = per_frame;
    report_budget(state, total == 0);
    if (total > 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_SteadyFrameAllocations)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Unloading a scene whose components own waiting sequences (every object and sequence goes). No budget;
// watched because each stop looks through every running sequence.
void BM_UnloadWithSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto world = std::make_unique<host::World>();
        world->add_scene_text("Empty", R"({"name": "Empty", "objects": []})");
        for (int i = 0; i < n; ++i)
            world->create_object("Ticker" + std::to_string(i))
                ->add_component<BenchTicker>()
                ->start_sequence(wait_forever());
        world->step();
        const auto t0 = Clock::now();
        world->load_scene_now("Empty");
        state.SetIterationTime(seconds_since(t0));
    }
}
BENCHMARK(BM_UnloadWithSequences)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- searches -------------------------------------------------------------------------------------

constexpr int kSearchObjects = 10000;
constexpr double kSearchBudgetNs = 100.0;

// 10,000 objects in 100 groups of 100; the sought class sits on the last object only (where=0), on every
// object (where=1), on every object but hidden except the last (where=2, the worst case of the skip), or
// nowhere (where=3). Every search returns the first match in scene order among shown objects.
void BM_FindObjectOfType(benchmark::State& state) {
    const int where = static_cast<int>(state.range(0));
    host::World world;
    std::vector<host::Object*> all;
    for (int g = 0; g < kSearchObjects / 100; ++g) {
        host::Object* group = world.create_object("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) {
            host::Object* o = world.create_object("Obj" + std::to_string(i), group);
            o->add_component<BenchFiller>();
            all.push_back(o);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool last = i + 1 == all.size();
        if (where == 0 && last) all[i]->add_component<BenchTarget>();
        if (where == 1 || where == 2) all[i]->add_component<BenchTarget>();
        if (where == 2 && !last) all[i]->set_shown(false);
    }
    world.step();
    const bool absent = where == 3;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        if (absent)
            benchmark::DoNotOptimize(host::find_object_of_type<BenchAbsent>());
        else
            benchmark::DoNotOptimize(host::find_object_of_type<BenchTarget>());
    }
    const double ns = seconds_since(t0) / static_cast<double>(state.iterations()) * 1e9;
    const bool right =
        absent ? host::find_object_of_type<BenchAbsent>() == nullptr
               : host::find_object_of_type<BenchTarget>() == all.back()->get_component<BenchTarget>() ||
                     (where == 1 && host::find_object_of_type<BenchTarget>() != nullptr);
    if (!right) state.SkipWithError("the search returned the wrong answer");
    state.counters["ns"] = ns;
    if (where != 2) report_budget(state, ns < kSearchBudgetNs);  // where=2 is the adversarial case: no budget
}
BENCHMARK(BM_FindObjectOfType)->ArgName("where")->DenseRange(0, 3);

// ---- scene load -----------------------------------------------------------------------------------

// 20 roots, each with 10 groups of 19 objects (18 in its last group): 4,000 objects, each with a
// BenchUnit that refers to a sibling and to an object under another root. Indented like the bundled
// files, with one object per line at the leaves; about 1 MB.
std::string generated_scene(int& objects) {
    objects = 0;
    auto unit = [&](int r, int g, int i) {
        const int k = objects++;
        std::string c = R"("components": [{"type": "BenchUnit", "hp": )" + std::to_string(50 + k % 900) +
                        R"(, "speed": )" + std::to_string(1 + k % 17) + ".5" +
                        (k % 3 ? "" : R"(, "alive": false)") + R"(, "label": "u)" + std::to_string(k) +
                        R"(", "offset": [)" + std::to_string(k % 13) + ".5, 0, -1]";
        if (i < 0) c += R"(, "tint": [1, 0.5, 0.25, 1])";
        if (i >= 0)
            c += R"(, "target": "../Obj)" + std::to_string((i + 1) % 18) + R"(", "peer": "/Root)" +
                 std::to_string((r + 1) % 20) + "/Group" + std::to_string(g) + "/Obj" + std::to_string(i) +
                 "\"";
        return c + R"(, "weights": [1, 2]}])";
    };
    std::string s = "{\n  \"name\": \"BenchLoad\",\n  \"objects\": [\n";
    for (int r = 0; r < 20; ++r) {
        s += "    {\"name\": \"Root" + std::to_string(r) + "\", \"position\": [" + std::to_string(r) +
             ", 0, 0], " + unit(r, 0, -1) + ", \"children\": [\n";
        for (int g = 0; g < 10; ++g) {
            s += "      {\"name\": \"Group" + std::to_string(g) + "\", \"tag\": \"Group\", " +
                 unit(r, g, -1) + ", \"children\": [\n";
            const int members = g == 9 ? 18 : 19;
            for (int i = 0; i < members; ++i)
                s += "        {\"name\": \"Obj" + std::to_string(i) +
                     "\", \"layer\": " + std::to_string(i % 8) + ", \"position\": [" + std::to_string(i) +
                     ", 1.5, -2], " +
                     (i % 4 ? "" : "\"rotation\": [0, " + std::to_string(i * 10) + ", 0], ") + unit(r, g, i) +
                     "}" + (i + 1 < members ? "," : "") + "\n";
            s += std::string("      ]}") + (g < 9 ? "," : "") + "\n";
        }
        s += std::string("    ]}") + (r < 19 ? "," : "") + "\n";
    }
    return s + "  ]\n}\n";
}

const std::string& load_text(int& objects) {
    static int n = 0;
    static const std::string text = generated_scene(n);
    objects = n;
    return text;
}

// The allocator defers part of the work of freeing many small blocks to a later large request: the
// memory the last run (or document) left is merged back here, outside the measured time, so that each
// side pays for its own work only.
void settle_heap() {
    malloc_trim(0);
}

// One load into a fresh run (the run is made and destroyed outside the measured time).
double timed_load(const std::string& text) {
    double s = 0.0;
    {
        auto world = std::make_unique<host::World>();
        std::vector<std::string> errors;
        // Adding the scene parses it (for its name); loading builds it from that parse.
        const auto t0 = Clock::now();
        const auto name = world->add_scene_text("BenchLoad", text, &errors);
        const bool ok = name && world->load_scene_now(*name, &errors);
        s = seconds_since(t0);
        if (!ok) std::abort();
    }
    settle_heap();
    return s;
}

double timed_parse(const std::string& text) {
    double s = 0.0;
    {
        const auto t0 = Clock::now();
        auto doc = nlohmann::json::parse(text, nullptr, true, true);  // comments allowed, as the loader reads
        benchmark::DoNotOptimize(doc.size());
        s = seconds_since(t0);
    }
    settle_heap();
    return s;
}

constexpr double kLoadRatioBudget = 3.0;

void BM_LoadScene(benchmark::State& state) {
    int objects = 0;
    const std::string& text = load_text(objects);
    for (auto _ : state) state.SetIterationTime(timed_load(text));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadScene)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParseSceneJsonOnly(benchmark::State& state) {
    int objects = 0;
    const std::string& text = load_text(objects);
    for (auto _ : state) state.SetIterationTime(timed_parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSceneJsonOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadSceneVsJsonParse(benchmark::State& state) {
    int objects = 0;
    const std::string& text = load_text(objects);
    double load_s = 0, parse_s = 0;
    for (auto _ : state) {
        load_s += timed_load(text);
        parse_s += timed_parse(text);
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = parse_s > 0 ? load_s / parse_s : 0;
    state.counters["load_ms"] = load_s / n * 1e3;
    state.counters["parse_ms"] = parse_s / n * 1e3;
    state.counters["ratio"] = ratio;
    report_budget(state, ratio <= kLoadRatioBudget);
}
BENCHMARK(BM_LoadSceneVsJsonParse)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- instantiate ----------------------------------------------------------------------------------

constexpr double kInstantiateBudgetUs = 20.0;

// A root, 4 groups and 15 members (20 objects), every object with a BenchUnit whose references point
// inside the template.
std::string squad_template() {
    std::string s =
        R"({"name": "Squad", "components": [{"type": "BenchUnit", "label": "lead", "target": "/G0/M0",
        "peer": "/G1/M0", "weights": [1, 2, 3]}], "children": [)";
    int members = 0;
    for (int g = 0; g < 4; ++g) {
        const std::string gn = "G" + std::to_string(g);
        s += std::string(g ? "," : "") + R"({"name": ")" + gn +
             R"(", "components": [{"type": "BenchUnit", "target": "/",
            "peer": "/", "label": "group"}], "children": [)";
        for (int m = 0; m < 4 && members < 15; ++m, ++members) {
            const std::string mn = "M" + std::to_string(m);
            s += std::string(m ? "," : "") + R"({"name": ")" + mn +
                 R"(", "position": [1, 0, 2], "components": [
                {"type": "BenchUnit", "hp": 40, "speed": 3.5, "label": "member", "offset": [0, 1, 0],
                 "target": "..", "peer": "/)" +
                 gn + R"(", "weights": [0.5, 0.25]}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_Instantiate20(benchmark::State& state) {
    host::World world;
    world.add_template_text("Squad", squad_template());
    host::Object* tpl = world.load_template("Squad");
    if (!tpl) {
        state.SkipWithError("the template did not load");
        return;
    }
    host::Object* parent = world.create_object("Parent");
    std::vector<host::Object*> copies;
    copies.reserve(64);
    double total_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        host::Object* c = world.instantiate(*tpl, parent);
        const double s = seconds_since(t0);
        state.SetIterationTime(s);
        total_s += s;
        copies.push_back(c);
        if (copies.size() == 64) {  // keep the run at a steady size: remove the copies outside the timing
            for (host::Object* o : copies) world.remove(o);
            world.step();
            copies.clear();
        }
    }
    const double us = total_s / static_cast<double>(state.iterations()) * 1e6;
    state.counters["us"] = us;
    report_budget(state, us < kInstantiateBudgetUs);
}
BENCHMARK(BM_Instantiate20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- delayed calls --------------------------------------------------------------------------------

constexpr int kInvokes = 10000;
constexpr double kInvokeBudgetNs = 200.0;

// 10,000 delayed calls pending at once on 1,000 components, due over half a second (about 30 frames);
// the time covers the requests and the frames that fire them all.
void BM_DelayedCalls10k(benchmark::State& state) {
    host::World world;
    std::vector<BenchInvoker*> invokers;
    for (int i = 0; i < 1000; ++i)
        invokers.push_back(world.create_object("Invoker" + std::to_string(i))->add_component<BenchInvoker>());
    world.step();
    double schedule_s = 0, fire_s = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int k = 0; k < kInvokes; ++k)
            invokers[static_cast<std::size_t>(k % 1000)]->invoke("Fire", 0.5 * (k % 997) / 997.0);
        const double s1 = seconds_since(t0);
        t0 = Clock::now();
        const std::int64_t f0 = world.frame();
        world.advance(0.5);  // the latest call is due just before half a second
        world.step();
        frames += world.frame() - f0;
        const double s2 = seconds_since(t0);
        schedule_s += s1;
        fire_s += s2;
        state.SetIterationTime(s1 + s2);
    }
    long fired = 0;
    for (auto* c : invokers) fired += c->fired;
    if (fired != static_cast<long>(kInvokes) * static_cast<long>(state.iterations()))
        state.SkipWithError("not every delayed call fired");
    const double calls = static_cast<double>(kInvokes) * static_cast<double>(state.iterations());
    const double ns = (schedule_s + fire_s) / calls * 1e9;
    state.counters["ns_per_call"] = ns;
    state.counters["schedule_ns"] = schedule_s / calls * 1e9;
    state.counters["fire_ns"] = fire_s / calls * 1e9;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    report_budget(state, ns < kInvokeBudgetNs);
}
BENCHMARK(BM_DelayedCalls10k)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace host_bench
