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

struct AnimState {
    HOST_RECORD_DECL
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimEvent> events;
};

// A state machine without transitions: the current state plays in scaled time times speed, after every
// frame's updates, and fires its events as its time crosses them. Parameters are stored for the game's
// rules to read. While the animator is not active, writes are ignored and reads return what is stored.
class Animator : public Component {
    HOST_COMPONENT(Animator, Component)
public:
    std::string default_state;
    std::map<std::string, AnimState> states;
    float speed = 1.0f;

    // Restarts the state at time 0, even when it is already playing.
    void play(std::string_view state);
    void play();  // the default state
    // Holds the current state where it is.
    void stop();
    bool is_playing() const { return state_ && playing_; }
    const std::string& current_state() const { return current_; }
    bool is_in_state(std::string_view state) const { return state_ && current_ == state; }
    // State time over state length: passes 1 and keeps growing, also in looping states.
    float normalized_time() const;
    float state_time() const { return static_cast<float>(time_); }
    float state_length() const { return state_ ? state_->length : 0.0f; }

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

private:
    enum class ParamKind : std::uint8_t { Bool, Int, Float, Trigger };
    struct Param {
        std::string name;
        ParamKind kind;
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    struct Call {
        double time;
        Binding binding;
    };
    struct StateCalls {
        const AnimState* state;
        std::vector<Call> calls;  // by time
    };

    bool writable() const;
    Param* param(std::string_view name, ParamKind kind, bool create);
    const Param* param(std::string_view name, ParamKind kind) const;
    const StateCalls& calls_of(const std::string& name, const AnimState& s);
    void enter(const std::string& name, const AnimState& s);
    void fire(const Call& c);

    std::vector<Param> params_;
    std::deque<StateCalls> calls_;  // a deque: entries stay put while an event resolves another state
    const AnimState* state_ = nullptr;
    const StateCalls* state_calls_ = nullptr;
    std::string current_;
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

// Material slots and texture offsets of a drawn object.
class Renderer : public Component {
    HOST_COMPONENT(Renderer, Component)
public:
    std::vector<const Material*> materials;

    int material_count() const { return static_cast<int>(materials.size()); }
    // Null, with a logged error, for a slot past the end.
    const Material* material(int slot = 0) const;
    bool set_material(int slot, const Material* m);
    void set_texture_offset(std::string_view property, Vec2 offset);
    Vec2 texture_offset(std::string_view property) const;

private:
    std::vector<std::pair<std::string, Vec2>> offsets_;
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

private:
    double time_ = 0.0;
    Vec3 last_position_;
    int plays_ = 0;
    bool playing_ = false;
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
    void record(const ParticleSystem& p);
    const std::vector<ParticlePlay>& particle_plays() const { return particle_plays_; }

    void after_frame(double dt, double unscaled_dt) override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<LegacyAnimation>> legacy_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<ParticlePlay> particle_plays_;
};

// The current run's animation service.
AnimationService& animation();

}  // namespace host
