// The runner's own steps: setup, scenes, world, expectations and output. Input steps are in
// steps_input.cpp; stand-ins add theirs beside their code.
#include <algorithm>
#include <cmath>
#include <variant>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

Check done() {
    return Check::pass();
}

// Explains a hidden object for failure messages. The object's own flag is tested first, so a
// parent is blamed just when the object itself is switched on.
std::string shown_state(const host::Object& o) {
    if (o.shown()) return "shown";
    if (!o.shown_self()) return "hidden";
    // Walks upwards from the direct parent, so the message names the nearest hidden ancestor.
    for (const host::Object* p = o.parent(); p; p = p->parent())
        if (!p->shown_self()) return "hidden (its parent " + p->path() + " is hidden)";
    return "hidden";
}

std::vector<std::string> scene_names(host::World& w) {
    return w.build_list();
}

// Turns argument i into an operator. A quoted operator is refused, because quotes mark text: `"<"`
// is a string, not a comparison.
CompareOp compare_op(const Args& a, std::size_t i) {
    auto op = parse_compare_op(a.word(i));
    if (!op || a[i].quoted) a.usage_error("expected ==, !=, <, <=, >, >= or ~, not " + quote(a.word(i)));
    return *op;
}

// `[PATH] CLASS.FIELD` at the front of the arguments; `rest` arguments follow it.
ComponentTarget component_target(const Args& a, std::size_t rest) {
    ComponentTarget t;
    // The number of arguments decides whether a PATH is there. For `set`, rest is 1: three
    // arguments mean PATH, field and value, two mean field and value. Callers must first have
    // limited the count to rest + 1 or rest + 2, since any other count falls into the second
    // branch.
    if (a.size() == rest + 2) {
        t.object = a.object(0);
        t.member = parse_class_member(a[1], false);
    } else {
        t.member = parse_class_member(a[0], false);
    }
    return t;
}

// ---- call arguments: JSON values, and objects as @NAME

using CallArg = std::variant<host::Value, ObjectName>;

CallArg call_arg(const Token& t) {
    // Quotes are tested before anything else, so "true", "12" and "@Door" in quotes stay strings.
    if (t.quoted) return host::Value::of(t.text);
    const std::string& s = t.text;
    if (s == "true" || s == "false") return host::Value::of(s == "true");
    // The cast gives null the type of an object pointer, which picks the overload of Value::of for
    // objects.
    if (s == "null") return host::Value::of(static_cast<host::Object*>(nullptr));
    if (!s.empty() && s.front() == '@') {
        // Works on a copy of the token, so the @ is dropped for the name lookup while the argument
        // itself stays as written.
        Token name = t;
        name.text.erase(0, 1);
        if (name.text.empty()) throw StepError("@ needs an object name after it");
        return ObjectName::parse(name);
    }
    // A word with a dot or an exponent goes on to the float case even if its value is whole: `3`
    // becomes an int, `3.0` and `3e2` become floats.
    if (auto i = parse_integer(s); i && s.find_first_of(".eE") == std::string::npos) {
        // A whole number outside the int range stops here with an error; it does not fall through
        // to become a rounded float.
        if (*i < INT32_MIN || *i > INT32_MAX) throw StepError(s + " does not fit an int");
        return host::Value::of(static_cast<int>(*i));
    }
    if (auto f = parse_number(s)) return host::Value::of(static_cast<float>(*f));
    throw StepError(quote(s) + " is not a JSON value (strings are quoted; objects are @NAME)");
}

// The shape a registered operation takes: enum parameters also take the value's name.
bool fit_args(const host::OpInfo& op, std::vector<host::Value>& v) {
    // Equal sizes are needed before params[i] is read below. `v` is converted in place, and may be
    // left partly converted when the answer is false, so the caller hands in a copy.
    if (op.params.size() != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& p = op.params[i];
        if (p.kind == host::ParamInfo::Kind::Enum && v[i].type == host::Value::Type::String && p.enum_type) {
            const auto& names = p.enum_type->enum_names;
            auto it = std::find(names.begin(), names.end(), v[i].s);
            // An unknown name means that this overload does not fit; another overload may still
            // take the string.
            if (it == names.end()) return false;
            // The value is the name's position in enum_names: with names Idle, Run, Jump, the
            // string "Run" becomes 1.
            v[i] = host::Value::of(static_cast<int>(it - names.begin()));
        }
    }
    // The types of all the other arguments are judged here, after the enum names have become ints.
    return op.accepts(v);
}

