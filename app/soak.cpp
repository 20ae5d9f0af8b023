// One scene soaked in this process: an impatient player's steps, chosen by the soak's own generator from
// what the screen shows, each run through the runner's own steps, with the invariants checked after
// every frame.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/soak.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/input.h"
#include "host/log.h"
#include "host/ui.h"
#include "packages/shooter/CharacterMotor.h"

namespace moxie::app {

const char* soak_count_name(int kind) {
    static const char* names[] = {"objects", "sequences", "delayed-calls", "subscriptions"};
    return names[kind];
}

const char* soak_count_label(int kind) {
    static const char* labels[] = {"live objects", "running sequences", "pending delayed calls",
                                   "event subscriptions"};
    return labels[kind];
}

SoakCounts soak_counts(const host::World& w) {
    return {w.object_count(), w.running_sequence_count(), w.pending_delayed_call_count(),
            host::World::event_subscription_count()};
}

namespace {

// ---- the soak's own random numbers: never the game's, so that its choices leave the run alone

class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) {
        for (auto& s : s_) s = splitmix(seed);
    }
    std::uint64_t next() {
        // xoshiro256**
        const std::uint64_t out = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return out;
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    std::size_t below(std::size_t n) {
        return n ? static_cast<std::size_t>(unit() * static_cast<double>(n)) : 0;
    }
    int between(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<std::size_t>(hi - lo) + 1));
    }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::uint64_t s_[4];
};

std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// ---- the invariants

// How far a count may grow over a scene's lifetime. Over the first `settle` seconds after a load the
// scene sets up and its peak is the baseline; from then on a count may reach twice its baseline, or
// the baseline plus the slack, whichever is more. The cap holds from the first frame.
constexpr double settle_seconds = 10.0;
constexpr std::size_t count_slack[soak_count_kinds] = {500, 100, 100, 100};
constexpr std::size_t count_cap[soak_count_kinds] = {50000, 5000, 5000, 5000};
// A balance at or past this is about to saturate the store's 32-bit ints.
constexpr long long saturation = 1000000000;

// What broke, thrown from the frame hook to the step that ran the frame.
struct Found {
    SoakEnd end = SoakEnd::violation;
    std::string message;
    std::string expectation;
};

// The arena's entry fee: a squad match is entered from the menu only once the fee of the arena in force
// has left the balance. The rule reads the game's registered fields by name.
struct FeeRule {
    const char* holder = "MMStatsHolder";  // survives loads: the mode and the arena in force
    const char* mode_field = "selectedMode";
    int paid_mode = 1;
    const char* env_field = "selectedEnvID";
    const char* scenes_field = "envSceneName";
    const char* fees_class = "EnvSelectionScript";  // on the menu: the fee of each arena
    const char* fees_field = "envAmount";
    const char* balance = "haveCoins";
};

const host::Component* any_of(const host::World& w, const char* cls_name) {
    const host::ClassInfo* cls = host::Registry::get().find(cls_name);
    if (!cls) return nullptr;
    for (const host::Component* c : w.all_of_type(*cls))
        if (!c->removed() && !c->object().pending_removal()) return c;
    return nullptr;
}

const host::FieldInfo* field_of(const host::Component& c, const char* name, host::Kind kind) {
    for (const host::ClassInfo* k = &c.class_info(); k; k = k->base)
        if (const host::FieldInfo* f = k->find_field(name)) return f->type->kind == kind ? f : nullptr;
    return nullptr;
}

std::optional<int> int_field(const host::Component& c, const char* name) {
    const host::FieldInfo* f = field_of(c, name, host::Kind::Int);
    if (!f) return std::nullopt;
    return *static_cast<const int*>(f->addr(const_cast<host::Component*>(&c)));
}

template <typename T>
const std::vector<T>* list_field(const host::Component& c, const char* name) {
    for (const host::ClassInfo* k = &c.class_info(); k; k = k->base)
        if (const host::FieldInfo* f = k->find_field(name)) {
            if (f->type->kind != host::Kind::List || f->type->elem()->kind != host::TypeOf<T>::get().kind)
                return nullptr;
            return static_cast<const std::vector<T>*>(f->addr(const_cast<host::Component*>(&c)));
        }
    return nullptr;
}

