#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Random.h"
#include "host/Ref.h"
#include "host/SceneLibrary.h"
#include "host/Sequence.h"

namespace host {

class Prefs;
namespace detail {
class DelayedCalls;
class SceneBuilder;
class SequenceScheduler;
}  // namespace detail

// A scene loaded asynchronously: progress() moves 0..0.9 while loading and is 1 once done.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool failed() const { return failed_; }
    bool allow_activation = true;
    const std::string& scene() const { return scene_; }

private:
    friend class World;
    std::string scene_;
    int frames_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    bool activating_ = false;
};

// An engine service (physics, animation, audio, navigation, …) plugged into the frame.
class Service {
public:
    virtual ~Service() = default;
    // After every on_physics_step call of a physics step: integrate bodies and deliver contacts.
    virtual void physics_step(double /*dt*/) {}
    // Once per frame, just before the input actions are delivered (last frame's input edges clear here).
    virtual void frame_start() {}
    // After every on_frame call of a frame (animators advance here).
    virtual void after_frame(double /*dt*/, double /*unscaled_dt*/) {}
    // Before the scene's objects are unloaded, and when the run ends.
    virtual void scene_unloading() {}
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

// Application and device state the game reads or sets.
struct AppState {
    std::vector<std::string> opened_urls;
    bool quit_requested = false;
    int quality_level = 2;
    std::string orientation = "Portrait";
    static constexpr int never_sleep = -1;
    static constexpr int system_sleep = -2;
    int sleep_timeout = system_sleep;
    int vibrations = 0;
    int device_memory_mb = 4096;
    bool internet_reachable = true;
    std::string platform = "Android";
};

// One run of the game: the scene, its objects, the clocks, sequences and delayed calls, with its scene
// library beside it. Making a World starts a fresh run (class-level slots and values are reset); the newest
// World is the current one.
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* current_or_null();

    // ---- scene data: the run's scene library (build list, scene and template files, assets)
    SceneLibrary& library() { return library_; }
    const SceneLibrary& library() const { return library_; }
    void set_data_root(std::string dir) { library_.set_data_root(std::move(dir)); }
    bool load_data(std::vector<std::string>* errors = nullptr) { return library_.load_data(errors); }
    const std::vector<std::string>& build_list() const { return library_.build_list(); }
    int build_index(std::string_view scene) const { return library_.build_index(scene); }
    std::optional<std::string> add_scene_file(const std::string& path,
                                              std::vector<std::string>* errors = nullptr) {
        return library_.add_scene_file(path, errors);
    }
    std::optional<std::string> add_scene_text(std::string_view name_hint, std::string text,
                                              std::vector<std::string>* errors = nullptr) {
        return library_.add_scene_text(name_hint, std::move(text), errors);
    }
    const Clip* clip(std::string_view name) const { return library_.asset<Clip>(name); }
    const Picture* picture(std::string_view name) const { return library_.asset<Picture>(name); }
    const Material* material(std::string_view name) const { return library_.asset<Material>(name); }
    Object* load_template(std::string_view name) { return library_.load_template(name); }
    void add_template_text(std::string name, std::string text) {
        library_.add_template_text(std::move(name), std::move(text));
    }
    int check_file(const std::string& path, std::vector<std::string>& errors,
                   std::vector<std::string>& warnings) {
        return library_.check_file(path, errors, warnings);
    }
    int check_data(std::vector<std::string>& errors, std::vector<std::string>& warnings) {
        return library_.check_data(errors, warnings);
    }

    // ---- scenes
    // Loads at the end of the current frame; a second request in a frame replaces the first.
    void load_scene(std::string_view name);
    void load_scene(int build_position);
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
    // Loads right away, outside a frame (the runner's `load`, tests). Returns false and leaves the
    // current scene running when the scene is refused.
    bool load_scene_now(std::string_view name, std::vector<std::string>* errors = nullptr);
    const std::string& active_scene_name() const { return scene_name_; }
    const std::vector<std::string>& last_load_errors() const { return last_load_errors_; }

