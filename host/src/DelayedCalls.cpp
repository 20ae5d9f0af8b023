/*
 * Queues calls in a heap ordered by due time and fires the due ones from run_due(). Whatever is
 * queued during a run goes to deferred_ and joins the heap when the run ends, so a run cannot feed
 * itself. Cancelling does not search the queue: an entry is dropped when it comes due and its
 * generation no longer matches the component's InvokeState.
 */
#include "DelayedCalls.h"

#include <algorithm>

#include "clocks.h"
#include "host/Component.h"
#include "host/World.h"
#include "host/log.h"

namespace host::detail {

void DelayedCalls::schedule(Component& c, const OpInfo* op, double delay, double interval, bool repeating) {
    // The counter restarts for each fired call: its first 1000 requests for itself are taken, the
    // 1001st is logged and dropped, and later ones are dropped silently.
    if (firing_ && firing_target_ == &c && firing_op_ == op && ++self_reschedules_ > 1000) {
        if (self_reschedules_ == 1001)
            log_error("[host] " + c.object().path() + " (" + c.class_info().name + "): " + op->name +
                      " rescheduled itself more than 1000 times in one frame; dropped");
        return;
    }
    Component::InvokeState& st = c.invoke_state(op);
    ++st.pending;
    Invoke inv{w_.now_us() + to_us(delay),
               ++serial_,
               Ref<Component>(&c),
               op,
               repeating ? std::max<std::int64_t>(0, to_us(interval)) : 0,
               st.generation,
               repeating};
    if (firing_) {
        deferred_.push_back(inv);  // due in the next frame at the earliest
    } else {
        heap_.push_back(inv);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
}

std::size_t DelayedCalls::pending_count() const {
    std::size_t n = 0;
    for (const auto* list : {&heap_, &deferred_})
        for (const Invoke& inv : *list) {
            const Component* c = inv.target.get();
            if (!c || c->removed()) continue;
            // Read without invoke_state(), which would add an entry for an op never scheduled.
            for (const auto& st : c->invokes_)
                if (st.op == inv.op && st.generation == inv.generation) ++n;
        }
    return n;
}

void DelayedCalls::run_due() {
    firing_ = true;
    while (!heap_.empty() && heap_.front().due <= w_.now_us()) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Invoke inv = heap_.back();
        heap_.pop_back();
        Component* c = inv.target.get();
        if (!c || c->removed()) continue;
        Component::InvokeState& st = c->invoke_state(inv.op);
        if (st.generation != inv.generation) continue;  // cancelled
        if (c->object().pending_removal()) {
            // A component pending removal gets no calls; keep the entry so is_invoking stays right
            // until the removal cancels it.
            deferred_.push_back(inv);
            continue;
        }
        // Lowered before the call, so that inside the operation is_invoking does not count the
        // call now running; a repeating call keeps its count.
        if (!inv.repeating && st.pending > 0) --st.pending;
        firing_target_ = c;
        firing_op_ = inv.op;
        self_reschedules_ = 0;
        inv.op->call(c, nullptr, 0);
        firing_target_ = nullptr;
        firing_op_ = nullptr;
        if (inv.repeating) {
            // Resolved afresh, since the operation may have removed its component or cancelled the
            // repetition.
            Component* again = inv.target.get();
            if (again && !again->removed() && again->invoke_state(inv.op).generation == inv.generation) {
                // Counted from the due time, not from now, so lateness does not add up: due at 100
                // with interval 30 and run at 200, it is next due at 130 and catches up one call
                // per frame.
                inv.due += inv.interval;
                deferred_.push_back(inv);  // at most once per frame each
            }
        }
    }
    firing_ = false;
    for (auto& inv : deferred_) {
        heap_.push_back(inv);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    deferred_.clear();
}

}  // namespace host::detail
