#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/Ref.h"
#include "host/Registry.h"

namespace host {

// A call bound in scene data: `{"target": PATH, "component": CLASS, "op": NAME, "args": [...]}`.
struct Binding {
    Ref<Object> target;
    const ClassInfo* cls = nullptr;  // the Object pseudo-class for the host's object operations
    std::string op;
    std::vector<Value> args;
    bool has_args = false;
    std::string where;  // "file: pointer", for messages
};

// Runs one binding. With no args of its own, an event's values are passed where the operation takes
// them (or the sending component, where it takes that component); returns false and logs when the
// target is gone or nothing matches.
bool call_binding(const Binding& b, std::span<const Value> event_values = {}, Component* sender = nullptr);

// Calls a registered operation by name on a component or object ("Object" ops); logs one error and
// returns false when the name or the argument shape is unknown.
bool call_op(Component& target, std::string_view op, std::span<const Value> args);
bool call_object_op(Object& target, std::string_view op, std::span<const Value> args);

namespace detail {
inline Value to_value(int v) {
    return Value::of(v);
}
inline Value to_value(float v) {
    return Value::of(v);
}
inline Value to_value(bool v) {
    return Value::of(v);
}
inline Value to_value(const std::string& v) {
    return Value::of(v);
}
inline Value to_value(Object* v) {
    return Value::of(v);
}
inline Value to_value(Component* v) {
    return Value::of(v);
}
template <typename T>
Value to_value(const Ref<T>& r) {
    return to_value(r.get());
}
template <typename T, typename = std::enable_if_t<std::is_base_of_v<Component, T>>>
Value to_value(T* c) {
    return Value::of(static_cast<Component*>(c));
}
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>, typename = void>
Value to_value(E e) {
    return Value::of(static_cast<int>(e));
}
}  // namespace detail

namespace detail {
// Code subscriptions held by every event of the process (World::event_subscription_count).
inline std::size_t& held_subscriptions() {
    static std::size_t n = 0;
    return n;
}
}  // namespace detail

// The one multicast event: scene-data bindings first, in order, then code subscribers in subscription
// order. Subscribers with an owner are skipped once the owner is removed. Subscriptions and removals
// made during a raise take effect from the next raise.
template <typename... Args>
class Event {
public:
    using Id = std::uint64_t;
    std::vector<Binding> bindings;

    // The component passed to a bound operation that takes the sender (a slider passes itself).
    void set_sender(Component* c) { sender_ = Ref<Component>(c); }

    Id subscribe(std::function<void(Args...)> fn) { return add(Ref<Component>(), std::move(fn), false); }
    Id subscribe(Component* owner, std::function<void(Args...)> fn) {
        return add(Ref<Component>(owner), std::move(fn), true);
    }
    template <typename C>
    Id subscribe(C* owner, void (C::*fn)(Args...)) {
        Ref<C> r(owner);
        return add(
            Ref<Component>(owner),
            [r, fn](Args... a) {
                if (C* c = r.get()) (c->*fn)(a...);
            },
            true);
    }
    void unsubscribe(Id id) {
        for (auto& s : subs_)
            if (s.id == id) s.dead = true;
        compact();
    }
    // Drops every subscriber owned by this component.
    void unsubscribe_owner(const Component* owner) {
        for (auto& s : subs_)
            if (s.owned && s.owner.get() == owner) s.dead = true;
        compact();
    }
    void clear_subscribers() {
        for (auto& s : subs_) s.dead = true;
        compact();
    }
    std::size_t subscriber_count() const {
        std::size_t n = 0;
        for (const auto& s : subs_)
            if (!s.dead && (!s.owned || s.owner)) ++n;
        return n;
    }
    bool empty() const { return bindings.empty() && subscriber_count() == 0; }

    void raise(Args... args) {
        ++depth_;
        const std::size_t nb = bindings.size();
        if (nb) {
            Value vals[sizeof...(Args) + 1] = {detail::to_value(args)..., Value{}};
            for (std::size_t i = 0; i < nb && i < bindings.size(); ++i)
                call_binding(bindings[i], std::span<const Value>(vals, sizeof...(Args)), sender_.get());
        }
        const std::size_t ns = subs_.size();
        for (std::size_t i = 0; i < ns; ++i) {
            Sub& s = subs_[i];
            if (s.dead) continue;
            if (s.owned && !s.owner) {
                s.dead = true;
                continue;
            }
            s.fn(args...);  // a deque keeps s in place while the handler subscribes others
        }
        --depth_;
        compact();
    }
    void operator()(Args... args) { raise(args...); }

    Event() = default;
    ~Event() { detail::held_subscriptions() -= subs_.size(); }
    // Copying an event copies its scene-data bindings only; code subscribers belong to the original.
    Event(const Event& o) : bindings(o.bindings), sender_(o.sender_) {}
    Event& operator=(const Event& o) {
        bindings = o.bindings;
        return *this;
    }

private:
    struct Sub {
        Id id;
        Ref<Component> owner;
        bool owned;
        bool dead;
        std::function<void(Args...)> fn;
    };
    Id add(Ref<Component> owner, std::function<void(Args...)> fn, bool owned) {
        Id id = ++next_id_;
        subs_.push_back(Sub{id, owner, owned, false, std::move(fn)});
        ++detail::held_subscriptions();
        return id;
    }
    void compact() {
        if (depth_ > 0) return;
        detail::held_subscriptions() -=
            std::erase_if(subs_, [](const Sub& s) { return s.dead || (s.owned && !s.owner); });
    }
    std::deque<Sub> subs_;
    Ref<Component> sender_;
    Id next_id_ = 0;
    int depth_ = 0;
};

// A single bound call as a field. In a record, a Binding field registered under the key "*" takes the
// record's own "target", "component", "op" and "args" keys (animation events: {"time": 2.4, "target": …}).
template <>
struct TypeOf<Binding> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::Binding;
            t.name = "binding";
            t.copy = [](void* d, const void* s, const Remap& r) {
                std::vector<Binding> dv, sv{*static_cast<const Binding*>(s)};
                detail::copy_bindings(dv, sv, r);
                *static_cast<Binding*>(d) = std::move(dv.front());
            };
            return t;
        }();
        return desc;
    }
};

template <typename... Args>
struct TypeOf<Event<Args...>> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::Event;
            t.name = "event";
            t.bindings = [](void* f) { return &static_cast<Event<Args...>*>(f)->bindings; };
            t.copy = [](void* d, const void* s, const Remap& r) {
                detail::copy_bindings(static_cast<Event<Args...>*>(d)->bindings,
                                      static_cast<const Event<Args...>*>(s)->bindings, r);
            };
            return t;
        }();
        return desc;
    }
};

}  // namespace host