    // ---- objects
    Object* create_object(std::string name, Object* parent = nullptr);
    // An object kept outside the scene until the run ends: it gets no hooks, searches, contacts and queries
    // never see it, and scene loads leave it. For a package's reusable helper (a projectile fired many
    // times a second).
    Object* create_offscene_object(std::string name) { return new_object(std::move(name), false); }
    Object* instantiate(const Object& original, Object* parent = nullptr);
    Object* instantiate(const Object& original, const Pose& pose, Object* parent = nullptr);
    void remove(Object* o);
    void remove(Object* o, double delay_seconds);
    void remove(Component* c);
    void keep_across_loads(Object* o);
    const std::vector<Object*>& roots() const { return roots_; }
    // An object by path ("/Canvas/Home") or by name anywhere (first in scene order).
    Object* find(std::string_view path_or_name) const;
    Object* find_path(std::string_view path) const;

    // ---- searches (shown, not pending removal; survivors first, then scene order)
    Component* find_object_of_type(const ClassInfo& cls) const;
    void find_objects_of_type(const ClassInfo& cls, std::vector<Component*>& out) const;
    // Every attached instance of the class, shown or not (services walk their components with it).
    const std::vector<Component*>& all_of_type(const ClassInfo& cls) const;
    Object* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const;
    template <typename F>
    void for_each_shown_object(F&& f) const {
        for (Object* r : roots_) walk_shown(r, f);
    }

    // ---- the frame
    void step();
    void step_frames(int n);
    // Steps until at least this much unscaled time has passed.
    void advance(double seconds);
    std::int64_t frame() const { return frame_; }
    void set_frame_delta_us(std::int64_t us);
    std::int64_t frame_delta_us() const { return delta_us_; }
    std::int64_t now_us() const { return scaled_now_us_; }
    std::int64_t unscaled_now_us() const { return unscaled_now_us_; }
    double delta() const { return scaled_delta_; }
    double unscaled_delta() const { return static_cast<double>(delta_us_) * 1e-6; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s);
    double fixed_delta() const { return static_cast<double>(fixed_delta_us_) * 1e-6; }
    void set_fixed_delta(double seconds);
    bool in_physics_step() const { return in_physics_; }