class Watch {
public:
    explicit Watch(Session& s) : s_(s) {
        struct stat st {};
        if (fstat(2, &st) == 0 && S_ISREG(st.st_mode)) {
            err_is_file_ = true;
            err_seen_ = st.st_size;
        }
    }

    std::map<std::string, SoakPeaks>& peaks() { return peaks_; }
    std::map<std::string, std::pair<std::int64_t, std::int64_t>>& warnings() { return warnings_; }

    // After every frame, and after a step that ran none (a load); throws Found.
    void check() {
        host::World& w = s_.world();
        check_log();
        check_stderr();
        check_balances();
        check_fee(w);
        check_counts(w);
    }

private:
    void check_log() {
        const auto& log = host::the_log().entries();
        for (; log_seen_ < log.size(); ++log_seen_) {
            const host::LogEntry& e = log[log_seen_];
            if (e.level == host::LogLevel::warning && e.text.rfind("[host]", 0) == 0) {
                auto [it, fresh] = warnings_.try_emplace(e.text, 0, e.frame);
                if (fresh && warnings_.size() > 20) {
                    warnings_.erase(it);
                    continue;
                }
                ++it->second.first;
            }
            if (e.level == host::LogLevel::error && e.text.rfind("[host]", 0) == 0)
                throw Found{SoakEnd::violation, "a broken host contract was logged: " + e.text,
                            "expect no-log " + quote(e.text)};
        }
    }

    // A sanitizer that reports and lets the run go on writes to standard error; the soak's process keeps
    // it in a file, read here as it grows.
    void check_stderr() {
        if (!err_is_file_) return;
        struct stat st {};
        if (fstat(2, &st) != 0 || st.st_size <= err_seen_) return;
        std::string fresh(static_cast<std::size_t>(st.st_size - err_seen_), '\0');
        const ssize_t n = pread(2, fresh.data(), fresh.size(), err_seen_);
        err_seen_ = st.st_size;
        if (n <= 0) return;
        fresh.resize(static_cast<std::size_t>(n));
        if (fresh.find("runtime error:") != std::string::npos || fresh.find("Sanitizer") != std::string::npos)
            throw Found{SoakEnd::sanitizer, "a sanitizer reported:\n" + fresh, ""};
    }

    void check_balances() {
        for (const auto& e : s_.prefs().entries()) {
            if (e.type == host::Prefs::Type::Int) {
                if (e.i < 0)
                    throw Found{SoakEnd::violation,
                                "the profile's " + quote(e.key) + " is negative: " + std::to_string(e.i),
                                "expect pref int " + quote(e.key) + " >= 0"};
                if (e.i >= saturation)
                    throw Found{SoakEnd::violation,
                                "the profile's " + quote(e.key) +
                                    " is at the saturation bound: " + std::to_string(e.i),
                                "expect pref int " + quote(e.key) + " < " + std::to_string(saturation)};
            } else if (e.type == host::Prefs::Type::Float) {
                if (!(e.f >= 0.0f))
                    throw Found{SoakEnd::violation,
                                "the profile's " + quote(e.key) + " is negative: " + host::str(e.f),
                                "expect pref float " + quote(e.key) + " >= 0"};
                if (e.f >= static_cast<float>(saturation))
                    throw Found{
                        SoakEnd::violation,
                        "the profile's " + quote(e.key) + " is at the saturation bound: " + host::str(e.f),
                        "expect pref float " + quote(e.key) + " < " + std::to_string(saturation)};
            }
        }
    }

