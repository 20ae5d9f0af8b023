/*
 * Gives components their enable switch, their sequences and their delayed calls by operation name.
 * Enabling, sequences and scheduling are forwarded to World; what a component keeps itself is one
 * InvokeState per operation invoked, with a generation and a count of pending calls. DelayedCalls
 * works on the same entries, so cancelling only edits them and leaves the queue alone.
 */
#include "host/Component.h"

#include "host/World.h"
#include "host/log.h"

namespace host {

// The frame's walks read the flags beside the class's own first fields.
static_assert(sizeof(Component) == 64, "Component's own members outgrew the first cache line");

Component::~Component() {
    // Its sequences were stopped when it stopped being shown or was removed; should one be left, it is never
    // resumed without its owner.
    if (seq_first_) world().sequences_orphaned(*this);
}

const ClassInfo& Component::static_class() {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "Component";
        c.id = Registry::get().next_id();
        c.ops.push_back(detail::make_op<&Component::set_enabled, Component>("SetEnabled"));
        return c;
    }();
    return info;
}

namespace {
[[maybe_unused]] const detail::ClassRegistrar component_registrar{&Component::static_class};
}

HOST_REGISTER(Behaviour) {}

void Component::set_enabled(bool e) {
    world().set_component_enabled(*this, e);
}

SequenceHandle Component::start_sequence(Sequence s) {
    return world().start_sequence(*this, std::move(s));
}
void Component::stop_sequence(SequenceHandle h) {
    world().stop_sequence(*this, h);
}
void Component::stop_all_sequences() {
    world().stop_sequences_of(*this);
}

// Entries are found by a linear search and made at first use. The returned reference holds only
// until another operation gets its first entry, as push_back may move the vector.
Component::InvokeState& Component::invoke_state(const OpInfo* op) {
    if (!invokes_) invokes_ = std::make_unique<std::vector<InvokeState>>();
    for (auto& s : *invokes_)
        if (s.op == op) return s;
    invokes_->push_back(InvokeState{op, 0, 0});
    return invokes_->back();
}

namespace {
const OpInfo* invokable(const Component& c, std::string_view name) {
    // The empty parameter list matters: run_due calls the operation with no arguments.
    const OpInfo* op = c.class_info().find_op(name, {});
    if (!op)
        log_error("[host] " + c.object().path() + ": " + c.class_info().name + " has no operation \"" +
                  std::string(name) + "\" without parameters to invoke");
    return op;
}
}  // namespace

void Component::invoke(std::string_view name, double seconds) {
    if (pending_) return;
    if (const OpInfo* op = invokable(*this, name)) world().schedule_invoke(*this, op, seconds, 0.0, false);
}

void Component::invoke_repeating(std::string_view name, double delay, double interval) {
    if (pending_) return;
    if (const OpInfo* op = invokable(*this, name)) world().schedule_invoke(*this, op, delay, interval, true);
}

void Component::cancel_invoke(std::string_view name) {
    if (!invokes_) return;
    for (auto& s : *invokes_)
        if (s.op->name == name) {
            // A queued call carries the generation it was made with: one queued at 0 no longer
            // matches once this is 1, and run_due drops it when it comes due.
            ++s.generation;
            s.pending = 0;
        }
}

void Component::cancel_invoke() {
    if (!invokes_) return;
    for (auto& s : *invokes_) {
        ++s.generation;
        s.pending = 0;
    }
}

// A repeating call counts as pending until it is cancelled, since run_due lowers the count only
// for single calls.
bool Component::is_invoking(std::string_view name) const {
    if (!invokes_) return false;
    for (const auto& s : *invokes_)
        if (s.op->name == name && s.pending > 0) return true;
    return false;
}

bool Component::is_invoking() const {
    if (!invokes_) return false;
    for (const auto& s : *invokes_)
        if (s.pending > 0) return true;
    return false;
}

}  // namespace host
