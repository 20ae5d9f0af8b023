#include <algorithm>
#include <cmath>

#include "host/Object.h"
#include "host/animation.h"
#include "host/log.h"

namespace host {

HOST_RECORD(AnimEvent) {
    r.field<&AnimEvent::time>("time").range(0, 1e7);
    r.field<&AnimEvent::call>("*");
}

HOST_RECORD(AnimState) {
    r.field<&AnimState::length>("length").range(0, 1e7);
    r.field<&AnimState::loop>("loop");
    r.field<&AnimState::speed>("speed").range(0, 1000);
    r.field<&AnimState::events>("events");
}

HOST_REGISTER(Animator) {
    r.field<&Animator::default_state>("defaultState");
    r.field<&Animator::states>("states");
    r.field<&Animator::speed>("speed").range(0, 1000);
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
}  // namespace

void Animator::on_create() {
    world().ensure_service<AnimationService>().add(*this);
    for (const auto& [name, s] : states) calls_of(name, s);
    if (!default_state.empty() && !states.count(default_state))
        log_warning("[host] " + object().path() + ": Animator has no state \"" + default_state +
                    "\" for its default state");
}

void Animator::on_enable() {
    auto it = default_state.empty() ? states.end() : states.find(default_state);
    if (it != states.end()) {
        enter(it->first, it->second);
        return;
    }
    state_ = nullptr;
    state_calls_ = nullptr;
    current_.clear();
    time_ = 0.0;
    playing_ = false;
}

bool Animator::writable() const {
    return is_active() && !removed() && !object().pending_removal();
}

const Animator::StateCalls& Animator::calls_of(const std::string& /*name*/, const AnimState& s) {
    for (const auto& sc : calls_)
        if (sc.state == &s) return sc;
    StateCalls sc{&s, {}};
    for (const AnimEvent& e : s.events)
        if (!e.call.op.empty()) sc.calls.push_back(Call{static_cast<double>(e.time), e.call});
    std::stable_sort(sc.calls.begin(), sc.calls.end(),
                     [](const Call& a, const Call& b) { return a.time < b.time; });
    calls_.push_back(std::move(sc));
    return calls_.back();
}

void Animator::enter(const std::string& name, const AnimState& s) {
    state_calls_ = &calls_of(name, s);
    state_ = &s;
    current_ = name;
    time_ = 0.0;
    playing_ = true;
    ++entries_;
}

void Animator::play(std::string_view state) {
    if (!writable()) return;
    auto it = states.find(std::string(state));
    if (it == states.end()) {
        log_warning("[host] " + object().path() + ": Animator has no state \"" + std::string(state) + "\"");
        return;
    }
    enter(it->first, it->second);
}

void Animator::play() {
    if (!default_state.empty()) play(default_state);
}

void Animator::stop() {
    if (writable()) playing_ = false;
}

float Animator::normalized_time() const {
    if (!state_) return 0.0f;
    if (state_->length <= 0.0f) return 1.0f;
    return static_cast<float>(time_ / static_cast<double>(state_->length));
}

void Animator::fire(const Call& c) {
    call_binding(c.binding);
}

void Animator::advance(double dt) {
    if (!state_ || !playing_ || !writable()) return;
    const double rate = static_cast<double>(speed) * static_cast<double>(state_->speed);
    if (!(rate > 0.0) || !(dt > 0.0)) return;
    const double t0 = time_;
    const double t1 = t0 + dt * rate;
    time_ = t1;
    const StateCalls* sc = state_calls_;
    if (!sc || sc->calls.empty()) return;
    const std::uint64_t entry = entries_;
    // Each event belongs to the frame whose window [t0, t1) holds its time: once per pass, never twice.
    const double length = state_->length;
    if (state_->loop && length > 0.0) {
        const long long k1 = static_cast<long long>(std::floor(t1 / length));
        const long long k0 =
            std::max(static_cast<long long>(std::floor(t0 / length)), k1 - max_passes_per_frame);
        for (long long k = k0; k <= k1; ++k)
            for (const Call& c : sc->calls) {
                const double at = static_cast<double>(k) * length + c.time;
                if (at < t0 || at >= t1) continue;
                fire(c);
                if (entries_ != entry || !writable()) return;
            }
        return;
    }
    for (const Call& c : sc->calls) {
        if (c.time < t0 || c.time >= t1) continue;
        fire(c);
        if (entries_ != entry || !writable()) return;
    }
}

// ---- parameters ------------------------------------------------------------------------------------

Animator::Param* Animator::param(std::string_view name, ParamKind kind, bool create) {
    for (auto& p : params_)
        if (p.kind == kind && p.name == name) return &p;
    if (!create) return nullptr;
    params_.push_back(Param{std::string(name), kind});
    return &params_.back();
}

const Animator::Param* Animator::param(std::string_view name, ParamKind kind) const {
    for (const auto& p : params_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

void Animator::set_bool(std::string_view name, bool v) {
    if (writable()) param(name, ParamKind::Bool, true)->b = v;
}
bool Animator::get_bool(std::string_view name) const {
    const Param* p = param(name, ParamKind::Bool);
    return p && p->b;
}
void Animator::set_int(std::string_view name, int v) {
    if (writable()) param(name, ParamKind::Int, true)->i = v;
}
int Animator::get_int(std::string_view name) const {
    const Param* p = param(name, ParamKind::Int);
    return p ? p->i : 0;
}
void Animator::set_float(std::string_view name, float v) {
    if (writable()) param(name, ParamKind::Float, true)->f = v;
}
float Animator::get_float(std::string_view name) const {
    const Param* p = param(name, ParamKind::Float);
    return p ? p->f : 0.0f;
}
void Animator::set_trigger(std::string_view name) {
    if (writable()) param(name, ParamKind::Trigger, true)->b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (!writable()) return;
    if (Param* p = param(name, ParamKind::Trigger, false)) p->b = false;
}
bool Animator::get_trigger(std::string_view name) const {
    const Param* p = param(name, ParamKind::Trigger);
    return p && p->b;
}

}  // namespace host
