#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/World.h"
#include "host/math.h"

namespace host {

// A timed call in an animator state: `{"time": 2.4, "target": "/UI", "component": "UIManagerScript",
// "op": "TriggerScreen", "args": [1, 1]}`. Without a target the call goes to the animator's own object.
// The loader resolves and checks the call like any other binding.
struct AnimEvent {
    HOST_RECORD_DECL
    float time = 0.0f;  // seconds of state time
    Binding call;
};

// How a condition tests its parameter: a trigger is set ("if"); a bool is true ("if") or false
// ("ifNot"); an int or a float compares with the condition's value.
enum class AnimConditionOp : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEquals };
HOST_ENUM(AnimConditionOp, "if", "ifNot", "greater", "less", "equals", "notEquals")

struct AnimCondition {
    HOST_RECORD_DECL
    std::string param;
    AnimConditionOp op = AnimConditionOp::If;
    float value = 0.0f;
};

// Leaves a state for `to` once every condition holds and the exit time, when it has one, is reached.
struct AnimTransition {
    HOST_RECORD_DECL
    std::string to;
    std::vector<AnimCondition> conditions;
    float exit_time = -1.0f;  // normalised state time; negative: none
    float duration = 0.0f;    // accepted, but every switch is instantaneous
    bool to_self = false;     // an any-state transition may restart the state it leads to
};

struct AnimState {
    HOST_RECORD_DECL
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimEvent> events;
    std::vector<AnimTransition> transitions;  // tried in order
};

// A state machine of one layer. The current state plays in scaled time times speed, after every frame's
// updates, and fires its events as its time crosses them; then the first transition whose conditions
// hold (any-state transitions first, then the state's own) switches to its state at time 0, consuming
// the triggers it tested. Parameters are declared by type in scene data with their defaults; a write to
// a name not declared makes it, of the type written. While the animator is not active, writes are
// ignored and reads return what is stored.
class Animator : public Component {
    HOST_COMPONENT(Animator, Component)
public:
    std::string default_state;
    std::map<std::string, AnimState> states;
    std::vector<AnimTransition> any_state;
    float speed = 1.0f;

    // Restarts the state at time 0, even when it is already playing.
    void play(std::string_view state);
    void play();  // the default state
    // Holds the current state where it is.
    void stop();
    bool is_playing() const { return playing_ && find_state(); }
    const std::string& current_state() const { return current_; }
    bool is_in_state(std::string_view state) const { return find_state() && current_ == state; }
    // State time over state length: passes 1 and keeps growing, also in looping states.
    float normalized_time() const;
    float state_time() const { return static_cast<float>(time_); }
    float state_length() const;

    void set_bool(std::string_view name, bool v);
    bool get_bool(std::string_view name) const;
    void set_int(std::string_view name, int v);
    int get_int(std::string_view name) const;
    void set_float(std::string_view name, float v);
    float get_float(std::string_view name) const;
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool get_trigger(std::string_view name) const;

    void on_create() override;
    void on_enable() override;

    // Called once per frame by the animation service.
    void advance(double dt);

    // Faults of scene data that span fields: unknown states, conditions that do not fit their parameter.
    static void check_scene_data(const Animator& a, std::vector<FieldFault>& out);

    // Parameters by type, declared with their defaults by scene data; they hold the live values.
    static constexpr auto bools_member() { return &Animator::bools_; }
    static constexpr auto ints_member() { return &Animator::ints_; }
    static constexpr auto floats_member() { return &Animator::floats_; }
    static constexpr auto triggers_member() { return &Animator::triggers_; }
    // Read-outs for the runner, registered as run-time state.
    static constexpr auto state_member() { return &Animator::current_; }
    static constexpr auto normalized_time_member() { return &Animator::normalized_; }

private:
    enum class ParamKind : std::uint8_t { None, Bool, Int, Float, Trigger };
    struct Call {
        double time;
        Binding binding;
    };
    struct StateCalls {
        std::string state;
        std::vector<Call> calls;  // by time
    };

    static const char* kind_name(ParamKind k);
    static std::string a_kind(ParamKind k);  // "a bool", "an int"
    bool writable() const;
    const AnimState* find_state() const;
    ParamKind kind_of(std::string_view name) const;
    bool claim(std::string_view name, ParamKind kind);
    bool holds(const AnimCondition& c) const;
    bool exit_reached(const AnimTransition& t, const AnimState& s, double n0, double n1) const;
    const AnimTransition* pick(const AnimState& s, double n0, double n1) const;
    // A state's events are read once, when the animator is made or first enters the state.
    const StateCalls& calls_of(const std::string& name, const AnimState& s);
    void enter(const std::string& name);
    // Fires the current state's events in [t0, t1), or [t0, t1] when closed; false once one of them
    // changed the state or switched the animator off.
    bool fire_between(const AnimState& s, double t0, double t1, bool closed);
    void set_time(double t);

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> triggers_;
    std::deque<StateCalls> calls_;  // a deque: entries stay put while an event resolves another state
    std::string current_;
    float normalized_ = 0.0f;
    double time_ = 0.0;
    std::uint64_t entries_ = 0;  // counts state entries, so an event that changes the state ends the walk
    bool playing_ = false;
};

