// Scene and template text through the loader, then a few frames: the run must survive whatever it reads.
//
// Input layout: the scene text, then optionally NUL-separated template texts registered as "T0" … "T23"
// (so the fuzzer can build scenes that copy templates, in chains deep enough to reach the loader's object
// cap). The scene text is also tried as template "Self". Every input gets a fresh World, so nothing
// carries over from one input to the next.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Sequence.h"
#include "host/World.h"

namespace fuzz_scene {

// Copies made by hooks during one input, and the objects all copies (the harness's too) may make; bounded
// so that a template that spawns itself cannot grow without limit (each copy alone is capped by the
// host). Reset at the start of every input.
int g_spawn_budget = 0;
std::size_t g_object_budget = 0;

std::size_t tree_size(const host::Object& o) {
    std::size_t n = 1;
    for (const host::Object* c : o.children()) n += tree_size(*c);
    return n;
}

host::Object* copy(host::World& world, const host::Object& t, host::Object* parent = nullptr) {
    const std::size_t n = tree_size(t);
    if (n > g_object_budget) return nullptr;
    g_object_budget -= n;
    return world.instantiate(t, parent);
}

enum class FuzzMode { Idle, Hide, Remove, Spawn, Toggle };
HOST_ENUM(FuzzMode, "Idle", "Hide", "Remove", "Spawn", "Toggle")

struct FuzzRecord {
    int n = 0;
    std::string s;
    host::Ref<host::Object> obj;
    std::vector<float> values;
    HOST_RECORD_DECL
};

// One field of every kind the loader reads, and operations of every parameter kind, so scene data can
// reach each conversion and binding path.
class FuzzProbe : public host::Behaviour {
    HOST_COMPONENT(FuzzProbe, host::Behaviour)
public:
    int count = 0;
    float speed = 0.1f;
    bool flag = false;
    std::string label;
    host::Vec2 v2;
    host::Vec3 v3;
    host::Quat q;
    host::Color color;
    FuzzMode mode = FuzzMode::Idle;
    host::Ref<host::Object> target;
    host::Ref<FuzzProbe> peer;
    host::TemplateRef spawn;
    const host::Clip* clip = nullptr;
    const host::Picture* picture = nullptr;
    const host::Material* material = nullptr;
    host::Curve curve;
    host::Event<int> onFrame;
    host::Event<> onCreate;
    std::vector<host::Ref<host::Object>> objects;
    std::vector<host::Ref<FuzzProbe>> peers;
    std::vector<FuzzRecord> records;
    std::map<std::string, int> table;
    std::map<std::string, std::vector<std::string>> lists;

    void on_create() override {
        onCreate.raise();
        start_sequence(tick(host::Ref<FuzzProbe>(this), speed));
    }
    void on_frame() override {
        ++frames_;
        (void)curve.evaluate(static_cast<float>(frames_) * speed);
        onFrame.raise(frames_);
        switch (mode) {
            case FuzzMode::Idle:
                break;
            case FuzzMode::Hide:
                object().set_shown(false);
                break;
            case FuzzMode::Remove:
                world().remove(&object());
                break;
            case FuzzMode::Spawn:
                Spawn();
                break;
            case FuzzMode::Toggle:
                if (host::Object* t = target.get()) t->set_shown(!t->shown_self());
                break;
        }
    }

