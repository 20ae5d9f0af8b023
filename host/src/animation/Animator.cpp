/*
 * Runs a state machine that moves through named, timed states and calls bound operations as their
 * event times pass. Each advance moves the clock of the current state, fires the events that step
 * covered, then looks for a transition whose exit time and conditions hold and enters its target.
 * Conditions read four parameter maps that share one set of names, which the setters guard by
 * kind. Event handlers may call back into the machine, so an entry counter tells a running step
 * that its state was replaced. A separate check reports scene data that does not fit together,
 * such as unknown states or mismatched tests.
 */
#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/suggest.h"
#include "json_pointer.h"

namespace host {

HOST_RECORD(AnimEvent) {
    r.field<&AnimEvent::time>("time").range(0, 1e7);
    r.field<&AnimEvent::call>("*");
}

HOST_RECORD(AnimCondition) {
    r.field<&AnimCondition::param>("param");
    r.field<&AnimCondition::op>("op");
    r.field<&AnimCondition::value>("value");
}

HOST_RECORD(AnimTransition) {
    r.field<&AnimTransition::to>("to");
    r.field<&AnimTransition::conditions>("conditions");
    r.field<&AnimTransition::exit_time>("exitTime").range(0, 1e7);
    r.field<&AnimTransition::duration>("duration").range(0, 1e7);
    r.field<&AnimTransition::to_self>("toSelf");
}

HOST_RECORD(AnimState) {
    r.field<&AnimState::length>("length").range(0, 1e7);
    r.field<&AnimState::loop>("loop");
    r.field<&AnimState::speed>("speed").range(0, 1000);
    r.field<&AnimState::events>("events");
    r.field<&AnimState::transitions>("transitions");
}

HOST_REGISTER(Animator) {
    r.field<&Animator::default_state>("defaultState");
    r.field<&Animator::states>("states");
    r.field<&Animator::any_state>("anyState");
    r.field<&Animator::speed>("speed").range(0, 1000);
    r.field<Animator::bools_member()>("bools");
    r.field<Animator::ints_member()>("ints");
    r.field<Animator::floats_member()>("floats");
    r.field<Animator::triggers_member()>("triggers");
    r.state<Animator::state_member()>("state").copied().instead("defaultState");
    r.state<Animator::normalized_time_member()>("normalizedTime").copied();
    r.check<&Animator::check_scene_data>();
    // Play has two overloads, so the cast picks which one is registered: this one takes a state
    // name, the next starts the default state.
    r.op<static_cast<void (Animator::*)(std::string_view)>(&Animator::play)>("Play");
    r.op<static_cast<void (Animator::*)()>(&Animator::play)>("Play");
    r.op<&Animator::stop>("Stop");
    r.op<&Animator::set_trigger>("SetTrigger");
    r.op<&Animator::reset_trigger>("ResetTrigger");
    r.op<&Animator::set_bool>("SetBool");
    r.op<&Animator::set_int>("SetInteger");
    r.op<&Animator::set_float>("SetFloat");
}

namespace {
// A frame that spans more passes of a looping state than this fires the events of the last ones only.
constexpr long long max_passes_per_frame = 64;

bool compare(double have, AnimConditionOp op, double want) {
    switch (op) {
        case AnimConditionOp::Greater:
            return have > want;
        case AnimConditionOp::Less:
            return have < want;
        case AnimConditionOp::Equals:
            return have == want;
        case AnimConditionOp::NotEquals:
            return have != want;
        // Flag tests have no meaning for numbers, so they come out false and the transition that
        // uses one on an int or float is not taken.
        case AnimConditionOp::If:
        case AnimConditionOp::IfNot:
            break;
    }
    return false;
}

const char* op_name(AnimConditionOp op) {
    // Indexed by the enum's value, so the order here must follow its declaration; a value past the
    // end gives "?".
    static const char* const names[] = {"if", "ifNot", "greater", "less", "equals", "notEquals"};
    const auto i = static_cast<std::size_t>(op);
    return i < std::size(names) ? names[i] : "?";
}
}  // namespace

const char* Animator::kind_name(ParamKind k) {
    switch (k) {
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Int:
            return "int";
        case ParamKind::Float:
            return "float";
        case ParamKind::Trigger:
            return "trigger";
        case ParamKind::None:
            break;
    }
    return "parameter";
}

std::string Animator::a_kind(ParamKind k) {
    return (k == ParamKind::Int ? "an " : "a ") + std::string(kind_name(k));
}

// Joins the service that steps it after each frame, and sorts the events of the states up front so
// the first frame in a state need not.
void Animator::on_create() {
    world().ensure_service<AnimationService>().add(*this);
    for (const auto& [name, s] : states) calls_of(name, s);
    if (!default_state.empty() && !states.count(default_state))
        log_warning("[host] " + object().path() + ": Animator has no state \"" + default_state +
                    "\" for its default state");
}

// Enabling again restarts the default state from zero; it does not resume where the animator was.
// Without a usable default the position is cleared and advance does nothing until a state is
// played.
void Animator::on_enable() {
    if (!default_state.empty() && states.count(default_state)) {
        enter(default_state);
        return;
    }
    current_.clear();
    time_ = 0.0;
    normalized_ = 0.0f;
    playing_ = false;
}

// Checked before a change from outside and again after each event call, since a handler may
// disable or remove this very component.
bool Animator::writable() const {
    return is_active() && !removed() && !object().pending_removal();
}

// Looked up by name on each call because handlers may change the states; the pointer holds only
// until they do.
const AnimState* Animator::find_state() const {
    if (current_.empty()) return nullptr;
    auto it = states.find(current_);
    return it == states.end() ? nullptr : &it->second;
}

float Animator::state_length() const {
    const AnimState* s = find_state();
    return s ? s->length : 0.0f;
}

// Gives the events of a state in time order, built on first request and then kept by state name.
// Once built, the entry is not refreshed, so later edits to that state's events have no effect
// here.
const Animator::StateCalls& Animator::calls_of(const std::string& name, const AnimState& s) {
    for (const auto& sc : calls_)
        if (sc.state == name) return sc;
    StateCalls sc{name, {}};
    for (const AnimEvent& e : s.events)
        if (!e.call.op.empty()) sc.calls.push_back(Call{static_cast<double>(e.time), e.call});
    // Stable, so events with the same time fire in the order they were listed.
    std::stable_sort(sc.calls.begin(), sc.calls.end(),
                     [](const Call& a, const Call& b) { return a.time < b.time; });
    calls_.push_back(std::move(sc));
    return calls_.back();
}

void Animator::enter(const std::string& name) {
    current_ = name;
    time_ = 0.0;
    normalized_ = 0.0f;
    playing_ = true;
    // Counts entries rather than comparing names, so that a handler which plays the same state
    // again is noticed too.
    ++entries_;
}

void Animator::set_time(double t) {
    time_ = t;
    normalized_ = normalized_time();
}

// Playing the current state restarts it from zero. An unknown name is logged and leaves the
// running state as it was.
void Animator::play(std::string_view state) {
    if (!writable()) return;
    auto it = states.find(std::string(state));
    if (it == states.end()) {
        log_warning("[host] " + object().path() + ": Animator has no state \"" + std::string(state) + "\"");
        return;
    }
    enter(it->first);
}

void Animator::play() {
    if (!default_state.empty()) play(default_state);
}

// Keeps the state and its time, but play() afterwards starts the default state from zero.
void Animator::stop() {
    if (writable()) playing_ = false;
}

// Time is not wrapped, so the result counts passes: 5 seconds into a state of length 2 gives 2.5.
// A state of zero length counts as finished at 1, which also avoids the division.
float Animator::normalized_time() const {
    const AnimState* s = find_state();
    if (!s) return 0.0f;
    if (s->length <= 0.0f) return 1.0f;
    return static_cast<float>(time_ / static_cast<double>(s->length));
}

// Fires the current state's events for one step and returns false when a handler entered a state
// or made this animator unwritable; the caller must then drop the rest of the step.
bool Animator::fire_between(const AnimState& s, double t0, double t1, bool closed) {
    const StateCalls& sc = calls_of(current_, s);
    if (sc.calls.empty()) return true;
    const std::uint64_t entry = entries_;
    // Each event belongs to the frame whose window [t0, t1) holds its time: once per pass, never twice.
    // The closed form takes the events at t1 itself that end a pass, for a state left at t1.
    auto inside = [&](double at, double local) {
        // A local time of 0 is left out of the closed form because it opens the next pass, which a
        // state left at t1 never plays. With length 2 and t1 = 2, the event at 2 fires and the one
        // at 0 does not.
        return closed ? at == t1 && local > 0.0 : at >= t0 && at < t1;
    };
    // Loop and length are read before the first call, since a handler may change the states that s
    // refers to.
    const double length = s.length;
    if (s.loop && length > 0.0) {
        // Length 2 with the window [1.9, 2.6) gives k1 = 1 and k0 = 0: an event at 0.5 lands on
        // 0.5 and 2.5, and only the second is inside. For the window [2.0, 2.6), pass 0 is still
        // visited, so an event at 2 is not lost.
        const long long k1 = static_cast<long long>(std::floor(t1 / length));
        // From the pass before t0's: an event at the very end of a pass lies on the next pass's start.
        const long long k0 =
            std::max({static_cast<long long>(std::floor(t0 / length)) - 1, k1 - max_passes_per_frame, 0LL});
        for (long long k = k0; k <= k1; ++k)
            for (const Call& c : sc.calls) {
                if (!inside(static_cast<double>(k) * length + c.time, c.time)) continue;
                call_binding(c.binding);
                if (entries_ != entry || !writable()) return false;
            }
        return true;
    }
    for (const Call& c : sc.calls) {
        if (!inside(c.time, c.time)) continue;
        call_binding(c.binding);
        if (entries_ != entry || !writable()) return false;
    }
    return true;
}

// Looks through the maps in the same order as kind_of. A trigger answers only to "if", and an
// unknown parameter makes the condition fail.
bool Animator::holds(const AnimCondition& c) const {
    if (auto it = triggers_.find(c.param); it != triggers_.end())
        return c.op == AnimConditionOp::If && it->second;
    if (auto it = bools_.find(c.param); it != bools_.end())
        return c.op == AnimConditionOp::If ? it->second : c.op == AnimConditionOp::IfNot && !it->second;
    if (auto it = ints_.find(c.param); it != ints_.end())
        return compare(static_cast<double>(it->second), c.op, static_cast<double>(c.value));
    if (auto it = floats_.find(c.param); it != floats_.end())
        return compare(static_cast<double>(it->second), c.op, static_cast<double>(c.value));
    return false;
}

// n0 and n1 are the step's start and end in passes of the state. A negative exit time means there
// is none, so the conditions alone decide.
bool Animator::exit_reached(const AnimTransition& t, const AnimState& s, double n0, double n1) const {
    if (t.exit_time < 0.0f) return true;
    const double e = t.exit_time;
    if (n1 < e) return false;
    // An exit time of 1 or more counts total passes, so once it is reached it stays reached, as it
    // does for a state that does not loop.
    if (!s.loop || e >= 1.0 || !(s.length > 0.0f)) return true;
    // A looping state reaches an exit time below 1 in every pass, and may leave from there to the pass's
    // end: the frame ends past it, or crossed it and the loop point together.
    return n1 - std::floor(n1) >= e || std::floor(n1 - e) + e >= n0;
}

// The first ready transition wins, with the any-state list ahead of the state's own. Unless toSelf
// is set, an any-state transition skips the current state; otherwise a condition that stays true
// would restart it each frame.
const AnimTransition* Animator::pick(const AnimState& s, double n0, double n1) const {
    auto ready = [&](const AnimTransition& t) {
        if (!states.count(t.to) || !exit_reached(t, s, n0, n1)) return false;
        for (const AnimCondition& c : t.conditions)
            if (!holds(c)) return false;
        return true;
    };
    for (const AnimTransition& t : any_state)
        if ((t.to_self || t.to != current_) && ready(t)) return &t;
    for (const AnimTransition& t : s.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

void Animator::advance(double dt) {
    if (!playing_ || !writable()) return;
    const AnimState* s = find_state();
    if (!s) return;
    const double rate = static_cast<double>(speed) * static_cast<double>(s->speed);
    // Written as negated tests so that NaN stops here as well; a speed of 0 freezes the state
    // without stopping it.
    if (!(rate > 0.0) || !(dt > 0.0)) return;
    const double t0 = time_;
    const double t1 = t0 + dt * rate;
    // Set before the events fire, so handlers see the time at the end of the step.
    set_time(t1);
    if (!fire_between(*s, t0, t1, false)) return;
    // An event may have changed the states: look the current one up again.
    s = find_state();
    if (!s) return;
    const double length = s->length;
    // A zero-length state sits at 1 from its first step, so exit times up to 1 are met at once and
    // later ones are not.
    const double n0 = length > 0.0 ? t0 / length : 1.0;
    const double n1 = length > 0.0 ? t1 / length : 1.0;
    const AnimTransition* picked = pick(*s, n0, n1);
    if (!picked) return;
    const AnimTransition t = *picked;  // the end-of-state events below may change the states
    // The half-open window left out events at exactly t1. The next frame would have fired them,
    // but this state is about to be left.
    if (!fire_between(*s, t1, t1, true)) return;
    // Only the triggers named by the transition taken are used up, and only now that the closing
    // events did not interrupt it; others stay set for a later transition.
    for (const AnimCondition& c : t.conditions)
        if (auto it = triggers_.find(c.param); it != triggers_.end()) it->second = false;
    if (states.count(t.to)) enter(t.to);
}

// ---- parameters ------------------------------------------------------------------------------------

namespace {
// By name without making a key string: a write in a steady frame allocates nothing.
template <typename M>
auto find_param(M& m, std::string_view name) {
    auto it = m.begin();
    while (it != m.end() && it->first != name) ++it;
    return it;
}
template <typename M, typename V>
void write_param(M& m, std::string_view name, V v) {
    if (auto it = find_param(m, name); it != m.end())
        it->second = v;
    else
        m.emplace(std::string(name), v);
}
template <typename M, typename V>
V read_param(const M& m, std::string_view name, V otherwise) {
    // A name held by another kind reads as the fallback too: get_bool on an int parameter gives
    // false.
    auto it = find_param(m, name);
    return it == m.end() ? otherwise : it->second;
}
}  // namespace

Animator::ParamKind Animator::kind_of(std::string_view name) const {
    if (find_param(triggers_, name) != triggers_.end()) return ParamKind::Trigger;
    if (find_param(bools_, name) != bools_.end()) return ParamKind::Bool;
    if (find_param(ints_, name) != ints_.end()) return ParamKind::Int;
    if (find_param(floats_, name) != floats_.end()) return ParamKind::Float;
    return ParamKind::None;
}

// Lets a setter write a name that is unused or already of its kind, so setting an undeclared name
// creates it. A clash, such as set_int on a float, is logged and dropped, which keeps a name in
// one map only.
bool Animator::claim(std::string_view name, ParamKind kind) {
    if (!writable()) return false;
    const ParamKind have = kind_of(name);
    if (have == ParamKind::None || have == kind) return true;
    log_warning("[host] " + object().path() + ": Animator parameter \"" + std::string(name) + "\" is " +
                a_kind(have) + ", not " + a_kind(kind));
    return false;
}

void Animator::set_bool(std::string_view name, bool v) {
    if (claim(name, ParamKind::Bool)) write_param(bools_, name, v);
}
bool Animator::get_bool(std::string_view name) const {
    return read_param(bools_, name, false);
}
void Animator::set_int(std::string_view name, int v) {
    if (claim(name, ParamKind::Int)) write_param(ints_, name, v);
}
int Animator::get_int(std::string_view name) const {
    return read_param(ints_, name, 0);
}
void Animator::set_float(std::string_view name, float v) {
    if (claim(name, ParamKind::Float)) write_param(floats_, name, v);
}
float Animator::get_float(std::string_view name) const {
    return read_param(floats_, name, 0.0f);
}
void Animator::set_trigger(std::string_view name) {
    if (claim(name, ParamKind::Trigger)) write_param(triggers_, name, true);
}
void Animator::reset_trigger(std::string_view name) {
    // An undeclared name passes the claim but is not created, as there is nothing to reset.
    if (!claim(name, ParamKind::Trigger)) return;
    if (auto it = find_param(triggers_, name); it != triggers_.end()) it->second = false;
}
bool Animator::get_trigger(std::string_view name) const {
    return read_param(triggers_, name, false);
}

// ---- scene data ------------------------------------------------------------------------------------

void Animator::check_scene_data(const Animator& a, std::vector<FieldFault>& out) {
    std::vector<std::string> state_names;
    for (const auto& [name, s] : a.states) state_names.push_back(name);
    std::vector<std::string> param_names;
    std::map<std::string, ParamKind> kinds;
    auto declare = [&](const char* key, ParamKind kind, const auto& map) {
        for (const auto& [name, v] : map) {
            // The first kind declared is kept, in the order kind_of searches. A name "hp" in both
            // ints and floats is reported under floats, as an int and as a float.
            auto [it, fresh] = kinds.emplace(name, kind);
            if (fresh) {
                param_names.push_back(name);
                continue;
            }
            out.push_back({std::string("/") + key + "/" + detail::json_pointer_escape(name),
                           std::string(key) + "[\"" + name + "\"]",
                           "parameter \"" + name + "\" is declared as " + a_kind(it->second) + " and as " +
                               a_kind(kind)});
        }
    };
    declare("triggers", ParamKind::Trigger, a.triggers_);
    declare("bools", ParamKind::Bool, a.bools_);
    declare("ints", ParamKind::Int, a.ints_);
    declare("floats", ParamKind::Float, a.floats_);

    if (!a.default_state.empty() && !a.states.count(a.default_state))
        out.push_back({"/defaultState", "defaultState",
                       "no state \"" + a.default_state + "\"" + suggest(a.default_state, state_names)});

    // Uses the kinds and parameter names gathered above, so the declarations have to be walked
    // first. Each fault carries a JSON pointer and a readable path to the same place.
    auto check = [&](const AnimTransition& t, const std::string& ptr, const std::string& what) {
        if (t.to.empty())
            out.push_back({ptr + "/to", what + ".to", "a transition needs a \"to\" state"});
        else if (!a.states.count(t.to))
            out.push_back(
                {ptr + "/to", what + ".to", "no state \"" + t.to + "\"" + suggest(t.to, state_names)});
        // With neither, pick would find it ready on the first step and the state would be left at
        // once.
        if (t.conditions.empty() && t.exit_time < 0.0f)
            out.push_back({ptr, what, "a transition needs a condition or an exit time"});
        for (std::size_t j = 0; j < t.conditions.size(); ++j) {
            const AnimCondition& c = t.conditions[j];
            const std::string cp = ptr + "/conditions/" + std::to_string(j);
            const std::string cw = what + ".conditions[" + std::to_string(j) + "]";
            auto k = kinds.find(c.param);
            if (k == kinds.end()) {
                out.push_back({cp + "/param", cw + ".param",
                               c.param.empty()
                                   ? std::string("a condition needs a \"param\"")
                                   : "no parameter \"" + c.param + "\"" + suggest(c.param, param_names)});
                continue;
            }
            const bool flag = k->second == ParamKind::Trigger || k->second == ParamKind::Bool;
            // Mirrors what holds accepts for each kind, so a test reported here is one that could
            // not come out true when run.
            const bool fits = k->second == ParamKind::Trigger ? c.op == AnimConditionOp::If
                              : k->second == ParamKind::Bool
                                  ? c.op == AnimConditionOp::If || c.op == AnimConditionOp::IfNot
                                  : c.op != AnimConditionOp::If && c.op != AnimConditionOp::IfNot;
            if (!fits) {
                const char* takes = k->second == ParamKind::Trigger ? "\"if\""
                                    : flag                          ? "\"if\" or \"ifNot\""
                                           : "\"greater\", \"less\", \"equals\" or \"notEquals\"";
                out.push_back({cp + "/op", cw + ".op",
                               "parameter \"" + c.param + "\" is " + a_kind(k->second) +
                                   ": it is tested with " + takes + ", not \"" + op_name(c.op) + "\""});
            } else if (k->second == ParamKind::Int && std::floor(c.value) != c.value) {
                out.push_back(
                    {cp + "/value", cw + ".value",
                     "parameter \"" + c.param + "\" is an int: " + str(c.value) + " is not a whole number"});
            }
        }
    };
    for (const auto& [name, s] : a.states)
        for (std::size_t i = 0; i < s.transitions.size(); ++i)
            check(s.transitions[i],
                  "/states/" + detail::json_pointer_escape(name) + "/transitions/" + std::to_string(i),
                  "states[\"" + name + "\"].transitions[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < a.any_state.size(); ++i)
        check(a.any_state[i], "/anyState/" + std::to_string(i), "anyState[" + std::to_string(i) + "]");
}

}  // namespace host