// The older single-clip animation component ("Animation" in scene data). A clip's length comes from the
// clip asset of the same name; without one it plays until stopped.
class LegacyAnimation : public Component {
    HOST_COMPONENT(LegacyAnimation, Component)
public:
    std::vector<std::string> clips;
    bool play_automatically = true;
    bool loop = false;

    // False (and nothing plays) for a clip not in the list, or when the component is not active.
    bool play(std::string_view clip);
    bool play();  // the first clip
    void stop();
    bool is_playing() const { return playing_; }
    bool is_playing(std::string_view clip) const { return playing_ && current_ == clip; }
    const std::string& current_clip() const { return current_; }
    int play_count() const { return plays_; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void advance(double dt);

private:
    std::string current_;
    double time_ = 0.0;
    double length_ = -1.0;  // negative: unknown, plays until stopped
    int plays_ = 0;
    bool playing_ = false;
};

// The texture a material shows for a property ("_MainTex"). A material is a shared asset, so a texture
// set on it shows on every renderer that draws it, in this scene and the next; a new run starts with
// none. Null clears the property.
void set_texture(const Material& m, std::string_view property, const Picture* picture);
const Picture* texture(const Material& m, std::string_view property);

// Material slots and texture offsets of a drawn object.
class Renderer : public Component {
    HOST_COMPONENT(Renderer, Component)
public:
    using Textures = std::map<std::string, const Picture*>;

    std::vector<const Material*> materials;

    int material_count() const { return static_cast<int>(materials.size()); }
    // Null, with a logged error, for a slot past the end.
    const Material* material(int slot = 0) const;
    bool set_material(int slot, const Material* m);
    void set_texture_offset(std::string_view property, Vec2 offset);
    Vec2 texture_offset(std::string_view property) const;
    // What each slot's material shows, by property: a read-out for the runner
    // (`expect field /Crowd Renderer.textures ~ "crowd1"`); scene data may not set it.
    const std::vector<Textures>& textures() const { return textures_; }

    void on_create() override;
    // Reads the slots' textures again from their materials.
    void refresh_textures();

    static constexpr auto textures_member() { return &Renderer::textures_; }

private:
    std::vector<std::pair<std::string, Vec2>> offsets_;
    std::vector<Textures> textures_;
};

class ParticleSystem : public Component {
    HOST_COMPONENT(ParticleSystem, Component)
public:
    bool play_on_awake = true;
    float duration = 5.0f;  // seconds of scaled time
    bool loop = true;

    // Nothing plays on a system that is switched off or on a hidden object.
    void play();
    void stop();
    bool is_playing() const { return playing_; }
    int play_count() const { return plays_; }
    Vec3 last_play_position() const { return last_position_; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void advance(double dt);

    // Read-out for the runner (`isPlaying`); scene data may not set it.
    static constexpr auto is_playing_member() { return &ParticleSystem::is_playing_readout_; }

private:
    double time_ = 0.0;
    Vec3 last_position_;
    int plays_ = 0;
    bool playing_ = false;
    bool is_playing_readout_ = false;  // playing_ as it last changed (a copy takes this, not playing_)
};

// A full-screen colour laid over the view; fade_amount 0 is clear, 1 is the full colour.
class ColorFilter : public Component {
    HOST_COMPONENT(ColorFilter, Component)
public:
    Color color = Color::black();

    float fade_amount() const { return fade_amount_; }
    void set_fade_amount(float v);  // clamped to 0..1
    // What covers the screen now: the colour at the fade amount while active, else nothing.
    float coverage() const { return is_active() ? fade_amount_ : 0.0f; }

    static constexpr auto fade_amount_member() { return &ColorFilter::fade_amount_; }

private:
    float fade_amount_ = 0.0f;
};

struct ParticlePlay {
    std::string path;
    Vec3 position;
    std::int64_t frame = 0;
};

// Advances animators, legacy animations and particle systems after every frame's updates.
class AnimationService : public Service {
public:
    void add(Animator& a) { animators_.emplace_back(&a); }
    void add(LegacyAnimation& a) { legacy_.emplace_back(&a); }
    void add(ParticleSystem& p) { particles_.emplace_back(&p); }
    void add(Renderer& r) { renderers_.emplace_back(&r); }
    void record(const ParticleSystem& p);
    const std::vector<ParticlePlay>& particle_plays() const { return particle_plays_; }

    void after_frame(double dt, double unscaled_dt) override;

    void set_texture(const Material& m, std::string_view property, const Picture* picture);
    const Picture* texture(const Material& m, std::string_view property) const;
    // The textures of one material, by property.
    Renderer::Textures textures_of(const Material& m) const;

private:
    struct MaterialTexture {
        const Material* material = nullptr;
        std::string property;
        const Picture* picture = nullptr;
    };
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<MaterialTexture> textures_;
    std::vector<Ref<LegacyAnimation>> legacy_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<ParticlePlay> particle_plays_;
};

// The current run's animation service.
AnimationService& animation();

}  // namespace host