    void check_fee(const host::World& w) {
        const FeeRule rule;
        const long long coins = s_.prefs().get_int(rule.balance);
        if (!primed_) last_coins_ = coins;
        primed_ = true;
        if (coins < last_coins_) fee_paid_ += last_coins_ - coins;
        if (coins > last_coins_) fee_gained_ += coins - last_coins_;
        last_coins_ = coins;
        if (const host::Component* fees = any_of(w, rule.fees_class)) {
            if (!on_menu_) {
                // A visit to the menu starts: what leaves the balance from here pays for the match.
                on_menu_ = true;
                fee_ref_ = coins;
                fee_gained_ = 0;
                fee_paid_ = 0;
            }
            fee_loads_ = w.scene_load_count();
            if (const auto* amounts = list_field<int>(*fees, rule.fees_field)) fees_ = *amounts;
            return;
        }
        if (!on_menu_ || w.scene_load_count() == fee_loads_) return;
        fee_loads_ = w.scene_load_count();
        const host::Component* holder = any_of(w, rule.holder);
        if (!holder) return;
        const auto mode = int_field(*holder, rule.mode_field);
        const auto env = int_field(*holder, rule.env_field);
        const auto* scenes = list_field<std::string>(*holder, rule.scenes_field);
        if (!mode || *mode != rule.paid_mode || !env || !scenes || *env < 0 ||
            static_cast<std::size_t>(*env) >= scenes->size() || (*scenes)[*env] != w.active_scene_name())
            return;
        on_menu_ = false;
        const long long fee = static_cast<std::size_t>(*env) < fees_.size() ? fees_[*env] : 0;
        if (fee_paid_ < fee)
            throw Found{SoakEnd::violation,
                        "a squad match in " + w.active_scene_name() + " began with " +
                            std::to_string(fee_paid_) + " of its fee of " + std::to_string(fee) +
                            " taken from " + quote(rule.balance),
                        "expect pref int " + quote(rule.balance) +
                            " <= " + std::to_string(fee_ref_ + fee_gained_ - fee)};
    }

    static std::size_t grown_bound(int k, std::size_t base) {
        return std::min(count_cap[k], std::max(2 * base, base + count_slack[k]));
    }

    void check_counts(const host::World& w) {
        const SoakCounts now = soak_counts(w);
        const std::string& scene = w.active_scene_name();
        if (w.scene_load_count() != loads_) {
            loads_ = w.scene_load_count();
            lifetime_start_us_ = w.unscaled_now_us();
            baseline_ = now;
            settled_ = false;
            const auto it = first_baseline_.find(scene);
            revisit_ = it != first_baseline_.end();
            if (revisit_) first_ = it->second;
        }
        if (scene.empty()) return;  // the header's steps before the first load
        SoakPeaks& p = peaks_[scene];
        for (int k = 0; k < soak_count_kinds; ++k) p.peak[k] = std::max(p.peak[k], now[k]);
        if (!settled_) {
            for (int k = 0; k < soak_count_kinds; ++k) baseline_[k] = std::max(baseline_[k], now[k]);
            settled_ = w.unscaled_now_us() - lifetime_start_us_ >= Session::to_us(settle_seconds);
            if (settled_ && !revisit_) first_baseline_[scene] = baseline_;
        }
        for (int k = 0; k < soak_count_kinds; ++k) {
            // Settled, a scene's counts stay near what it settled at; while it settles after a later
            // visit, near what it settled at the first time (a survivor copied on every load, or
            // sequences left running across loads, grow from visit to visit).
            const std::size_t bound = settled_   ? grown_bound(k, baseline_[k])
                                      : revisit_ ? grown_bound(k, first_[k])
                                                 : count_cap[k];
            if (now[k] <= bound) continue;
            const std::string why = settled_ ? " for this scene's lifetime (it settled at " +
                                                   std::to_string(baseline_[k]) + " within " +
                                                   fixed(settle_seconds, 0) + " s of its load)"
                                    : revisit_ ? " for this visit to " + scene + " (it settled at " +
                                                     std::to_string(first_[k]) + " on its first visit)"
                                               : "";
            throw Found{SoakEnd::violation,
                        std::string(soak_count_label(k)) + " " + std::to_string(now[k]) +
                            ", above the bound of " + std::to_string(bound) + why,
                        "expect world " + std::string(soak_count_name(k)) + " <= " + std::to_string(bound)};
        }
    }