    void Hide() { object().set_shown(false); }
    void Show() { object().set_shown(true); }
    void Remove() { world().remove(&object()); }
    void RemoveLater(float s) { world().remove(&object(), s); }
    void Spawn() {
        if (!spawn || g_spawn_budget <= 0) return;
        --g_spawn_budget;
        copy(world(), *spawn.get(), target.get());
    }
    void SetCount(int n) { count = n; }
    void Say(std::string s) { label = std::move(s); }
    void Poke(host::Object* o) {
        if (o) o->set_shown(!o->shown_self());
    }
    void Ping(FuzzProbe* p) {
        if (p) ++p->count;
    }
    void SetMode(FuzzMode m) { mode = m; }
    void Later(std::string op, float s) { invoke(op, s); }
    void Repeat(std::string op, float delay, float interval) { invoke_repeating(op, delay, interval); }
    void Mix(int, float, bool, std::string) { ++count; }
    void Stop() {
        stop_all_sequences();
        cancel_invoke();
    }

private:
    static host::Sequence tick(host::Ref<FuzzProbe> self, float s);
    int frames_ = 0;
};

host::Sequence FuzzProbe::tick(host::Ref<FuzzProbe> self, float s) {
    for (;;) {
        co_await host::wait(s);
        FuzzProbe* p = self.get();
        if (!p) co_return;
        ++p->count;
        if (p->flag) co_await host::next_frame();
    }
}

HOST_RECORD(FuzzRecord) {
    r.field<&FuzzRecord::n>("n").range(-5, 5);
    r.field<&FuzzRecord::s>("s");
    r.field<&FuzzRecord::obj>("obj");
    r.field<&FuzzRecord::values>("values");
}

HOST_REGISTER(FuzzProbe) {
    r.field<&FuzzProbe::count>("count").range(0, 100);
    r.field<&FuzzProbe::speed>("speed").range(0, 10);
    r.field<&FuzzProbe::flag>("flag");
    r.field<&FuzzProbe::label>("label");
    r.field<&FuzzProbe::v2>("v2");
    r.field<&FuzzProbe::v3>("v3");
    r.field<&FuzzProbe::q>("q");
    r.field<&FuzzProbe::color>("color");
    r.field<&FuzzProbe::mode>("mode");
    r.field<&FuzzProbe::target>("target");
    r.field<&FuzzProbe::peer>("peer");
    r.field<&FuzzProbe::spawn>("spawn");
    r.field<&FuzzProbe::clip>("clip");
    r.field<&FuzzProbe::picture>("picture");
    r.field<&FuzzProbe::material>("material");
    r.field<&FuzzProbe::curve>("curve");
    r.field<&FuzzProbe::onFrame>("onFrame");
    r.field<&FuzzProbe::onCreate>("onCreate");
    r.field<&FuzzProbe::objects>("objects");
    r.field<&FuzzProbe::peers>("peers");
    r.field<&FuzzProbe::records>("records");
    r.field<&FuzzProbe::table>("table");
    r.field<&FuzzProbe::lists>("lists");
    r.op<&FuzzProbe::Hide>("Hide");
    r.op<&FuzzProbe::Show>("Show");
    r.op<&FuzzProbe::Remove>("Remove");
    r.op<&FuzzProbe::RemoveLater>("RemoveLater");
    r.op<&FuzzProbe::Spawn>("Spawn");
    r.op<&FuzzProbe::SetCount>("SetCount");
    r.op<&FuzzProbe::Say>("Say");
    r.op<&FuzzProbe::Poke>("Poke");
    r.op<&FuzzProbe::Ping>("Ping");
    r.op<&FuzzProbe::SetMode>("SetMode");
    r.op<&FuzzProbe::Later>("Later");
    r.op<&FuzzProbe::Repeat>("Repeat");
    r.op<&FuzzProbe::Mix>("Mix");
    r.op<&FuzzProbe::Stop>("Stop");
}

// A subclass, so searches and component references by base class have something to match.
class FuzzChild : public FuzzProbe {
    HOST_COMPONENT(FuzzChild, FuzzProbe)
public:
    int extra = 0;
    void on_late_frame() override { ++extra; }
    void on_physics_step() override { ++extra; }
    void on_first_frame() override { ++extra; }
};

HOST_REGISTER(FuzzChild) {
    r.field<&FuzzChild::extra>("extra");
    r.op<&FuzzChild::SetCount>("SetCount");  // same name, same shape as the base's: the subclass wins
}

// A refused scene must leave the current one running, untouched.
bool load_or_keep(host::World& world, const std::string& name) {
    const std::string scene_before = world.active_scene_name();
    const std::vector<host::Object*> roots_before = world.roots();
    if (world.load_scene_now(name)) return true;
    if (world.active_scene_name() != scene_before || world.roots() != roots_before) __builtin_trap();
    return false;
}

void run(std::string_view input) {
    g_spawn_budget = 32;
    g_object_budget = host::max_objects_per_load;
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t nul = input.find('\0');
        parts.push_back(input.substr(0, nul));
        if (nul == std::string_view::npos || parts.size() == 25) break;
        input.remove_prefix(nul + 1);
    }
    const std::string scene(parts[0]);

    host::World world;
    for (std::size_t i = 1; i < parts.size(); ++i)
        world.add_template_text("T" + std::to_string(i - 1), std::string(parts[i]));
    world.add_template_text("Self", scene);

    // The scene text as a template: load it, copy it into the empty run and tick.
    if (host::Object* t = world.load_template("Self")) {
        copy(world, *t);
        world.step_frames(2);
    }

    std::vector<std::string> errors;
    const auto name = world.add_scene_text("fuzz", scene, &errors);
    if (!name) return;
    if (load_or_keep(world, *name)) {
        world.step_frames(3);
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (host::Object* t = world.load_template("T" + std::to_string(i - 1))) copy(world, *t);
        world.step_frames(2);
        // A reload unloads everything but the survivors, which must carry on into the new copy.
        if (load_or_keep(world, *name)) world.step_frames(2);
    }
}

}  // namespace fuzz_scene

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_scene::run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