// Joins the signatures of all overloads of `op` with " or ", for error messages.
std::string signatures(const host::ClassInfo& cls, const std::string& op) {
    std::vector<const host::OpInfo*> ops;
    cls.find_ops(op, ops);
    std::string out;
    for (const auto* o : ops) out += (out.empty() ? "" : " or ") + o->signature();
    return out;
}

// Works in two stages. Parsing settles the class, the operation and the number of arguments; the
// action then resolves the objects and picks the overload by type, which cannot be done before the
// run because it needs the component found in the scene.
Action parse_call(Args& a) {
    if (a.size() < 1) a.usage_error("too few arguments");
    // PATH CLASS.OP, or CLASS.OP alone; with neither, the first word is taken as CLASS.OP so that the
    // error names the operation that is missing.
    const bool has_path =
        a.size() >= 2 && !looks_like_class_member(a[0], true) && looks_like_class_member(a[1], false);
    std::optional<ObjectName> path;
    if (has_path) path = a.object(0);
    // The second word was tested without want_op, so `Door Lever.Pul` is still read as a path and
    // an operation, and the error raised here is about `Lever.Pul` rather than `Door`.
    const ClassMember m = parse_class_member(a[has_path ? 1 : 0], true);
    std::vector<CallArg> args;
    for (std::size_t i = has_path ? 2 : 1; i < a.size(); ++i) args.push_back(call_arg(a[i]));
    std::vector<const host::OpInfo*> ops;
    // Just the number of arguments is compared at this stage. One overload with the right count is
    // enough to go on; whether the types fit is found out in the action.
    m.cls->find_ops(m.member.field, ops);
    if (std::none_of(ops.begin(), ops.end(),
                     [&](const host::OpInfo* o) { return o->params.size() == args.size(); }))
        throw StepError(m.cls->name + "." + m.member.field + " takes " + signatures(*m.cls, m.member.field) +
                        ", not " + std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s"));
    // Object's operations belong to the object itself and not to a component, so the class record
    // is compared by address to tell the two cases apart.
    const bool object_op = m.cls == &host::Registry::get().object_class();
    // A component can be found by its class alone, but nothing would single out one object, so the
    // path is required.
    if (object_op && !path)
        throw StepError("Object." + m.member.field + " needs the object: call PATH Object.OP");
    return [path, m, args, object_op](Session& s) {
        // Object names are resolved anew at each run of the action, so the values hold the objects
        // that exist at that moment.
        std::vector<host::Value> values;
        for (const auto& arg : args) {
            if (const auto* v = std::get_if<host::Value>(&arg))
                values.push_back(*v);
            else
                values.push_back(host::Value::of(&std::get<ObjectName>(arg).resolve(s)));
        }
        // `self` is untyped and must match the class whose operation is called: a host::Object for
        // Object's operations, a host::Component otherwise.
        void* self = nullptr;
        const host::ClassInfo* cls = m.cls;
        if (object_op) {
            self = &path->resolve(s);
        } else {
            ComponentTarget t{path, m};
            host::Component& c = t.resolve(s);
            self = &c;
            // From here on the class record is that of the component actually found, and the
            // overloads are looked up again in it rather than in the class named in the step.
            cls = &c.class_info();
        }
        std::vector<const host::OpInfo*> candidates;
        cls->find_ops(m.member.field, candidates);
        for (const host::OpInfo* op : candidates) {
            // Each overload gets a fresh copy, because fit_args replaces enum names by numbers.
            // Without it, a failed attempt could leave a string already turned into an int for the
            // next overload.
            std::vector<host::Value> v = values;
            // The first overload that fits is called, so the order in which find_ops lists them
            // decides between several that would.
            if (fit_args(*op, v)) {
                op->call(self, v.data(), v.size());
                return done();
            }
        }
        std::string got;
        // Describes `values`, not the converted copies, so an enum name appears in the message as
        // it was written.
        for (std::size_t i = 0; i < values.size(); ++i) got += (i ? ", " : "") + values[i].describe();
        throw StepError(m.cls->name + "." + m.member.field + " takes " + signatures(*cls, m.member.field) +
                        ", which does not fit (" + got + ")");
    };
}

// ---- expectations over a list that grows (log lines, plays, addresses): each looks from where the
// previous expectation of its kind left off.

Check expect_log(Session& s, const std::string& line, bool absent) {
    const auto& log = host::the_log().entries();
    // `expect log` and `expect no-log` share this cursor, so each of them affects what the other
    // looks at next.
    std::size_t& from = s.cursor("log");
    from = std::min(from, log.size());
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].text != line) continue;
        // A forbidden line fails without moving the cursor, so repeating the check finds the same
        // line again. The log's time is in seconds and is turned into whole microseconds for
        // seconds_text: 1.25 becomes 1250000.
        if (absent)
            return Check::fail("no line " + quote(line),
                               "logged at frame " + std::to_string(log[i].frame) + " (time " +
                                   seconds_text(static_cast<std::int64_t>(std::llround(log[i].time * 1e6))) +
                                   ")");
        // Lines before the match are skipped for good. With lines A, B, C and the cursor at 0,
        // `expect log "B"` leaves it at 2, and a following `expect log "A"` finds nothing.
        from = i + 1;
        return done();
    }
    if (absent) {
        // Passing uses up everything logged so far. With lines A, B and the cursor at 0, `expect
        // no-log "C"` moves it to 2, and `expect log "A"` then needs a new A.
        from = log.size();
        return done();
    }
    std::string seen;
    // The message counts all lines after the cursor but quotes at most the last eight. With the
    // cursor at 3 and 14 lines it says 11 other lines and lists those from index 6.
    const std::size_t first = log.size() > from + 8 ? log.size() - 8 : from;
    for (std::size_t i = first; i < log.size(); ++i) seen += "\n    " + quote(log[i].text);
    return Check::fail("a line " + quote(line),
                       from == log.size() ? std::string("no lines logged since the previous log expectation")
                                          : std::to_string(log.size() - from) + " other line" +
                                                (log.size() - from == 1 ? "" : "s") + ", the last:" + seen);
}