    Session& s_;
    std::size_t log_seen_ = 0;
    bool err_is_file_ = false;
    off_t err_seen_ = 0;
    std::map<std::string, SoakPeaks> peaks_;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> warnings_;
    std::uint64_t loads_ = ~0ull;
    std::int64_t lifetime_start_us_ = 0;
    SoakCounts baseline_{};
    bool settled_ = false;
    std::map<std::string, SoakCounts> first_baseline_;  // by scene, from its first visit
    SoakCounts first_{};
    bool revisit_ = false;
    // the fee rule
    bool on_menu_ = false;
    std::uint64_t fee_loads_ = 0;
    std::vector<int> fees_;
    long long fee_ref_ = 0, fee_gained_ = 0, fee_paid_ = 0, last_coins_ = 0;
    bool primed_ = false;
};

// ---- the player

// A path a step can name: one word that finds this very object.
bool nameable(const host::World& w, const host::Object& o, std::string& path) {
    path = o.path();
    if (path.find_first_of(" \t\"#\\") != std::string::npos) return false;
    return w.find_path(path) == &o;
}

bool usable(const host::Component& c) {
    return !c.removed() && !c.object().pending_removal() && c.is_active();
}

class Driver {
public:
    Driver(const std::string& scene, const SoakOptions& o, std::chrono::steady_clock::time_point deadline,
           const std::function<void(const std::string&)>& on_line,
           const std::function<void(const std::string&)>& amend)
        : scene_(scene),
          o_(o),
          deadline_(deadline),
          on_line_(on_line),
          amend_(amend),
          rng_(o.seed ^ fnv1a(scene)),
          session_(options(o), out_),
          watch_(session_) {
        r_.scene = scene;
    }

    SoakResult run() {
        const auto started = std::chrono::steady_clock::now();
        try {
            if (!session_.data_errors().empty()) {
                r_.end = SoakEnd::invalid;
                for (const auto& e : session_.data_errors())
                    r_.message += (r_.message.empty() ? "" : "\n") + e;
            } else {
                play();
            }
        } catch (const Found& f) {
            r_.end = f.end;
            r_.message = f.message;
            r_.expectation = f.expectation;
        } catch (const StepError& e) {
            // The header's steps fail on bad data (a scene refused, a profile unreadable); the soak's own
            // steps failing is the soak's fault.
            r_.end = in_header_ ? SoakEnd::invalid : SoakEnd::internal;
            r_.message = (r_.lines.empty() ? std::string() : r_.lines.back() + ": ") + e.what();
        } catch (const RunStop& e) {
            r_.end = SoakEnd::internal;
            r_.message = e.what();
        } catch (const std::exception& e) {
            // An exception out of a frame is the game crashing.
            r_.end = SoakEnd::crash;
            r_.message = std::string("an exception escaped the frame: ") + e.what();
        }
        host::World& w = session_.world();
        r_.frame = w.frame();
        r_.time_us = w.unscaled_now_us();
        r_.at_scene = w.active_scene_name();
        r_.loads = static_cast<std::int64_t>(w.scene_load_count());
        r_.peaks = watch_.peaks();
        r_.host_warnings = watch_.warnings();
        r_.end_hash = state_hash(w, &session_.prefs());
        r_.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return std::move(r_);
    }

private:
    static SessionOptions options(const SoakOptions& o) {
        SessionOptions so;
        so.data_dir = o.data_dir;
        so.seed = o.seed;
        so.frame_us = o.frame_us;
        so.time_limit = o.seconds + 3600.0;
        so.base_dir = o.out_dir;
        return so;
    }

    void play() {
        // A saved profile's entries become `pref set` lines, as a recording carries them. Read first: the
        // session that reads them is a run of its own and must be gone before this one plays.
        std::vector<std::string> prefs;
        if (!o_.profile.empty()) {
            SessionOptions so = options(o_);
            std::ostringstream quiet;
            Session copy(so, quiet);
            copy.use_profile_copy(o_.profile);
            for (const auto& e : copy.prefs().entries()) prefs.push_back(pref_line(e));
        }
        session_.after_frame = [this](Session&) { watch_.check(); };
        // The header a replay starts from: what `moxie record` writes.
        line("seed " + std::to_string(o_.seed));
        if (o_.frame_us != 16667) line("frame-ms " + fixed(static_cast<double>(o_.frame_us) / 1000.0, 3));
        line("time-limit " + fixed(std::ceil(o_.seconds + 600.0), 0) + "s");
        line("profile fresh");
        for (const auto& p : prefs) line(p);
        // The game's scenes expect to be entered from its start, which makes what they share (the
        // objects kept across loads): a scene after the first is loaded once the first has run a second.
        const auto& build = session_.world().build_list();
        if (!build.empty() && build.front() != scene_) {
            line("load " + build.front());
            line("frames " + std::to_string(std::max<std::int64_t>(
                                 1, std::llround(1e6 / static_cast<double>(o_.frame_us)))));
        }
        line("load " + scene_);
        in_header_ = false;
        const std::int64_t end_us = Session::to_us(o_.seconds);
        host::World& w = session_.world();
        while (w.unscaled_now_us() < end_us) {
            if (std::chrono::steady_clock::now() >= deadline_) {
                r_.end = SoakEnd::budget;
                break;
            }
            line(choose(end_us - w.unscaled_now_us()));
        }
        line("expect saved-profile");
    }

