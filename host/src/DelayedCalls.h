#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Ref.h"

namespace host {
class Component;
class World;
struct OpInfo;
}  // namespace host

namespace host::detail {

// Delayed calls of named operations, in scaled time: fired in order of (due time, request order), at most
// once per frame each. They survive hiding; removing the component cancels them.
class DelayedCalls {
public:
    explicit DelayedCalls(const World& w) : w_(w) {}
    void schedule(Component& c, const OpInfo* op, double delay, double interval, bool repeating);
    void run_due();
    // Calls still to fire: not cancelled, their component not removed.
    std::size_t pending_count() const;

private:
    struct Invoke {
        std::int64_t due;
        std::uint64_t serial;
        Ref<Component> target;
        const OpInfo* op;
        std::int64_t interval;
        std::uint32_t generation;
        bool repeating;
    };
    struct Later {
        bool operator()(const Invoke& a, const Invoke& b) const {
            return a.due != b.due ? a.due > b.due : a.serial > b.serial;
        }
    };

    const World& w_;  // its scaled clock
    std::vector<Invoke> heap_;
    std::vector<Invoke> deferred_;  // requested while firing, or held for a component pending removal
    bool firing_ = false;
    const Component* firing_target_ = nullptr;
    const OpInfo* firing_op_ = nullptr;
    int self_reschedules_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace host::detail