// Returns a copy of the whole entry, type included, or nullopt when the key is absent. Callers can
// so tell a missing entry from one of another type.
std::optional<host::Prefs::Entry> pref_entry(Session& s, const std::string& key) {
    if (!s.prefs().has_key(key)) return std::nullopt;
    for (auto& e : s.prefs().entries())
        if (e.key == key) return e;
    return std::nullopt;
}

// Gives the same words that `pref set` and `expect pref` accept as types, so messages read like
// the step.
const char* type_name(host::Prefs::Type t) {
    switch (t) {
        case host::Prefs::Type::Int:
            return "int";
        case host::Prefs::Type::Float:
            return "float";
        case host::Prefs::Type::String:
            return "string";
    }
    return "?";
}

// The variable exists so that its initialiser runs the lambda, which registers the steps during
// static initialisation. In each definition `parse` checks the arguments and returns an action
// that captures what it needs by value, so the action does not depend on the Args object still
// existing.
[[maybe_unused]] const bool registered = [] {
    auto& r = StepRegistry::get();

    // ---- Setup
    r.add({.name = "seed",
           .usage = "N",
           .summary = "reseed the run's random numbers",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const long long n = a.integer(0);
               // A negative number would wrap in the unsigned cast below: -1 would become
               // 18446744073709551615.
               if (n < 0) a.usage_error("a seed is not negative");
               return [n](Session& s) {
                   s.set_seed(static_cast<std::uint64_t>(n));
                   return done();
               };
           }});
    r.add({.name = "profile",
           .usage = "fresh|FILE",
           .summary =
               "start from an empty profile, or from a copy of FILE (SQLite, or `moxie profile show` text)",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               // The bare word asks for an empty profile; a quoted "fresh" is taken as a file
               // name.
               if (a.word(0) == "fresh" && !a[0].quoted)
                   return [](Session& s) {
                       s.use_fresh_profile();
                       return done();
                   };
               // The path is worked out while parsing, because the scenario's folder is known to
               // Args and not to the action.
               const std::string file = a.path(0);
               return [file](Session& s) {
                   s.use_profile_copy(file);
                   return done();
               };
           }});
    r.add({.name = "pref set",
           .usage = "int|float|string KEY VALUE",
           .summary = "write a profile entry",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(3);
               // 0 is int, 1 is float and 2 is string. The int and float branches return, so what
               // follows them handles strings.
               const std::size_t type = a.choice(0, {"int", "float", "string"});
               const std::string key = a.text(1), value = a.text(2);
               if (type == 0) {
                   const long long v = a.integer(2);
                   // Checked before the cast to int in the action: 2147483647 is accepted and
                   // 2147483648 is refused.
                   if (v < INT32_MIN || v > INT32_MAX) a.usage_error(value + " does not fit a 32-bit int");
                   return [key, v](Session& s) {
                       s.prefs().set_int(key, static_cast<int>(v));
                       return done();
                   };
               }
               if (type == 1) {
                   const double v = a.number(2);
                   return [key, v](Session& s) {
                       // The entry holds a float, so the value is rounded to the nearest one: 0.1
                       // is stored as roughly 0.100000001.
                       s.prefs().set_float(key, static_cast<float>(v));
                       return done();
                   };
               }
               // The limit is in bytes, not characters: an accented letter in UTF-8 takes two.
               // Testing it here reports the step before the run begins.
               if (value.size() > host::Prefs::max_string_bytes)
                   a.usage_error(host::cat("a profile string holds at most ", host::Prefs::max_string_bytes,
                                           " bytes; this one has ", value.size()));
               return [key, value](Session& s) {
                   s.prefs().set_string(key, value);
                   return done();
               };
           }});
    r.add({.name = "pref delete",
           .usage = "KEY",
           .summary = "remove a profile entry",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string key = a.text(0);
               return [key](Session& s) {
                   s.prefs().delete_key(key);
                   return done();
               };
           }});
    r.add({.name = "frame-ms",
           .usage = "N",
           .summary = "frame length in milliseconds (fractions allowed)",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const double ms = a.number(0);
               // Zero is refused because such a frame would not advance the clock.
               if (ms <= 0 || ms > 60000) a.usage_error("a frame lasts more than 0 and at most 60000 ms");
               return [ms](Session& s) {
                   // The world counts frame length in whole microseconds: 16.6667 ms becomes
                   // 16667. A tiny length such as 0.0001 ms would round to 0, so it is raised to
                   // 1.
                   s.world().set_frame_delta_us(std::max<std::int64_t>(1, std::llround(ms * 1000.0)));
                   return done();
               };
           }});
    r.add({.name = "timescale",
           .usage = "V",
           .summary = "set the time scale (0 pauses scaled time)",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const double v = a.number(0);
               // Zero is allowed, as it is the way to pause scaled time.
               if (v < 0) a.usage_error("the time scale is not negative");
               return [v](Session& s) {
                   s.world().set_time_scale(static_cast<float>(v));
                   return done();
               };
           }});
    r.add({.name = "device",
           .usage = "memory MB | online | offline",
           .summary = "the device's memory, or whether the internet is reachable",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               // The count is checked twice: loosely here, so that the first word can be read,
               // then exactly for the form it names. `device memory` and `device offline 5` both
               // pass here and are refused below.
               a.count(1, 2);
               const std::size_t what = a.choice(0, {"memory", "online", "offline"});
               if (what == 0) {
                   a.count(2);
                   const long long mb = a.integer(1);
                   // The upper bound keeps the cast to int in the action from overflowing.
                   if (mb < 0 || mb > INT32_MAX) a.usage_error("memory is a number of megabytes");
                   return [mb](Session& s) {
                       s.world().app().device_memory_mb = static_cast<int>(mb);
                       return done();
                   };
               }
               a.count(1);
               // choice gave 1 for online and 2 for offline; memory has already returned.
               const bool online = what == 1;
               return [online](Session& s) {
                   s.world().app().internet_reachable = online;
                   return done();
               };
           }});
    r.add({.name = "time-limit",
           .usage = "Ns",
           .summary = "stop the run with exit code 2 once N simulated seconds have passed in all",
           .group = "Setup",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const double t = a.seconds(0);
               return [t](Session& s) {
                   // The limit is set by the action, so it takes effect when the run reaches this
                   // step and not when the scenario is parsed.
                   s.set_time_limit(t);
                   return done();
               };
           }});

    // ---- Scenes
    r.add({.name = "load",
           .usage = "NAME",
           .summary = "load a scene of the build list, as the game loads it",
           .group = "Scenes",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string name = a.text(0);
               return [name](Session& s) {
                   // The build list is consulted first so that a misspelt name gets a suggestion.
                   // The list belongs to the world, which is why this waits for the run.
                   if (s.world().build_index(name) < 0)
                       throw StepError("scene " + quote(name) + " is not in the build list" +
                                       did_you_mean(name, scene_names(s.world())));
                   std::vector<std::string> errors;
                   // A scene that is listed can still be refused; the reasons gathered in `errors`
                   // go into the message, one to a line.
                   if (!s.world().load_scene_now(name, &errors)) {
                       std::string msg = "scene " + quote(name) + " was refused:";
                       for (const auto& e : errors) msg += "\n    " + e;
                       throw StepError(msg);
                   }
                   return done();
               };
           }});
    r.add({.name = "load-file",
           .usage = "PATH",
           .summary = "load a scene file of one's own (joins the build list)",
           .group = "Scenes",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string file = a.path(0);
               return [file](Session& s) {
                   std::vector<std::string> errors;
                   auto name = s.world().add_scene_file(file, &errors);
                   // Loading is tried just when the file was added and gave a name. Both calls
                   // report into the same `errors`, so the message below covers a failure of
                   // either.
                   if (name && s.world().load_scene_now(*name, &errors)) return done();
                   std::string msg = "scene file " + quote(file) + " was refused:";
                   for (const auto& e : errors) msg += "\n    " + e;
                   throw StepError(msg);
               };
           }});
    r.add({.name = "frames",
           .usage = "N",
           .summary = "run N frames",
           .group = "Scenes",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const long long n = a.integer(0);
               if (n < 0) a.usage_error("a number of frames is not negative");
               return [n](Session& s) {
                   // The frames go through the session and not the world, which lets recording,
                   // replay and the time limit see them.
                   s.frames(n);
                   return done();
               };
           }});
    r.add({.name = "wait",
           .usage = "Ns",
           .summary = "run frames until N seconds of unscaled time have passed",
           .group = "Scenes",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const double t = a.seconds(0);
               return [t](Session& s) {
                   s.wait(t);
                   return done();
               };
           }});
    r.add({.name = "wait-scaled",
           .usage = "Ns",
           .summary = "run frames until N seconds of scaled (game) time have passed",
           .group = "Scenes",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const double t = a.seconds(0);
               return [t](Session& s) {
                   // Scaled time stands still while the time scale is 0, so a wait begun in a
                   // pause depends on the game raising the scale again.
                   s.wait_scaled(t);
                   return done();
               };
           }});

    // ---- World
    r.add({.name = "move",
           .usage = "PATH X Y Z",
           .summary = "put an object at a world position",
           .group = "World",
           .parse = [](Args& a) -> Action {
               a.count(4);
               const ObjectName o = a.object(0);
               const host::Vec3 p{static_cast<float>(a.number(1)), static_cast<float>(a.number(2)),
                                  static_cast<float>(a.number(3))};
               return [o, p](Session& s) {
                   // The object is looked up when the step runs, so it may be one that an earlier
                   // step or frame created. The position is in world space, whatever the parent's
                   // own position.
                   o.resolve(s).transform().set_position(p);
                   return done();
               };
           }});
    r.add({.name = "set",
           .usage = "[PATH] CLASS.FIELD VALUE",
           .summary = "write a registered field",
           .group = "World",
           .parse = [](Args& a) -> Action {
               a.count(2, 3);
               const ComponentTarget t = component_target(a, 1);
               // The value is the last argument with or without a PATH. The whole token is kept,
               // so assign_value can still tell a quoted word from a bare one.
               const Token value = a[a.size() - 1];
               return [t, value](Session& s) {
                   host::Component& c = t.resolve(s);
                   // The field is located afresh on the component just resolved; no pointer into
                   // the scene is kept between parsing and running.
                   assign_value(s, locate(c, t.member.member, true), value);
                   return done();
               };
           }});
    r.add({.name = "call",
           .usage = "[PATH] CLASS.OP [ARG...]",
           .summary = "call a registered operation; args in JSON form, objects as @NAME",
           .group = "World",
           .parse = parse_call});

    // ---- Expectations
    r.add({.name = "expect text",
           .usage = "PATH [OP] \"TEXT\"",
           .summary = "the text shown by the object's Text (or input field)",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(2, 3);
               const ObjectName o = a.object(0);
               // Without an operator the texts must be equal, so `expect text Title "Shop"` means
               // the same as `expect text Title == "Shop"`.
               const CompareOp op = a.size() == 3 ? compare_op(a, 1) : CompareOp::eq;
               const Token want = a[a.size() - 1];
               // Passes the operator and the wanted value through check_expected while parsing,
               // ahead of the comparison in the action.
               check_expected(op, want);
               return [o, op, want](Session& s) {
                   host::Object& obj = o.resolve(s);
                   // Text is tried before InputField, so an object that has both is judged by its
                   // Text.
                   if (const auto* t = obj.get_component<host::Text>())
                       return compare_text(t->text, op, want.text);
                   if (const auto* f = obj.get_component<host::InputField>())
                       return compare_text(f->text(), op, want.text);
                   // An object without either component is an error in the step, not a failed
                   // check, since there is no text to compare.
                   throw StepError(obj.path() + " has no Text or InputField");
               };
           }});
    // Registers two steps from one definition. `shown` is captured by value because the loop
    // variable is gone by the time the steps are parsed.
    for (const bool shown : {true, false})
        r.add(
            {.name = shown ? "expect shown" : "expect hidden",
             .usage = "PATH",
             .summary = shown ? "the object and every parent are shown" : "the object or a parent is hidden",
             .group = "Expectations",
             .expectation = true,
             .parse = [shown](Args& a) -> Action {
                 a.count(1);
                 const ObjectName o = a.object(0);
                 return [o, shown](Session& s) {
                     // Both steps need the object to exist: `expect hidden` on a removed object
                     // raises StepError instead of passing.
                     const host::Object& obj = o.resolve(s);
                     if (obj.shown() == shown) return done();
                     return Check::fail(shown ? "shown" : "hidden", shown_state(obj));
                 };
             }});
    r.add({.name = "expect pref",
           .usage = "int|float|string KEY OP VALUE",
           .summary = "a profile entry (OP: == != < <= > >= ~)",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(4);
               const std::size_t type = a.choice(0, {"int", "float", "string"});
               const std::string key = a.text(1);
               const CompareOp op = compare_op(a, 2);
               const Token want = a[3];
               check_expected(op, want);
               // Numbers need a numeric value, except with ~, which matches against the text. The
               // action relies on this check when it dereferences parse_number.
               if (type != 2 && op != CompareOp::match && !parse_number(want.text))
                   a.usage_error(quote(want.text) + " is not a number");
               return [type, key, op, want](Session& s) {
                   auto e = pref_entry(s, key);
                   // The position of the word is used as the enum value, so int, float, string
                   // must keep the order of Prefs::Type.
                   const auto t = static_cast<host::Prefs::Type>(type);
                   // Equality is left out of the message: `expect pref int coins == 5` gives `int
                   // 5`, while >= gives `int >= 5`. Strings and patterns are quoted.
                   const std::string expected =
                       std::string(type_name(t)) + " " +
                       (op == CompareOp::eq ? "" : std::string(compare_op_text(op)) + " ") +
                       (type == 2 || op == CompareOp::match ? quote(want.text) : want.text);
                   if (!e) return Check::fail(expected, "no entry " + quote(key));
                   // There is no conversion between types: a float entry holding 5 fails an
                   // expectation of int 5, and the message shows the type that was found.
                   if (e->type != t) {
                       const std::string v = e->type == host::Prefs::Type::Int     ? std::to_string(e->i)
                                             : e->type == host::Prefs::Type::Float ? host::str(e->f)
                                                                                   : quote(e->s);
                       return Check::fail(expected, std::string("a ") + type_name(e->type) + " " + v);
                   }
                   if (t == host::Prefs::Type::String) return compare_text(e->s, op, want.text);
                   const double have = t == host::Prefs::Type::Int ? e->i : e->f;
                   const std::string shown =
                       t == host::Prefs::Type::Int ? std::to_string(e->i) : host::str(e->f);
                   // A match works on the shown text and the pattern, so the 0 just fills the
                   // place of the number.
                   if (op == CompareOp::match) return compare_number(have, op, 0, shown, want.text);
                   return compare_number(have, op, *parse_number(want.text), shown, want.text);
               };
           }});
    r.add({.name = "expect no-pref",
           .usage = "KEY",
           .summary = "the profile has no entry KEY",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string key = a.text(0);
               return [key](Session& s) {
                   // An entry of any type counts, even one holding 0 or an empty string; the
                   // failure message shows its type and value.
                   auto e = pref_entry(s, key);
                   if (!e) return done();
                   const std::string v = e->type == host::Prefs::Type::Int     ? std::to_string(e->i)
                                         : e->type == host::Prefs::Type::Float ? host::str(e->f)
                                                                               : quote(e->s);
                   return Check::fail("no entry " + quote(key),
                                      std::string("a ") + type_name(e->type) + " " + v);
               };
           }});
    r.add({.name = "expect field",
           .usage = "[PATH] CLASS.FIELD OP VALUE",
           .summary = "a registered field (FIELD may go on with [N] and .name)",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(3, 4);
               const ComponentTarget t = component_target(a, 2);
               // Counted from the end, so the operator is found with or without a PATH: index 1 of
               // three arguments, index 2 of four.
               const CompareOp op = compare_op(a, a.size() - 2);
               const Token want = a[a.size() - 1];
               check_expected(op, want);
               return [t, op, want](Session& s) {
                   // Component and field are looked up at each evaluation, so repeated checks see
                   // the present value and a component that has been replaced meanwhile.
                   host::Component& c = t.resolve(s);
                   return compare_field(s, locate(c, t.member.member), op, want);
               };
           }});
    // Registers the positive and the negative step together; expect_log does the work for both,
    // with `absent` choosing the sense.
    for (const bool absent : {false, true})
        r.add({.name = absent ? "expect no-log" : "expect log",
               .usage = "\"LINE\"",
               .summary = absent ? "no such line since the previous log expectation"
                                 : "the line was logged since the previous log expectation",
               .group = "Expectations",
               .expectation = true,
               .parse = [absent](Args& a) -> Action {
                   a.count(1);
                   const std::string line = a.text(0);
                   return [line, absent](Session& s) { return expect_log(s, line, absent); };
               }});
    r.add({.name = "expect scene",
           .usage = "NAME",
           .summary = "the active scene",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string name = a.text(0);
               return [name](Session& s) {
                   const std::string& have = s.world().active_scene_name();
                   if (have == name) return done();
                   // An empty name means that no scene is active, and is spelled out so that the
                   // message is not blank.
                   return Check::fail(name, have.empty() ? "(no scene)" : have);
               };
           }});
    r.add({.name = "expect played",
           .usage = "CLIP [on PATH]",
           .summary = "the clip played (on the object) since the previous played expectation",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(1, 3);
               // count lets two arguments through, but `CLIP on` lacks its object, so the forms
               // left are one argument or three with `on` in the middle.
               if (a.size() == 2 || (a.size() == 3 && a.word(1) != "on"))
                   a.usage_error("expected: CLIP on PATH");
               const std::string clip = a.text(0);
               std::optional<ObjectName> on;
               if (a.size() == 3) on = a.object(2);
               return [clip, on](Session& s) {
                   // Plays are recorded with the path of their source, so the object is turned
                   // into its full path for the comparison. An empty path stands for any source.
                   const std::string path = on ? on->resolve(s).path() : std::string();
                   // The cursor is shared by all clips and objects, so these expectations have to
                   // follow the order of playing.
                   std::size_t& from = s.cursor("played");
                   const auto* audio = s.world().service<host::AudioService>();
                   const std::string expected = quote(clip) + (on ? " on " + path : std::string());
                   if (!audio) return Check::fail(expected, "nothing has played");
                   const auto& plays = audio->plays();
                   from = std::min(from, plays.size());
                   std::string seen;
                   for (std::size_t i = from; i < plays.size(); ++i) {
                       // With plays click, coin, click and the cursor at 0, expecting coin moves
                       // it to 2. The next click expected is then the third play, not the first.
                       if (plays[i].clip == clip && (path.empty() || plays[i].source_path == path)) {
                           from = i + 1;
                           return done();
                       }
                       // Plays that do not match are gathered on the way for the failure message.
                       // On failure the cursor stays put, so a later attempt looks at them again.
                       seen +=
                           (seen.empty() ? "" : ", ") + quote(plays[i].clip) + " on " + plays[i].source_path;
                   }
                   return Check::fail(expected, seen.empty()
                                                    ? "nothing played since the previous played expectation"
                                                    : "played: " + seen);
               };
           }});
    r.add({.name = "expect timescale",
           .usage = "OP V",
           .summary = "the time scale",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(2);
               const CompareOp op = compare_op(a, 0);
               const double v = a.number(1);
               // The word is kept beside its number so that a failure shows the value as the
               // scenario wrote it.
               const std::string shown_v = a.word(1);
               return [op, v, shown_v](Session& s) {
                   const float have = s.world().time_scale();
                   return compare_number(have, op, v, host::str(have), shown_v);
               };
           }});
    r.add({.name = "expect url",
           .usage = "\"ADDRESS\"",
           .summary = "the game opened the address since the previous url expectation",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string url = a.text(0);
               return [url](Session& s) {
                   const auto& urls = s.world().app().opened_urls;
                   // The cursor moves just past a match, so opening an address once satisfies one
                   // expectation; a second needs it opened again.
                   std::size_t& from = s.cursor("url");
                   from = std::min(from, urls.size());
                   for (std::size_t i = from; i < urls.size(); ++i)
                       if (urls[i] == url) {
                           from = i + 1;
                           return done();
                       }
                   std::string seen;
                   // Lists everything opened after the cursor, with no cap on the number, unlike
                   // the log and analytics messages.
                   for (std::size_t i = from; i < urls.size(); ++i)
                       seen += (seen.empty() ? "" : ", ") + quote(urls[i]);
                   return Check::fail(quote(url), seen.empty() ? "no address opened" : "opened " + seen);
               };
           }});
    r.add({.name = "expect quit",
           .usage = "",
           .summary = "the game asked to quit",
           .group = "Expectations",
           .expectation = true,
           .parse = [](Args& a) -> Action {
               a.count(0);
               return [](Session& s) {
                   // Tests a request flag and has no cursor, so the expectation can hold again for
                   // as long as the flag stays set.
                   if (s.world().quit_requested()) return done();
                   return Check::fail("a quit request", "the game is running");
               };
           }});

    // ---- Output
    r.add({.name = "look",
           .usage = "",
           .summary = "print the screen snapshot",
           .group = "Output",
           .parse = [](Args& a) -> Action {
               a.count(0);
               return [](Session& s) {
                   s.out() << screen_snapshot(s.world());
                   return done();
               };
           }});
    r.add({.name = "tree",
           .usage = "[PATH]",
           .summary = "print the object tree (below PATH)",
           .group = "Output",
           .parse = [](Args& a) -> Action {
               a.count(0, 1);
               std::optional<ObjectName> o;
               if (a.size() == 1) o = a.object(0);
               return [o](Session& s) {
                   // A null root stands for no PATH given, and the tree is then not limited to one
                   // object.
                   s.out() << scene_tree(s.world(), o ? &o->resolve(s) : nullptr);
                   return done();
               };
           }});
    r.add({.name = "log",
           .usage = "",
           .summary = "print the log lines written since the previous `log`",
           .group = "Output",
           .parse = [](Args& a) -> Action {
               a.count(0);
               return [](Session& s) {
                   const auto& log = host::the_log().entries();
                   // This cursor is separate from the one used by `expect log`, so printing lines
                   // does not use them up for expectations, nor the reverse.
                   std::size_t& from = s.cursor("log-print");
                   for (std::size_t i = std::min(from, log.size()); i < log.size(); ++i)
                       s.out() << log_line_text(i) << "\n";
                   // The next `log` starts after the lines printed here; with none written in
                   // between it prints nothing.
                   from = log.size();
                   return done();
               };
           }});
    r.add({.name = "echo",
           .usage = "\"TEXT\"",
           .summary = "print the text",
           .group = "Output",
           .parse = [](Args& a) -> Action {
               a.count(1);
               const std::string text = a.text(0);
               return [text](Session& s) {
                   s.out() << text << "\n";
                   return done();
               };
           }});

    // ---- Replay
    r.add({.name = "hash",
           .usage = "FRAME HEX",
           .summary = "a recorded state hash, checked by `moxie replay` when the run reaches FRAME",
           .group = "Replay",
           .parse = [](Args& a) -> Action {
               a.count(2);
               const long long frame = a.integer(0);
               const std::string hex = a.word(1);
               if (frame < 0) a.usage_error("a frame number is not negative");
               // Sixteen digits spell a 64-bit value. Upper-case digits are refused, so a hash has
               // a single spelling.
               if (hex.size() != 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                   a.usage_error(quote(hex) + " is not 16 hex digits");
               return [frame, hex](Session& s) {
                   // This hands the expected hash to the session and passes at once; it compares
                   // nothing itself.
                   s.expect_hash(frame, hex);
                   return done();
               };
           }});
    // The value carries no information; a lambda that initialises a bool just has to return one.
    return true;
}();

}  // namespace

}  // namespace moxie::app