    static std::string pref_line(const host::Prefs::Entry& e) {
        switch (e.type) {
            case host::Prefs::Type::Int:
                return "pref set int " + quote(e.key) + " " + std::to_string(e.i);
            case host::Prefs::Type::Float:
                return "pref set float " + quote(e.key) + " " + host::str(e.f);
            case host::Prefs::Type::String:
                return "pref set string " + quote(e.key) + " " + quote(e.s);
        }
        return "";
    }

    void replace_last(const std::string& text) {
        if (text.empty())
            r_.lines.pop_back();
        else
            r_.lines.back() = text;
        if (amend_) amend_(text);
    }

    // Runs one line as a scenario would, keeping it in the scenario as it ran.
    void line(const std::string& text) {
        std::optional<Step> step = parse_step(text, static_cast<int>(r_.lines.size()) + 1, o_.out_dir);
        r_.lines.push_back(text);
        if (on_line_) on_line_(text);
        ++r_.steps;
        const std::int64_t before = session_.world().frame();
        const auto ran = [&] { return session_.world().frame() - before; };
        Check c;
        try {
            c = session_.execute(*step);
        } catch (Found& f) {
            // The fault showed in a frame of this step: a replay stops there.
            if (step->def->name == "frames") replace_last("frames " + std::to_string(ran()));
            if (!f.expectation.empty()) {
                r_.lines.push_back(f.expectation);
                if (on_line_) on_line_(f.expectation);
            }
            throw;
        }
        // What a step changes without a frame (a load, a profile entry) is checked as it stands.
        if (ran() == 0) {
            try {
                watch_.check();
            } catch (Found& f) {
                if (!f.expectation.empty()) {
                    r_.lines.push_back(f.expectation);
                    if (on_line_) on_line_(f.expectation);
                }
                throw;
            }
        }
        if (c.ok) return;
        if (step->def->expectation)
            throw Found{SoakEnd::violation, text + ": expected " + c.expected + ", observed " + c.observed,
                        text};
        // A refused action stays in the scenario as the frames it used, as a recording keeps it.
        replace_last(ran() > 0 ? "frames " + std::to_string(ran()) : std::string());
    }

    // ---- what to do next, from what the screen shows

