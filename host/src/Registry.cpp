/*
 * Finds classes, fields, statics and operations by name, and runs an operation on a live object
 * from loosely typed values. ClassInfo records are chained through base, and lookups walk from a
 * class towards its root, so the most derived match wins. Registry keeps component classes apart
 * from plain ones, which serve statics lookups only. A call ends in find_op, which matches both
 * name and arguments, and then in the stored call function; when nothing matches, the reason is
 * logged and the caller gets false.
 */
#include "host/Registry.h"

#include <unordered_map>

#include <algorithm>
#include <deque>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Object.h"
#include "host/log.h"

namespace host {

Value Value::of(Object* o) {
    Value x;
    x.type = Type::Object;
    x.obj = Ref<Object>(o);
    return x;
}

Value Value::of(Component* c) {
    Value x;
    x.type = Type::Component;
    x.comp = Ref<Component>(c);
    return x;
}

std::string Value::describe() const {
    switch (type) {
        case Type::None:
            return "nothing";
        case Type::Int:
            return "int " + str(i);
        case Type::Float:
            return "float " + str(f);
        case Type::Bool:
            return str(b);
        case Type::String:
            return "\"" + s + "\"";
        case Type::Object:
            return obj ? "object " + obj->path() : "object (gone)";
        case Type::Component:
            return comp ? comp->class_info().name + " on " + comp->object().path() : "component (gone)";
    }
    return "?";
}

namespace detail {
// Both pointers must really address a Ref<Object>, since the casts are unchecked. The referenced
// object goes through the Remap, while an empty reference skips it and stays empty.
void copy_object_ref(void* d, const void* s, const Remap& r) {
    Object* o = static_cast<const Ref<Object>*>(s)->get();
    *static_cast<Ref<Object>*>(d) = Ref<Object>(o ? r.map(o) : nullptr);
}
void copy_template_ref(void* d, const void* s, const Remap& r) {
    const auto& src = *static_cast<const TemplateRef*>(s);
    auto& dst = *static_cast<TemplateRef*>(d);
    dst.name = src.name;
    Object* o = src.root.get();
    dst.root = Ref<Object>(o ? r.map(o) : nullptr);
}
// Copies everything first, then replaces the target and the object and component arguments in the
// copy with what the Remap returns. Arguments of other types keep their copied values.
void copy_bindings(std::vector<Binding>& d, const std::vector<Binding>& s, const Remap& r) {
    d = s;
    for (auto& b : d) {
        Object* o = b.target.get();
        b.target = Ref<Object>(o ? r.map(o) : nullptr);
        for (auto& a : b.args) {
            if (a.type == Value::Type::Object && a.obj) a.obj = Ref<Object>(r.map(a.obj.get()));
            if (a.type == Value::Type::Component && a.comp) a.comp = Ref<Component>(r.map(a.comp.get()));
        }
    }
}

Component* find_component(Object* o, const ClassInfo& cls) {
    return o ? o->get_component(cls) : nullptr;
}
Object* object_of(Component* c) {
    return c ? &c->object() : nullptr;
}

Object* value_object(const Value& v) {
    if (v.type == Value::Type::Object) return v.obj.get();
    if (v.type == Value::Type::Component) return object_of(v.comp.get());
    return nullptr;
}

// A component that is not a cls still stands for its object, so the search moves on to that
// object's other components. Null means that neither route found one.
Component* value_component(const Value& v, const ClassInfo& cls) {
    if (v.type == Value::Type::Component) {
        Component* c = v.comp.get();
        if (c && c->class_info().is_a(cls)) return c;
        return c ? c->object().get_component(cls) : nullptr;
    }
    if (v.type == Value::Type::Object) return find_component(v.obj.get(), cls);
    return nullptr;
}
}  // namespace detail

std::string ParamInfo::describe() const {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Bool:
            return "bool";
        case Kind::String:
            return "string";
        case Kind::Object:
            return "object";
        case Kind::Component:
            return component_class ? component_class().name : "component";
        case Kind::Enum:
            return enum_type ? enum_type->name : "enum";
    }
    return "?";
}

