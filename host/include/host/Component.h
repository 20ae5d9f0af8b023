#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace host {

class Collider;
struct Collision;
namespace detail {
class DelayedCalls;
class SequenceScheduler;
}  // namespace detail

// Base of every component. The hooks are called by the world in the order of the lifecycle; a class
// overrides the ones it needs. What the frame's walks read of it fits the first cache line, with room for
// the first fields of the class.
class alignas(64) Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    static const ClassInfo& static_class();
    virtual const ClassInfo& class_info() const { return static_class(); }

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    World& world() const { return object_->world(); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    // Enabled, on a shown object, and its enabled call has run.
    bool is_active() const { return active_; }
    bool removed() const { return pending_; }
    Ref<Component> ref() { return Ref<Component>(this); }

    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_first_frame() {}
    virtual void on_frame() {}
    virtual void on_late_frame() {}
    virtual void on_physics_step() {}
    virtual void on_disable() {}
    virtual void on_remove() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(Collision&) {}

    // Timed sequences owned by this component (stopped when its object stops being shown).
    SequenceHandle start_sequence(Sequence s);
    void stop_sequence(SequenceHandle h);
    void stop_all_sequences();

    // Delayed calls of this component's named operations, in scaled time; they survive hiding.
    void invoke(std::string_view op, double seconds);
    void invoke_repeating(std::string_view op, double delay, double interval);
    void cancel_invoke(std::string_view op);
    void cancel_invoke();
    bool is_invoking(std::string_view op) const;
    bool is_invoking() const;

private:
    friend class World;
    friend class Object;
    friend class detail::SceneBuilder;
    friend class detail::SequenceScheduler;
    friend class detail::DelayedCalls;
    friend detail::Handle detail::handle_of(const Component*);

    struct InvokeState {
        const OpInfo* op;
        std::uint32_t pending;
        std::uint32_t generation;
    };
    InvokeState& invoke_state(const OpInfo* op);

    Object* object_ = nullptr;
    std::uint64_t order_ = 0;  // frame-walk order: survivors first, then scene order, then copies
    detail::SeqTask* seq_first_ = nullptr;  // the sequences this component owns
    std::uint32_t handle_ = 0;
    bool enabled_ = true;
    bool active_ = false;
    bool created_ = false;
    bool started_ = false;
    bool queued_first_ = false;
    bool pending_ = false;
    bool object_pending_ = false;  // its object's removal is pending (a copy of the object's flag)
    std::unique_ptr<std::vector<InvokeState>> invokes_;  // made at the first delayed call
};

// Game behaviours derive from this; it adds nothing to Component but the name the game uses.
class Behaviour : public Component {
    HOST_COMPONENT(Behaviour, Component)
};

template <typename T>
T* ref_cast(Component* c) {
    return (c && c->class_info().is_a(T::static_class())) ? static_cast<T*>(c) : nullptr;
}

}  // namespace host