    std::string choose(std::int64_t left_us) {
        host::World& w = session_.world();
        std::vector<std::pair<double, std::function<std::string()>>> options;
        std::vector<std::string> buttons, toggles, sliders, fields, targets;
        std::vector<const host::Slider*> slider_of;
        std::string path;
        for (const host::Component* c : w.all_of_type(host::Button::static_class())) {
            const auto* b = static_cast<const host::Button*>(c);
            if (usable(*b) && host::InputService::can_press(*b) && nameable(w, b->object(), path))
                buttons.push_back(path);
        }
        for (const host::Component* c : w.all_of_type(host::Toggle::static_class())) {
            const auto* t = static_cast<const host::Toggle*>(c);
            if (usable(*t) && t->can_press() && nameable(w, t->object(), path)) toggles.push_back(path);
        }
        for (const host::Component* c : w.all_of_type(host::Slider::static_class())) {
            const auto* sl = static_cast<const host::Slider*>(c);
            if (usable(*sl) && sl->can_drag() && nameable(w, sl->object(), path)) {
                sliders.push_back(path);
                slider_of.push_back(sl);
            }
        }
        for (const host::Component* c : w.all_of_type(host::InputField::static_class())) {
            const auto* f = static_cast<const host::InputField*>(c);
            if (usable(*f) && f->can_type() && nameable(w, f->object(), path)) fields.push_back(path);
        }
        w.for_each_shown_object([&](const host::Object& o) {
            for (const auto& c : o.components())
                if (usable(*c) && dynamic_cast<const host::PointerHandler*>(c.get()) && host::ui_visible(o) &&
                    nameable(w, o, path)) {
                    targets.push_back(path);
                    break;
                }
        });
        std::erase_if(held_pointers_, [&](const std::string& p) { return !w.find_path(p); });
        const auto* motor = static_cast<const pkg::shooter::CharacterMotor*>(
            w.find_object_of_type(pkg::shooter::CharacterMotor::static_class()));

        // A character to play: mostly the player lets the stand-in aim and fire from the start.
        if (motor && w.scene_load_count() != motor_load_) {
            motor_load_ = w.scene_load_count();
            if (!motor->autoplay && rng_.chance(0.8)) return "autoplay on";
        }
        // With a character to play, the player presses the HUD less and plays more.
        const bool playing = motor && motor->can_act();
        if (!buttons.empty())
            options.emplace_back(playing ? 4.0 : 30.0, [&] { return "press " + rng_.pick(buttons); });
        if (!toggles.empty()) options.emplace_back(4.0, [&] { return "press " + rng_.pick(toggles); });
        if (!sliders.empty())
            options.emplace_back(3.0, [&] {
                const std::size_t i = rng_.below(sliders.size());
                const double lo = slider_of[i]->min_value, hi = slider_of[i]->max_value;
                return "drag " + sliders[i] + " " + fixed(lo + rng_.unit() * (hi - lo), 3);
            });
        if (!fields.empty())
            options.emplace_back(2.0, [&] {
                static const std::vector<std::string> texts = {"", "a", "Moxie", "player one",
                                                               "abcdefghijklmnopqrstuvwxyz0123456789"};
                return "type " + rng_.pick(fields) + " " + quote(rng_.pick(texts));
            });
        if (!targets.empty() || !held_pointers_.empty())
            options.emplace_back(10.0, [&] {
                if (!held_pointers_.empty() && (targets.empty() || rng_.chance(0.5))) {
                    const std::size_t i = rng_.below(held_pointers_.size());
                    const std::string p = held_pointers_[i];
                    held_pointers_.erase(held_pointers_.begin() + static_cast<std::ptrdiff_t>(i));
                    return "pointer up " + p;
                }
                const std::string& p = rng_.pick(targets);
                const double r = rng_.unit();
                if (r < 0.6) {
                    if (std::find(held_pointers_.begin(), held_pointers_.end(), p) == held_pointers_.end())
                        held_pointers_.push_back(p);
                    return "pointer down " + p;
                }
                return std::string(r < 0.85 ? "pointer enter " : "pointer exit ") + p;
            });
        if (motor && !motor->joystick_axis.empty() && safe_word(motor->joystick_axis))
            options.emplace_back(8.0, [&, axis = motor->joystick_axis] {
                if (rng_.chance(0.3)) return "axis " + axis + " 0 0";
                return "axis " + axis + " " + fixed(rng_.unit() * 2.0 - 1.0, 2) + " " +
                       fixed(rng_.unit() * 2.0 - 1.0, 2);
            });
        if (motor && !motor->fire_key.empty() && safe_word(motor->fire_key))
            options.emplace_back(5.0, [&, key = motor->fire_key] {
                const bool held = std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end();
                if (held)
                    std::erase(held_keys_, key);
                else
                    held_keys_.push_back(key);
                return std::string(held ? "key up " : "key down ") + key;
            });
        if (motor)
            options.emplace_back(
                3.0, [&] { return std::string(rng_.chance(0.75) ? "autoplay on" : "autoplay off"); });
        options.emplace_back(3.0, [&] {
            const std::string at = fixed(rng_.between(0, 1080), 0) + " " + fixed(rng_.between(0, 1920), 0);
            if (!touching_) {
                touching_ = true;
                return "touch down 0 " + at;
            }
            if (rng_.chance(0.6)) return "touch move 0 " + at;
            touching_ = false;
            return std::string("touch up 0");
        });
        options.emplace_back(1.5, [] { return std::string("back"); });
        if (ads_) options.emplace_back(2.0, [&] { return ad_outcome(); });
        options.emplace_back(playing ? 40.0 : 25.0, [&] {
            const double r = rng_.unit();
            int n = r < 0.8 ? rng_.between(1, 30) : r < 0.95 ? rng_.between(30, 180) : rng_.between(180, 900);
            const std::int64_t frames_left = left_us / std::max<std::int64_t>(1, w.frame_delta_us()) + 1;
            n = static_cast<int>(std::min<std::int64_t>(n, frames_left));
            return "frames " + std::to_string(std::max(1, n));
        });

        double total = 0.0;
        for (const auto& op : options) total += op.first;
        double r = rng_.unit() * total;
        for (auto& op : options) {
            if (r < op.first) return op.second();
            r -= op.first;
        }
        return options.back().second();
    }