namespace {
// Decides which conversions a call may make: Int passes for Float, enums travel as Int, and a
// component passes for an object. Float does not pass for Int.
bool arg_fits(const ParamInfo& p, const Value& v) {
    using K = ParamInfo::Kind;
    using T = Value::Type;
    switch (p.kind) {
        case K::Int:
            return v.type == T::Int;
        case K::Enum:
            return v.type == T::Int;
        case K::Float:
            return v.type == T::Float || v.type == T::Int;
        case K::Bool:
            return v.type == T::Bool;
        case K::String:
            return v.type == T::String;
        case K::Object:
            return v.type == T::Object || v.type == T::Component;
        case K::Component:
            // With a component class set, the value must lead to a component of it, but an empty
            // reference is accepted too, so callers can pass null on purpose.
            return (v.type == T::Component || v.type == T::Object) &&
                   (!p.component_class || detail::value_component(v, p.component_class()) != nullptr ||
                    (v.type == T::Object && !v.obj) || (v.type == T::Component && !v.comp));
    }
    return false;
}
}  // namespace

bool OpInfo::accepts(std::span<const Value> args) const {
    // The count must match exactly; there are no default arguments.
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!arg_fits(params[i], args[i])) return false;
    return true;
}

std::string OpInfo::signature() const {
    std::string s = name + "(";
    // An operation SetShown with one Bool parameter reads "SetShown(bool)".
    for (std::size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + params[i].describe();
    return s + ")";
}

// A field in a derived class hides one with the same key in a base. The result points into that
// class's own vector, so it is valid only while the vector is not resized.
const FieldInfo* ClassInfo::find_field(std::string_view key) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.key == key) return &f;
    return nullptr;
}

const StaticInfo* ClassInfo::find_static(std::string_view key) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& s : c->statics)
            if (s.key == key) return &s;
    return nullptr;
}

// Own names come first, then those of each base; a key declared at two levels appears twice.
void ClassInfo::all_static_names(std::vector<std::string>& out) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& s : c->statics) out.push_back(s.key);
}

void ClassInfo::find_ops(std::string_view n, std::vector<const OpInfo*>& out) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& o : c->ops)
            if (o.name == n) out.push_back(&o);
}

// Within one class the first declared overload that accepts the arguments wins, not the closest
// one: with a Float version declared before an Int version, an Int argument picks the Float one.
const OpInfo* ClassInfo::find_op(std::string_view n, std::span<const Value> args) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& o : c->ops)
            if (o.name == n && o.accepts(args)) return &o;
    return nullptr;
}

void ClassInfo::all_field_names(std::vector<std::string>& out) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields) out.push_back(f.key);
}

void ClassInfo::all_op_names(std::vector<std::string>& out) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& o : c->ops) out.push_back(o.name);
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

namespace {
// The component classes by name: every component a scene makes is looked up here. There is one registry
// (get()), so its index lives beside it.
std::unordered_map<std::string_view, const ClassInfo*>& class_index() {
    static std::unordered_map<std::string_view, const ClassInfo*> index;
    return index;
}
}  // namespace

void Registry::add(const ClassInfo& c) {
    // The first class registered under a name stays. The name "Object" is always taken, because
    // find() answers it itself.
    if (find(c.name)) return;
    classes_.push_back(&c);
    // The index holds a view of c.name and the address of c, so c must outlive the registry and
    // keep its name unchanged.
    class_index().emplace(c.name, &c);
}

const ClassInfo* Registry::find(std::string_view name) const {
    const auto& index = class_index();
    if (auto it = index.find(name); it != index.end()) return it->second;
    if (name == "Object") return &object_class();
    return nullptr;
}

void Registry::add_plain(const ClassInfo& c) {
    if (find_with_statics(c.name)) return;
    plain_.push_back(&c);
}

// Component classes are searched first, so one of them hides a plain class of the same name.
const ClassInfo* Registry::find_with_statics(std::string_view name) const {
    for (const ClassInfo* c : classes_)
        if (c->name == name) return c;
    for (const ClassInfo* c : plain_)
        if (c->name == name) return c;
    return nullptr;
}

std::vector<std::string> Registry::names_with_statics() const {
    std::vector<std::string> names;
    for (const auto* list : {&classes_, &plain_})
        for (const ClassInfo* c : *list) {
            std::vector<std::string> keys;
            // Inherited statics count as well, so a class that declares none itself is still
            // listed if a base has some.
            c->all_static_names(keys);
            if (!keys.empty()) names.push_back(c->name);
        }
    return names;
}

