// World steps: moving objects, writing fields, calling operations and injecting contacts.
#include <algorithm>
#include <variant>

#include "app/session.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/physics.h"

namespace moxie::app {

namespace {

// ---- call arguments: JSON values, and objects as @NAME

using CallArg = std::variant<host::Value, ObjectName>;

// Turns one word of a `call` line into an argument. The quoted test comes first, so "true", "12"
// and "@Door" in quotes stay strings; unquoted text must match one of the forms below or it
// throws.
CallArg call_arg(const Token& t) {
    if (t.quoted) return host::Value::of(t.text);
    const std::string& s = t.text;
    if (s == "true" || s == "false") return host::Value::of(s == "true");
    if (s == "null") return host::Value::of(static_cast<host::Object*>(nullptr));
    if (!s.empty() && s.front() == '@') {
        // The @ is cut from a copy of the token, so ObjectName::parse sees a plain name. The
        // object itself is looked up only when the step runs.
        Token name = t;
        name.text.erase(0, 1);
        if (name.text.empty()) throw StepError("@ needs an object name after it");
        return ObjectName::parse(name);
    }
    // A point or exponent keeps a number out of this branch: 3 becomes an int, 3.0 a float.
    if (auto i = parse_integer(s); i && s.find_first_of(".eE") == std::string::npos) {
        // An integer that is too large is an error here; without the throw, 2147483648 would go on
        // to the float branch and could lose digits.
        if (*i < INT32_MIN || *i > INT32_MAX) throw StepError(s + " does not fit an int");
        return host::Value::of(static_cast<int>(*i));
    }
    if (auto f = parse_number(s)) return host::Value::of(static_cast<float>(*f));
    throw StepError(quote(s) + " is not a JSON value (strings are quoted; objects are @NAME)");
}

// The shape a registered operation takes: enum parameters also take the value's name.
bool fit_args(const host::OpInfo& op, std::vector<host::Value>& v) {
    // Rewrites enum names in v to numbers as it goes, and may have changed some of them before it
    // returns false, so the caller passes a copy for each overload it tries.
    if (op.params.size() != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& p = op.params[i];
        if (p.kind == host::ParamInfo::Kind::Enum && v[i].type == host::Value::Type::String && p.enum_type) {
            const auto& names = p.enum_type->enum_names;
            auto it = std::find(names.begin(), names.end(), v[i].s);
            if (it == names.end()) return false;
            // An enum travels as its position in enum_names: with the names {Idle, Run, Jump},
            // "Jump" becomes 2. An unknown name rejects this overload and does not throw, so
            // another one may still take the string.
            v[i] = host::Value::of(static_cast<int>(it - names.begin()));
        }
    }
    return op.accepts(v);
}

// Joins the signatures of the overloads with " or " for the error messages; it is empty when the
// class has no operation of that name.
std::string signatures(const host::ClassInfo& cls, const std::string& op) {
    std::vector<const host::OpInfo*> ops;
    cls.find_ops(op, ops);
    std::string out;
    for (const auto* o : ops) out += (out.empty() ? "" : " or ") + o->signature();
    return out;
}

// Checks a call in two stages. Parsing settles the class, the operation and the number of
// arguments, so those mistakes show before anything runs; the argument types wait for the returned
// action, when objects can be resolved and the component's own class is known.
Action parse_call(Args& a) {
    if (a.size() < 1) a.usage_error("too few arguments");
    // PATH CLASS.OP, or CLASS.OP alone; with neither, the first word is taken as CLASS.OP so that the
    // error names the operation that is missing.
    const bool has_path =
        a.size() >= 2 && !looks_like_class_member(a[0], true) && looks_like_class_member(a[1], false);
    std::optional<ObjectName> path;
    if (has_path) path = a.object(0);
    // The class word is word 1 after a path and word 0 without one, and the arguments start right
    // after it.
    const ClassMember m = parse_class_member(a[has_path ? 1 : 0], true);
    std::vector<CallArg> args;
    for (std::size_t i = has_path ? 2 : 1; i < a.size(); ++i) args.push_back(call_arg(a[i]));
    std::vector<const host::OpInfo*> ops;
    m.cls->find_ops(m.member.field, ops);
    // One overload with the right number of parameters is enough to go on. If the operation has
    // none, the error lists the counts that would do through signatures().
    if (std::none_of(ops.begin(), ops.end(),
                     [&](const host::OpInfo* o) { return o->params.size() == args.size(); }))
        throw StepError(m.cls->name + "." + m.member.field + " takes " + signatures(*m.cls, m.member.field) +
                        ", not " + std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s"));
    // Operations of Object act on the object itself and not on a component. No class name can
    // single out an object, so these calls must give a path.
    const bool object_op = m.cls == &host::Registry::get().object_class();
    if (object_op && !path)
        throw StepError("Object." + m.member.field + " needs the object: call PATH Object.OP");
    // Everything is captured by value, because the action runs after parse_call and its locals are
    // gone.
    return [path, m, args, object_op](Session& s) {
        std::vector<host::Value> values;
        for (const auto& arg : args) {
            // Literal values are copied as parsed; names are resolved to objects now, on each run
            // of the step.
            if (const auto* v = std::get_if<host::Value>(&arg))
                values.push_back(*v);
            else
                values.push_back(host::Value::of(&std::get<ObjectName>(arg).resolve(s)));
        }
        void* self = nullptr;
        const host::ClassInfo* cls = m.cls;
        if (object_op) {
            self = &path->resolve(s);
        } else {
            // The path may be empty here, which leaves the component to be found by its class
            // alone.
            ComponentTarget t{path, m};
            host::Component& c = t.resolve(s);
            self = &c;
            // The overloads are looked up again on the class the component reports for itself,
            // which can be one derived from the class named in the step.
            cls = &c.class_info();
        }
        std::vector<const host::OpInfo*> candidates;
        cls->find_ops(m.member.field, candidates);
        for (const host::OpInfo* op : candidates) {
            // Each candidate starts from the untouched values, since fit_args may have turned enum
            // names into numbers for an overload it then refused.
            std::vector<host::Value> v = values;
            if (fit_args(*op, v)) {
                // The first overload that fits is called and the rest are not tried, so the order
                // from find_ops decides between two that would both accept the arguments.
                op->call(self, v.data(), v.size());
                return Check::pass();
            }
        }
        std::string got;
        // Describes the values as they were before any enum conversion, so the message shows what
        // the step's writer gave.
        for (std::size_t i = 0; i < values.size(); ++i) got += (i ? ", " : "") + values[i].describe();
        throw StepError(m.cls->name + "." + m.member.field + " takes " + signatures(*cls, m.member.field) +
                        ", which does not fit (" + got + ")");
    };
}

// Resolves the name on each call and throws when the object has no collider, so callers can use
// the reference without a null test.
host::Collider& collider_on(Session& s, const ObjectName& n) {
    host::Object& o = n.resolve(s);
    if (auto* c = o.get_component<host::Collider>()) return *c;
    throw StepError(o.path() + " has no collider");
}

const StepRegistrar move_step{{.name = "move",
                               .usage = "PATH X Y Z",
                               .summary = "put an object at a world position",
                               .group = "World",
                               .parse = [](Args& a) -> Action {
                                   a.count(4);
                                   const ObjectName o = a.object(0);
                                   const host::Vec3 p{static_cast<float>(a.number(1)),
                                                      static_cast<float>(a.number(2)),
                                                      static_cast<float>(a.number(3))};
                                   // The position is fixed at parse time, but the object is looked
                                   // up on each run.
                                   return [o, p](Session& s) {
                                       o.resolve(s).transform().set_position(p);
                                       return Check::pass();
                                   };
                               }}};

const StepRegistrar set_step{
    {.name = "set",
     .usage = "[PATH] CLASS.FIELD|CLASS::NAME VALUE",
     .summary = "write a registered field, or a class-level slot or value; a list or record "
                "whole in JSON form: [1, 2], [\"/Path\"], {\"kills\": 3} (a record's other "
                "members stay)",
     .group = "World",
     .parse = [](Args& a) -> Action {
         a.count(2, 3);
         // The class-level form has no path, so it must be exactly two words; the outer count also
         // lets three through for the PATH form.
         if (looks_like_class_static(a[0])) {
             a.count(2);
             const ClassStatic cs = parse_class_static(a[0]);
             // The value is kept as a raw token, because how to read it depends on the type of the
             // slot, which is located when the step runs.
             const Token value = a[1];
             return [cs, value](Session& s) {
                 assign_value(s, locate_static(cs, true), value);
                 return Check::pass();
             };
         }
         const ComponentTarget t = ComponentTarget::parse(a, 1);
         // The value is the last word in both forms: word 1 without a path, word 2 with one.
         const Token value = a[a.size() - 1];
         return [t, value](Session& s) {
             host::Component& c = t.resolve(s);
             assign_value(s, locate(c, t.member.member, true), value);
             return Check::pass();
         };
     }}};

const StepRegistrar call_step{{.name = "call",
                               .usage = "[PATH] CLASS.OP [ARG...]",
                               .summary = "call a registered operation; args in JSON form, objects as @NAME",
                               .group = "World",
                               .parse = parse_call}};

// Builds both halves of the contact pair from one body, so `enter` and `exit` take the same
// arguments and resolve them the same way. The flag is captured by value because the action
// outlives this call.
StepDef contact_step(bool enter) {
    return {.name = enter ? "enter" : "exit",
            .usage = "PATH TRIGGER_PATH",
            .summary = enter ? "inject a contact, delivered at the next physics step and held until `exit`"
                             : "end an injected contact at the next physics step",
            .group = "World",
            .parse = [enter](Args& a) -> Action {
                a.count(2);
                const ObjectName who = a.object(0), trigger = a.object(1);
                return [enter, who, trigger](Session& s) {
                    // Both colliders are found before physics is told anything, so a missing one
                    // throws with no contact injected or ended.
                    host::Collider& x = collider_on(s, who);
                    host::Collider& y = collider_on(s, trigger);
                    if (enter)
                        host::physics().inject_contact(x, y);
                    else
                        host::physics().inject_exit(x, y);
                    return Check::pass();
                };
            }};
}

const StepRegistrar enter_step{contact_step(true)};
const StepRegistrar exit_step{contact_step(false)};

}  // namespace

}  // namespace moxie::app