    // ---- services, queues, state
    template <typename S, typename... A>
    S& add_service(A&&... a) {
        auto s = std::make_unique<S>(std::forward<A>(a)...);
        S& ref = *s;
        services_.push_back(std::move(s));
        return ref;
    }
    // The run's service of that kind, made on first use (components call it when they activate).
    template <typename S>
    S& ensure_service() {
        if (S* s = service<S>()) return *s;
        return add_service<S>();
    }
    template <typename S>
    S* service() const {
        for (const auto& s : services_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }
    // Runs at the start of the next frame, whatever the time scale; callable from any thread.
    void post_to_main(std::function<void()> fn);
    // Input and UI actions delivered in step 2 of the next frame.
    void post_input(std::function<void()> fn);
    void set_prefs(Prefs* p) { prefs_ = p; }
    Prefs* prefs() const { return prefs_; }
    Random& random() { return random_; }
    AppState& app() { return app_; }
    bool quit_requested() const { return app_.quit_requested; }

    // Objects whose pose was set since the last call (their subtrees moved too); each is listed once.
    void take_moved_objects(std::vector<Ref<Object>>& out);
    bool sequence_running(SequenceHandle h) const { return h.id && sequence_running(h.id); }

    // ---- what the run holds, for soak tests and leak hunting
    // Objects made and not yet freed: the scene's, survivors, templates and off-scene ones.
    std::size_t object_count() const { return store_.size(); }
    // Sequences started and not yet finished or stopped.
    std::size_t running_sequence_count() const;
    // Delayed calls still to fire (cancelled ones and those of removed components are not counted).
    std::size_t pending_delayed_call_count() const;
    // Code subscriptions held by events, in the whole process: class-level events outlive runs.
    static std::size_t event_subscription_count();
    // Scenes loaded in this run, counting reloads of the same scene.
    std::uint64_t scene_load_count() const { return scene_loads_; }

private:
    friend class Object;
    friend class Transform;
    friend class Component;
    friend class SceneLibrary;
    friend class detail::SceneBuilder;

    // The host's own parts (objects, components, the scene library and loader) drive the run through these.
    void note_moved(Object& o) { moved_objects_.push_back(Ref<Object>(&o)); }
    void on_component_added(Component& c);
    void activate_tree(Object& o);
    void deactivate_tree(Object& o);
    void set_component_enabled(Component& c, bool e);
    void retag(Object& o, const std::string& old_tag);
    SequenceHandle start_sequence(Component& owner, Sequence s);
    void stop_sequence(Component& owner, SequenceHandle h);
    void stop_sequences_of(Component& c);
    bool sequence_running(std::uint64_t id) const;
    void schedule_invoke(Component& c, const OpInfo* op, double delay, double interval, bool repeating);
    Object* new_object(std::string name, bool attach);
    void attach_tree(Object& o);
    void destroy_tree(Object* o);
    std::uint64_t next_serial() { return ++serial_; }

    struct DelayedRemoval {
        std::int64_t due;
        Ref<Object> target;
    };
    template <typename F>
    void walk_shown(Object* o, F& f) const {
        if (!o->shown_self() || o->pending_removal()) return;
        f(*o);
        for (Object* c : o->children()) walk_shown(c, f);
    }

    void run_first_frames();
    void run_physics();
    void run_hook_list(std::vector<Component*>& list, void (Component::*hook)());
    void run_removals();
    void run_async_loads();
    // False, after reporting a broken contract, when the object belongs to another run.
    bool owns(const Object& o, const char* op) const;
    void list_insert(std::vector<Component*>& list, Component* c);
    void list_erase(std::vector<Component*>& list, Component* c);
    void index_component(Component& c);
    void unindex_component(Component& c);
    void index_object(Object& o);
    void unindex_object(Object& o);
    void flag_pending(Object& o);
    void mark_pending(Object& o);
    void free_object(Object* o, bool unindex = true);
    void free_doomed();
    bool perform_scene_load(const std::string& name, std::vector<std::string>* errors = nullptr);
    void unload_scene();
    void resort_lists();
    void advance_clocks();
    Object* instantiate_at(const Object& original, const Pose* pose, Object* parent);
    // The one tree copier (copies and templates built in place): objects, components and their fields,
    // with references inside the tree pointing at the copy. Runs no hook; the copy is not attached.
    Object* copy_tree(const Object& original, Object* parent, bool as_template);

    std::vector<std::unique_ptr<Object>> store_;
    std::vector<Object*> roots_;
    std::string scene_name_;
    std::vector<std::string> last_load_errors_;
    std::optional<std::string> requested_load_;
    std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
    bool unloading_ = false;
    bool batch_free_ = false;  // during unload: free in one pass instead of object by object
    std::vector<Object*> doomed_;

    std::vector<std::vector<Component*>> by_class_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Object*>, StringHash, std::equal_to<>> by_tag_;
    std::vector<Component*> frame_list_, late_list_, physics_list_;
    std::vector<Component*> first_frame_queue_;
    std::vector<Component*> scratch_;
    std::vector<Ref<Object>> pending_objects_;
    std::vector<Ref<Component>> pending_components_;
    std::vector<DelayedRemoval> delayed_removals_;
    std::vector<Ref<Object>> moved_objects_;
    bool moved_wanted_ = false;  // a service reads the moved objects

    std::unique_ptr<detail::SequenceScheduler> sequences_;
    std::unique_ptr<detail::DelayedCalls> delayed_calls_;

    std::vector<std::unique_ptr<Service>> services_;
    std::mutex main_mutex_;
    std::vector<std::function<void()>> main_queue_, main_running_;
    std::vector<std::function<void()>> input_queue_, input_running_;

    Prefs* prefs_ = nullptr;
    Random random_;
    AppState app_;

    std::int64_t frame_ = 0;
    std::int64_t delta_us_ = 16667;
    std::int64_t unscaled_now_us_ = 0;
    std::int64_t scaled_now_us_ = 0;
    double scaled_fraction_ = 0.0;
    double scaled_delta_ = 0.0;
    std::int64_t physics_accum_us_ = 0;
    std::int64_t fixed_delta_us_ = 20000;
    float time_scale_ = 1.0f;
    float pending_time_scale_ = 1.0f;
    bool in_physics_ = false;
    std::uint64_t serial_ = 0;
    std::uint64_t scene_loads_ = 0;
    World* previous_ = nullptr;
    SceneLibrary library_{*this};
};

// ---- free functions for game code: they act on the current run -----------------------------------

namespace time {
inline float delta() {
    return static_cast<float>(World::current().delta());
}
inline float unscaled_delta() {
    return static_cast<float>(World::current().unscaled_delta());
}
inline float now() {
    return static_cast<float>(World::current().now_us() * 1e-6);
}
inline float unscaled_now() {
    return static_cast<float>(World::current().unscaled_now_us() * 1e-6);
}
inline float scale() {
    return World::current().time_scale();
}
inline void set_scale(float s) {
    World::current().set_time_scale(s);
}
inline float fixed_delta() {
    return static_cast<float>(World::current().fixed_delta());
}
inline void set_fixed_delta(float s) {
    World::current().set_fixed_delta(s);
}
inline std::int64_t frame() {
    return World::current().frame();
}
}  // namespace time

template <typename T>
T* find_object_of_type() {
    return static_cast<T*>(World::current().find_object_of_type(T::static_class()));
}
template <typename T>
std::vector<T*> find_objects_of_type() {
    std::vector<Component*> tmp;
    World::current().find_objects_of_type(T::static_class(), tmp);
    std::vector<T*> out;
    out.reserve(tmp.size());
    for (Component* c : tmp) out.push_back(static_cast<T*>(c));
    return out;
}
inline Object* find_with_tag(std::string_view tag) {
    return World::current().find_with_tag(tag);
}
inline std::vector<Object*> find_all_with_tag(std::string_view tag) {
    std::vector<Object*> out;
    World::current().find_all_with_tag(tag, out);
    return out;
}
inline Object* find_object(std::string_view path_or_name) {
    return World::current().find(path_or_name);
}
inline Object* create_object(std::string name, Object* parent = nullptr) {
    return World::current().create_object(std::move(name), parent);
}
inline Object* instantiate(const Object& t, Object* parent = nullptr) {
    return World::current().instantiate(t, parent);
}
inline Object* instantiate(const Object& t, Vec3 pos, Quat rot, Object* parent = nullptr) {
    return World::current().instantiate(t, Pose{pos, rot}, parent);
}
inline Object* instantiate(const TemplateRef& t, Object* parent = nullptr) {
    return t ? World::current().instantiate(*t.get(), parent) : nullptr;
}
inline Object* instantiate(const TemplateRef& t, Vec3 pos, Quat rot, Object* parent = nullptr) {
    return t ? World::current().instantiate(*t.get(), Pose{pos, rot}, parent) : nullptr;
}
inline void remove(Object* o) {
    World::current().remove(o);
}
inline void remove(Object* o, double delay) {
    World::current().remove(o, delay);
}
inline void remove(Component* c) {
    World::current().remove(c);
}
inline void keep_across_loads(Object* o) {
    World::current().keep_across_loads(o);
}
inline void load_scene(std::string_view name) {
    World::current().load_scene(name);
}
inline void load_scene(int position) {
    World::current().load_scene(position);
}
inline std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name) {
    return World::current().load_scene_async(name);
}
inline const std::string& active_scene_name() {
    return World::current().active_scene_name();
}
inline void post_to_main(std::function<void()> fn) {
    World::current().post_to_main(std::move(fn));
}

namespace random {
inline int range(int a, int b) {
    return World::current().random().range(a, b);
}
inline float range(float a, float b) {
    return World::current().random().range(a, b);
}
inline float value() {
    return World::current().random().value();
}
inline Vec3 inside_unit_sphere() {
    return World::current().random().inside_unit_sphere();
}
}  // namespace random

namespace app {
inline void open_url(std::string url) {
    World::current().app().opened_urls.push_back(std::move(url));
}
inline void quit() {
    World::current().app().quit_requested = true;
}
inline AppState& state() {
    return World::current().app();
}
inline void vibrate() {
    ++World::current().app().vibrations;
}
}  // namespace app

}  // namespace host