namespace detail {
PlainRegistrar::PlainRegistrar(const char* name, void (*describe)(StaticsBuilder&)) {
    // Plain classes are described once, at static initialisation, and live as long as the registry.
    static std::deque<ClassInfo> plain;
    // The registry keeps the address of this entry, and a deque does not move its elements when it
    // grows at the end.
    ClassInfo& c = plain.emplace_back();
    c.name = name;
    StaticsBuilder b(c.statics);
    describe(b);
    Registry::get().add_plain(c);
}
}  // namespace detail

const ClassInfo& Registry::object_class() const {
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "Object";
        c.id = Registry::get().next_id();
        OpInfo show;
        show.name = "SetShown";
        show.params = {ParamInfo{ParamInfo::Kind::Bool}};
        show.call = [](void* self, const Value* a, std::size_t n) {
            if (n != 1) return false;
            // Reading b directly relies on accepts() having matched the argument as Bool before
            // the call.
            static_cast<Object*>(self)->set_shown(a[0].b);
            return true;
        };
        c.ops.push_back(show);
        return c;
    }();
    return info;
}

// ---- calls by name ---------------------------------------------------------------------------------

namespace {
// The pointer in self must suit cls, as the stored call function gets it as a bare void*.
// Operations are looked up by name alone only after the full match fails, to tell an unknown name
// from unsuitable arguments.
bool call_on(void* self, const ClassInfo& cls, std::string_view op, std::span<const Value> args,
             const std::string& who) {
    if (const OpInfo* o = cls.find_op(op, args)) return o->call(self, args.data(), args.size());
    std::vector<const OpInfo*> same;
    cls.find_ops(op, same);
    if (same.empty()) {
        log_error("[host] " + who + ": " + cls.name + " has no operation \"" + std::string(op) + "\"");
    } else {
        std::string got;
        for (std::size_t i = 0; i < args.size(); ++i) got += (i ? ", " : "") + args[i].describe();
        // Only the first overload found is shown. Passing the string x to SetShown logs:
        // SetShown(bool) cannot take ("x").
        log_error("[host] " + who + ": " + same.front()->signature() + " cannot take (" + got + ")");
    }
    return false;
}
}  // namespace

// The operation receives a Component* as its void*, so its call function must cast back to
// Component* before going to a derived type.
bool call_op(Component& target, std::string_view op, std::span<const Value> args) {
    return call_on(&target, target.class_info(), op, args, target.object().path());
}

bool call_object_op(Object& target, std::string_view op, std::span<const Value> args) {
    return call_on(&target, Registry::get().object_class(), op, args, target.path());
}

// Picks the arguments in a fixed order: those stored in the binding, then the event's values, then
// the sender alone, then none. The first form that an operation accepts is used.
bool call_binding(const Binding& b, std::span<const Value> event_values, Component* sender) {
    Object* t = b.target.get();
    if (!t) {
        log_warning("[host] " + b.where + ": the target of " + b.op + " is gone");
        return false;
    }
    const ClassInfo& object_cls = Registry::get().object_class();
    void* self = t;
    const ClassInfo* cls = &object_cls;
    // Comparing addresses is enough because object_class() returns one static record. Any other
    // class means the operation belongs to a component on the target.
    if (b.cls != &object_cls) {
        Component* c = b.cls ? t->get_component(*b.cls) : nullptr;
        if (!c) {
            log_error("[host] " + b.where + ": " + t->path() + " has no " + (b.cls ? b.cls->name : "?"));
            return false;
        }
        self = c;
        // Using the component's own class instead of b.cls lets operations declared further down
        // the chain be found too.
        cls = &c->class_info();
    }
    // Stored arguments are final: the event's values are ignored, and a mismatch fails without
    // trying the other forms.
    if (b.has_args) return call_on(self, *cls, b.op, b.args, b.where);
    // An event carrying one Bool reaches SetShown(bool) here with that value.
    if (const OpInfo* o = cls->find_op(b.op, event_values))
        return o->call(self, event_values.data(), event_values.size());
    if (sender) {
        // The sender travels as a Component value, so it also fits an operation that takes an
        // object.
        Value sv = Value::of(sender);
        if (const OpInfo* o = cls->find_op(b.op, std::span<const Value>(&sv, 1)))
            return o->call(self, &sv, 1);
    }
    // This last try also does the error logging, so a mismatch is reported with an empty argument
    // list even if the event carried values.
    return call_on(self, *cls, b.op, {}, b.where);
}

}  // namespace host