    static bool safe_word(const std::string& s) { return s.find_first_of(" \t\"#\\") == std::string::npos; }

    // Rewarded-ad outcomes, once the ad stand-in has its step: `ad next earn|close|fail|none [rewarded]`
    // sets what the next (rewarded) ad shown does. Until a step of that name parses, `ads_` is empty and
    // the soak offers none.
    std::string ad_outcome() {
        static const std::vector<std::string> outcomes = {"earn", "close", "fail", "none"};
        return "ad next " + rng_.pick(outcomes) + *ads_;
    }
    // What follows the outcome: the kind (" rewarded") when the step takes one, nothing when it takes
    // none; no value when there is no such step.
    static std::optional<std::string> ad_step_form() {
        for (const char* form : {" rewarded", ""}) {
            try {
                if (parse_step(std::string("ad next earn") + form, 1, ".")) return std::string(form);
            } catch (const StepError&) {
            }
        }
        return std::nullopt;
    }

    std::string scene_;
    const SoakOptions& o_;
    std::chrono::steady_clock::time_point deadline_;
    const std::function<void(const std::string&)>& on_line_;
    const std::function<void(const std::string&)>& amend_;
    SoakRandom rng_;
    std::ostringstream out_;  // what output steps print (the soak writes none)
    Session session_;
    Watch watch_;
    SoakResult r_;
    std::vector<std::string> held_pointers_, held_keys_;
    bool touching_ = false;
    bool in_header_ = true;
    std::uint64_t motor_load_ = ~0ull;
    std::optional<std::string> ads_ = ad_step_form();
};

}  // namespace

SoakResult soak_scene(const std::string& scene, const SoakOptions& o,
                      std::chrono::steady_clock::time_point deadline,
                      const std::function<void(const std::string&)>& on_line,
                      const std::function<void(const std::string&)>& amend) {
    std::optional<Driver> d;
    d.emplace(scene, o, deadline, on_line, amend);
    SoakResult r = d->run();
    // The run ends as a player's would: the world goes, flushing the profile.
    d.reset();
    return r;
}

std::string soak_scenario_text(const SoakResult& r, const SoakOptions& o) {
    const bool clean = r.end == SoakEnd::clean || r.end == SoakEnd::budget;
    std::string out = std::string(clean ? "# Played" : "# Found") + " by moxie soak --seed " +
                      std::to_string(o.seed) + " --seconds " + fixed(o.seconds, 3) + " --scenes " + r.scene;
    if (clean)
        out += ": clean, " + seconds_text(r.time_us) + " in all";
    else if (r.frame >= 0)
        out += ": at frame " + std::to_string(r.frame) + " (time " + seconds_text(r.time_us) + ") in scene " +
               r.at_scene;
    out += ".\n";
    std::string msg = r.message;
    std::size_t pos = 0;
    for (int n = 0; n < 12 && pos < msg.size(); ++n) {
        const std::size_t nl = msg.find('\n', pos);
        out += "# " + msg.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos) + "\n";
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    for (const auto& l : r.lines) out += l + "\n";
    return out;
}

}  // namespace moxie::app
