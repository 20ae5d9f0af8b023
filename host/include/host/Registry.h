#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Assets.h"
#include "host/Ref.h"
#include "host/math.h"

namespace host {

class Object;
class Component;
struct ClassInfo;
struct TypeDesc;

// An argument of a call by name: from scene-data bindings, events, delayed calls and the runner.
struct Value {
    enum class Type : std::uint8_t { None, Int, Float, Bool, String, Object, Component };
    Type type = Type::None;
    int i = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;
    Ref<Object> obj;
    Ref<Component> comp;

    static Value of(int v) {
        Value x;
        x.type = Type::Int;
        x.i = v;
        return x;
    }
    static Value of(float v) {
        Value x;
        x.type = Type::Float;
        x.f = v;
        return x;
    }
    static Value of(bool v) {
        Value x;
        x.type = Type::Bool;
        x.b = v;
        return x;
    }
    static Value of(std::string v) {
        Value x;
        x.type = Type::String;
        x.s = std::move(v);
        return x;
    }
    static Value of(Object* o);
    static Value of(Component* c);
    std::string describe() const;
};

// ---- field types -------------------------------------------------------------------------------

enum class Kind : std::uint8_t {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Template,
    Clip,
    Picture,
    Material,
    Curve,
    Event,
    List,
    Record,
    Map,
    Binding
};

// Maps objects and components of a copied hierarchy to their copies; anything outside maps to itself.
class Remap {
public:
    virtual ~Remap() = default;
    virtual Object* map(Object* o) const = 0;
    virtual Component* map(Component* c) const = 0;
};

struct Binding;

struct FieldInfo {
    std::string key;
    const TypeDesc* type = nullptr;
    void* (*addr)(void* owner) = nullptr;
    bool has_range = false;
    double lo = 0, hi = 0;
    // Run-time state: the game sets it and the runner reads and sets it like any field, but scene data may
    // not ("instead" names the scene-data field that gives it, for the message).
    bool run_time = false;
    std::string instead;
    // Whether a copy (instantiate, a template placed in a scene) takes the original's value; otherwise the
    // copy starts from the member's own default. Scene-data fields are always copied.
    bool copied = true;
};

// A class-level slot or value (`MMStatsHolder::Instance`, `LoadScene::SceneName`), which the runner names
// `CLASS::NAME`. `addr` gives where it lives now, or null while there is nothing there (a shared record not
// made yet).
struct StaticInfo {
    std::string key;
    const TypeDesc* type = nullptr;
    void* (*addr)() = nullptr;
};

struct TypeDesc {
    Kind kind = Kind::Int;
    std::string name;  // for messages: "int", "list of Text", …
    void (*copy)(void* dst, const void* src, const Remap& remap) = nullptr;
    // Enum
    std::vector<std::string> enum_names;
    int (*enum_get)(const void*) = nullptr;
    void (*enum_set)(void*, int) = nullptr;
    // ComponentRef
    const ClassInfo& (*target_class)() = nullptr;
    void (*set_component)(void* field, Component* c) = nullptr;
    Component* (*get_component)(const void* field) = nullptr;
    // Event
    std::vector<Binding>* (*bindings)(void* field) = nullptr;
    // List
    const TypeDesc* (*elem)() = nullptr;
    std::size_t (*list_size)(const void*) = nullptr;
    void (*list_resize)(void*, std::size_t) = nullptr;
    void* (*list_at)(void*, std::size_t) = nullptr;
    // Record
    std::vector<FieldInfo> fields;
    // Map (string keys; elem() is the value type)
    void* (*map_insert)(void*, const std::string&) = nullptr;
    // Visits every entry in key order.
    void (*map_each)(const void* map, void* ctx,
                     void (*visit)(void* ctx, const std::string& key, const void* value)) = nullptr;
};

template <typename T, typename = void>
struct TypeOf;  // specialised below for every supported field type

template <typename T>
const TypeDesc& type_of() {
    return TypeOf<T>::get();
}

namespace detail {
template <typename T>
void copy_plain(void* d, const void* s, const Remap&) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <typename T>
const TypeDesc& plain_desc(Kind k, const char* name) {
    static const TypeDesc desc = [&] {
        TypeDesc t;
        t.kind = k;
        t.name = name;
        t.copy = &copy_plain<T>;
        return t;
    }();
    return desc;
}
void copy_object_ref(void* d, const void* s, const Remap& r);
void copy_template_ref(void* d, const void* s, const Remap& r);
void copy_bindings(std::vector<Binding>& d, const std::vector<Binding>& s, const Remap& r);
}  // namespace detail

#define HOST_PLAIN_TYPE(T, K, N)                                             \
    template <>                                                              \
    struct TypeOf<T> {                                                       \
        static const TypeDesc& get() { return detail::plain_desc<T>(K, N); } \
    };
HOST_PLAIN_TYPE(int, Kind::Int, "int")
HOST_PLAIN_TYPE(float, Kind::Float, "float")
HOST_PLAIN_TYPE(bool, Kind::Bool, "bool")
HOST_PLAIN_TYPE(std::string, Kind::String, "string")
HOST_PLAIN_TYPE(Vec2, Kind::Vec2, "vector2")
HOST_PLAIN_TYPE(Vec3, Kind::Vec3, "vector3")
HOST_PLAIN_TYPE(Quat, Kind::Quat, "rotation")
HOST_PLAIN_TYPE(Color, Kind::Color, "colour")
HOST_PLAIN_TYPE(Curve, Kind::Curve, "curve")
HOST_PLAIN_TYPE(const Clip*, Kind::Clip, "clip")
HOST_PLAIN_TYPE(const Picture*, Kind::Picture, "picture")
HOST_PLAIN_TYPE(const Material*, Kind::Material, "material")
#undef HOST_PLAIN_TYPE

template <>
struct TypeOf<Ref<Object>> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::ObjectRef;
            t.name = "object";
            t.copy = &detail::copy_object_ref;
            return t;
        }();
        return desc;
    }
};

template <>
struct TypeOf<TemplateRef> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::Template;
            t.name = "template";
            t.copy = &detail::copy_template_ref;
            return t;
        }();
        return desc;
    }
};

template <typename T>
struct TypeOf<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::ComponentRef;
            t.name = "component";
            t.target_class = [](void) -> const ClassInfo& { return T::static_class(); };
            t.set_component = [](void* f, Component* c) {
                *static_cast<Ref<T>*>(f) = Ref<T>(static_cast<T*>(c));
            };
            t.get_component = [](const void* f) -> Component* {
                return static_cast<const Ref<T>*>(f)->get();
            };
            t.copy = [](void* d, const void* s, const Remap& r) {
                Component* c = static_cast<const Ref<T>*>(s)->get();
                *static_cast<Ref<T>*>(d) = Ref<T>(c ? static_cast<T*>(r.map(c)) : nullptr);
            };
            return t;
        }();
        return desc;
    }
};

template <typename E>
struct TypeOf<std::vector<E>> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::List;
            t.name = "list of " + type_of<E>().name;
            t.elem = [] { return &type_of<E>(); };
            t.list_size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
            t.list_resize = [](void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
            t.list_at = [](void* v, std::size_t i) -> void* {
                return &(*static_cast<std::vector<E>*>(v))[i];
            };
            t.copy = [](void* d, const void* s, const Remap& r) {
                auto& dv = *static_cast<std::vector<E>*>(d);
                const auto& sv = *static_cast<const std::vector<E>*>(s);
                dv.resize(sv.size());
                const TypeDesc& et = type_of<E>();
                for (std::size_t i = 0; i < sv.size(); ++i) et.copy(&dv[i], &sv[i], r);
            };
            return t;
        }();
        return desc;
    }
};

template <typename V>
struct TypeOf<std::map<std::string, V>> {
    static const TypeDesc& get() {
        static const TypeDesc desc = [] {
            TypeDesc t;
            t.kind = Kind::Map;
            t.name = "map of " + type_of<V>().name;
            t.elem = [] { return &type_of<V>(); };
            t.map_insert = [](void* m, const std::string& k) -> void* {
                return &(*static_cast<std::map<std::string, V>*>(m))[k];
            };
            t.map_each = [](const void* m, void* ctx, void (*visit)(void*, const std::string&, const void*)) {
                for (const auto& [k, v] : *static_cast<const std::map<std::string, V>*>(m)) visit(ctx, k, &v);
            };
            t.copy = [](void* d, const void* s, const Remap& r) {
                auto& dm = *static_cast<std::map<std::string, V>*>(d);
                const auto& sm = *static_cast<const std::map<std::string, V>*>(s);
                dm.clear();
                const TypeDesc& et = type_of<V>();
                for (const auto& [k, v] : sm) et.copy(&dm[k], &v, r);
            };
            return t;
        }();
        return desc;
    }
};

// Enums: declare `HOST_ENUM(Name, "First", "Second", …)` next to the enum (same namespace); scene data
// takes either the index or the name.
#define HOST_ENUM(E, ...)                                                                          \
    inline const ::host::TypeDesc& host_enum_type(E*) {                                            \
        static const ::host::TypeDesc desc = ::host::detail::make_enum_desc<E>(#E, {__VA_ARGS__}); \
        return desc;                                                                               \
    }

namespace detail {
template <typename E>
TypeDesc make_enum_desc(const char* name, std::initializer_list<const char*> names) {
    TypeDesc t;
    t.kind = Kind::Enum;
    t.name = name;
    for (const char* n : names) t.enum_names.emplace_back(n);
    t.enum_get = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
    t.enum_set = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
    t.copy = &copy_plain<E>;
    return t;
}
}  // namespace detail

template <typename E>
struct TypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeDesc& get() { return host_enum_type(static_cast<E*>(nullptr)); }
};

// Records (plain structs in scene data): `HOST_RECORD(LevelRecord) { r.field<&LevelRecord::kills>("kills");
// }` in a source file, with `HOST_RECORD_DECL` inside the struct.
template <typename R>
class RecordBuilder {
public:
    explicit RecordBuilder(TypeDesc& t) : t_(t) {}
    template <auto M>
    RecordBuilder& field(const char* key) {
        using F = std::remove_reference_t<decltype(std::declval<R&>().*M)>;
        FieldInfo f;
        f.key = key;
        f.type = &type_of<F>();
        f.addr = [](void* o) -> void* { return &(static_cast<R*>(o)->*M); };
        t_.fields.push_back(std::move(f));
        return *this;
    }
    // A member the game fills, refused in scene data. Records are values: a copy takes every member.
    template <auto M>
    RecordBuilder& state(const char* key) {
        field<M>(key);
        t_.fields.back().run_time = true;
        return *this;
    }
    RecordBuilder& range(double lo, double hi) {
        t_.fields.back().has_range = true;
        t_.fields.back().lo = lo;
        t_.fields.back().hi = hi;
        return *this;
    }

private:
    TypeDesc& t_;
};

#define HOST_RECORD_DECL static const ::host::TypeDesc& host_type();
#define HOST_RECORD(R)                                                         \
    static void host_describe_record_##R(::host::RecordBuilder<R>& r);         \
    const ::host::TypeDesc& R::host_type() {                                   \
        static const ::host::TypeDesc desc = [] {                              \
            ::host::TypeDesc t;                                                \
            t.kind = ::host::Kind::Record;                                     \
            t.name = #R;                                                       \
            t.copy = [](void* d, const void* s, const ::host::Remap& rm) {     \
                *static_cast<R*>(d) = *static_cast<const R*>(s);               \
                for (const auto& f : host_type().fields)                       \
                    f.type->copy(f.addr(d), f.addr(const_cast<void*>(s)), rm); \
            };                                                                 \
            ::host::RecordBuilder<R> b(t);                                     \
            host_describe_record_##R(b);                                       \
            return t;                                                          \
        }();                                                                   \
        return desc;                                                           \
    }                                                                          \
    static void host_describe_record_##R([[maybe_unused]] ::host::RecordBuilder<R>& r)

template <typename T>
struct TypeOf<T, std::void_t<decltype(T::host_type())>> {
    static const TypeDesc& get() { return T::host_type(); }
};

// ---- operations by name ------------------------------------------------------------------------

struct ParamInfo {
    enum class Kind : std::uint8_t { Int, Float, Bool, String, Object, Component, Enum };
    Kind kind = Kind::Int;
    const ClassInfo& (*component_class)() = nullptr;
    const TypeDesc* enum_type = nullptr;
    std::string describe() const;
};

struct OpInfo {
    std::string name;
    std::vector<ParamInfo> params;
    // self is a Component* for component classes and an Object* for the host's object operations.
    bool (*call)(void* self, const Value* args, std::size_t n) = nullptr;
    bool accepts(std::span<const Value> args) const;
    std::string signature() const;
};

// Converts call arguments to the member's parameter types.
namespace detail {
Component* find_component(Object* o, const ClassInfo& cls);
Object* object_of(Component* c);

template <typename A, typename = void>
struct Arg;
template <>
struct Arg<int> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Int;
    static int get(const Value& v) { return v.type == Value::Type::Float ? static_cast<int>(v.f) : v.i; }
};
template <>
struct Arg<float> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Float;
    static float get(const Value& v) { return v.type == Value::Type::Int ? static_cast<float>(v.i) : v.f; }
};
template <>
struct Arg<bool> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Bool;
    static bool get(const Value& v) { return v.b; }
};
template <>
struct Arg<std::string> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::String;
    static const std::string& get(const Value& v) { return v.s; }
};
template <>
struct Arg<std::string_view> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::String;
    static std::string_view get(const Value& v) { return v.s; }
};
Object* value_object(const Value& v);
template <>
struct Arg<Object*> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Object;
    static Object* get(const Value& v) { return value_object(v); }
};
template <>
struct Arg<Ref<Object>> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Object;
    static Ref<Object> get(const Value& v) { return Ref<Object>(value_object(v)); }
};
Component* value_component(const Value& v, const ClassInfo& cls);
template <typename T>
struct Arg<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Component;
    static T* get(const Value& v) { return static_cast<T*>(value_component(v, T::static_class())); }
};
template <typename T>
struct Arg<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Component;
    static Ref<T> get(const Value& v) {
        return Ref<T>(static_cast<T*>(value_component(v, T::static_class())));
    }
};
template <typename E>
struct Arg<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ParamInfo::Kind kind = ParamInfo::Kind::Enum;
    static E get(const Value& v) { return static_cast<E>(v.i); }
};

template <typename A>
ParamInfo param_info() {
    using D = std::remove_cvref_t<A>;
    ParamInfo p;
    p.kind = Arg<D>::kind;
    if constexpr (Arg<D>::kind == ParamInfo::Kind::Component) {
        using T = std::remove_pointer_t<D>;
        if constexpr (std::is_pointer_v<D>)
            p.component_class = [](void) -> const ClassInfo& { return T::static_class(); };
        else
            p.component_class = [](void) -> const ClassInfo& { return D::target_type::static_class(); };
    }
    if constexpr (Arg<D>::kind == ParamInfo::Kind::Enum) p.enum_type = &type_of<D>();
    return p;
}

template <typename F>
struct MemFn;
template <typename C, typename R, typename... A>
struct MemFn<R (C::*)(A...)> {
    using Class = C;
    static constexpr std::size_t arity = sizeof...(A);
    template <auto M, std::size_t... I>
    static void call(C* self, const Value* args, std::index_sequence<I...>) {
        (self->*M)(Arg<std::remove_cvref_t<A>>::get(args[I])...);
    }
    static std::vector<ParamInfo> params() { return {param_info<A>()...}; }
};
template <typename C, typename R, typename... A>
struct MemFn<R (C::*)(A...) const> : MemFn<R (C::*)(A...)> {};

template <auto M, typename Self>
OpInfo make_op(std::string name) {
    using T = MemFn<decltype(M)>;
    static_assert(T::arity <= 4, "operations take at most four parameters");
    OpInfo op;
    op.name = std::move(name);
    op.params = T::params();
    op.call = [](void* self, const Value* args, std::size_t n) -> bool {
        if (n != T::arity) return false;
        auto* s = static_cast<typename T::Class*>(static_cast<Self*>(self));
        T::template call<M>(s, args, std::make_index_sequence<T::arity>{});
        return true;
    };
    return op;
}
}  // namespace detail

// ---- classes -----------------------------------------------------------------------------------

enum HookBits : std::uint32_t {
    hook_frame = 1u << 0,
    hook_late_frame = 1u << 1,
    hook_physics = 1u << 2,
    hook_first_frame = 1u << 3,
};

// A fault that spans fields, found once scene data has filled a component: a JSON pointer and a field
// path below the component, and the message.
struct FieldFault {
    std::string ptr;
    std::string what;
    std::string msg;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::uint32_t id = 0;
    std::uint32_t hooks = 0;
    Component* (*factory)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<OpInfo> ops;
    void (*check)(const Component&, std::vector<FieldFault>&) = nullptr;

    bool is_a(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    // Searches this class and then its bases.
    const FieldInfo* find_field(std::string_view key) const;
    // A class-level slot or value: this class's own first, then its bases'.
    const StaticInfo* find_static(std::string_view key) const;
    void all_static_names(std::vector<std::string>& out) const;
    // Every operation of that name, this class's first.
    void find_ops(std::string_view name, std::vector<const OpInfo*>& out) const;
    const OpInfo* find_op(std::string_view name, std::span<const Value> args) const;
    void all_field_names(std::vector<std::string>& out) const;
    void all_op_names(std::vector<std::string>& out) const;
};

// The registry of every component class, filled by the registrars beside each class.
class Registry {
public:
    static Registry& get();
    void add(const ClassInfo& c);
    const ClassInfo* find(std::string_view name) const;
    const std::vector<const ClassInfo*>& classes() const { return classes_; }
    // Classes that are not components but have class-level slots or values (`Preferences::Instance`):
    // they carry only `name` and `statics`, and find() does not return them.
    void add_plain(const ClassInfo& c);
    // A component class or else a plain class, by name: the classes `CLASS::NAME` may name.
    const ClassInfo* find_with_statics(std::string_view name) const;
    // Every class that has a class-level slot or value, for suggestions.
    std::vector<std::string> names_with_statics() const;
    std::uint32_t next_id() { return id_counter_++; }
    std::uint32_t class_count() const { return id_counter_; }
    // The host's own object operations (`"component": "Object"`).
    const ClassInfo& object_class() const;

private:
    std::vector<const ClassInfo*> classes_;
    std::vector<const ClassInfo*> plain_;
    std::uint32_t id_counter_ = 0;
};

namespace detail {
template <typename S>
struct StaticOf;
template <typename U>
struct StaticOf<ClassSlot<U>> {
    using type = Ref<U>;
    // The slot keeps its handle behind a read-only accessor; the slot itself is a mutable static.
    static void* addr(ClassSlot<U>& s) { return const_cast<Ref<U>*>(&s.ref()); }
};
template <typename V>
struct StaticOf<ClassValue<V>> {
    using type = V;
    static void* addr(ClassValue<V>& v) { return &v.mut(); }
};
template <typename S>
inline constexpr bool is_slot = false;
template <typename U>
inline constexpr bool is_slot<ClassSlot<U>> = true;
}  // namespace detail

// Registers class-level slots and values. For a component class, the same calls sit in its HOST_REGISTER
// (`r.slot<&MMStatsHolder::Instance>("Instance")`); a class that is not a component uses HOST_STATICS.
class StaticsBuilder {
public:
    explicit StaticsBuilder(std::vector<StaticInfo>& out) : out_(out) {}
    // `static ClassSlot<T> Instance;`: the runner reads through it into the held component's fields.
    template <auto* S>
    StaticsBuilder& slot(const char* key) {
        using Slot = std::remove_cv_t<std::remove_pointer_t<decltype(S)>>;
        static_assert(detail::is_slot<Slot>,
                      "slot<> takes a static ClassSlot<T>; a ClassValue goes through value<>");
        return add<S>(key);
    }
    // `static ClassValue<V> Name;`.
    template <auto* S>
    StaticsBuilder& value(const char* key) {
        using Slot = std::remove_cv_t<std::remove_pointer_t<decltype(S)>>;
        static_assert(!detail::is_slot<Slot>,
                      "value<> takes a static ClassValue<V>; a ClassSlot goes through slot<>");
        return add<S>(key);
    }
    // A class-level value made on first use: F returns a pointer to it, or null while it is not made (the
    // runner then finds nothing there rather than making it).
    template <auto F>
    StaticsBuilder& value_at(const char* key) {
        using V = std::remove_pointer_t<decltype(F())>;
        StaticInfo s;
        s.key = key;
        s.type = &type_of<V>();
        s.addr = []() -> void* { return F(); };
        out_.push_back(std::move(s));
        return *this;
    }

private:
    template <auto* S>
    StaticsBuilder& add(const char* key) {
        using Slot = std::remove_cv_t<std::remove_pointer_t<decltype(S)>>;
        using Of = detail::StaticOf<Slot>;
        StaticInfo s;
        s.key = key;
        s.type = &type_of<typename Of::type>();
        s.addr = []() -> void* { return Of::addr(*S); };
        out_.push_back(std::move(s));
        return *this;
    }

    std::vector<StaticInfo>& out_;
};

// The two forms of a field:
//   r.field<&MMHandler::coinsCounter>("coinsCounter");             scene data (copies take it)
//   r.state<&LevelSelectionHandler::btnLevels>("btnLevels");       run-time state (scene data may not set
//                                                                  it; copies start from the default)
template <typename T>
class ClassBuilder : public StaticsBuilder {
public:
    explicit ClassBuilder(ClassInfo& c) : StaticsBuilder(c.statics), c_(c) {}
    template <auto M>
    ClassBuilder& field(const char* key) {
        using F = std::remove_reference_t<decltype(std::declval<T&>().*M)>;
        FieldInfo f;
        f.key = key;
        f.type = &type_of<F>();
        f.addr = [](void* o) -> void* { return &(static_cast<T*>(static_cast<Component*>(o))->*M); };
        c_.fields.push_back(std::move(f));
        return *this;
    }
    // Run-time state: filled by the game while it plays, readable and settable by the runner, refused in
    // scene data. A copy does not take it unless `.copied()` follows.
    template <auto M>
    ClassBuilder& state(const char* key) {
        field<M>(key);
        c_.fields.back().run_time = true;
        c_.fields.back().copied = false;
        return *this;
    }
    // The copy of a live object takes this run-time state too (an animator's current state).
    ClassBuilder& copied() {
        c_.fields.back().copied = true;
        return *this;
    }
    // Names the scene-data field that gives this run-time state, for the loader's message.
    ClassBuilder& instead(const char* scene_field) {
        c_.fields.back().instead = scene_field;
        return *this;
    }
    // Values outside [lo, hi] are clamped with a warning when scene data is read.
    ClassBuilder& range(double lo, double hi) {
        c_.fields.back().has_range = true;
        c_.fields.back().lo = lo;
        c_.fields.back().hi = hi;
        return *this;
    }
    template <auto M>
    ClassBuilder& op(const char* name) {
        c_.ops.push_back(detail::make_op<M, Component>(name));
        return *this;
    }
    // `r.check<&check_animator>()`: the loader runs it after scene data has filled the component.
    template <auto F>
    ClassBuilder& check() {
        c_.check = [](const Component& c, std::vector<FieldFault>& out) { F(static_cast<const T&>(c), out); };
        return *this;
    }

private:
    ClassInfo& c_;
};

namespace detail {
template <typename T, typename F>
ClassInfo make_class(const char* name, F describe) {
    ClassInfo c;
    c.name = name;
    c.base = &T::base_type::static_class();
    c.id = Registry::get().next_id();
    c.hooks = c.base->hooks;
    if constexpr (!std::is_same_v<decltype(&T::on_frame), void (Component::*)()>) c.hooks |= hook_frame;
    if constexpr (!std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>)
        c.hooks |= hook_late_frame;
    if constexpr (!std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>)
        c.hooks |= hook_physics;
    if constexpr (!std::is_same_v<decltype(&T::on_first_frame), void (Component::*)()>)
        c.hooks |= hook_first_frame;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        c.factory = []() -> Component* { return new T(); };
    ClassBuilder<T> b(c);
    describe(b);
    return c;
}
struct ClassRegistrar {
    explicit ClassRegistrar(const ClassInfo& (*get)()) { Registry::get().add(get()); }
};
}  // namespace detail

// Inside a component class: `HOST_COMPONENT(MMHandler, host::Behaviour)`. The class's registration may
// name its private members (run-time state kept as `msh_`, registered as "msh").
#define HOST_COMPONENT(T, BaseT)                               \
public:                                                        \
    using base_type = BaseT;                                   \
    static const ::host::ClassInfo& static_class();            \
    const ::host::ClassInfo& class_info() const override {     \
        return static_class();                                 \
    }                                                          \
    friend void host_describe_##T(::host::ClassBuilder<T>& r); \
                                                               \
private:

// In the class's source file, inside its namespace:
//   HOST_REGISTER(MMHandler) { r.field<&MMHandler::coinsCounter>("coinsCounter");
//   r.op<&MMHandler::OnBtnPlayClick>("OnBtnPlayClick"); }
#define HOST_REGISTER_AS(T, NAME)                                                                      \
    void host_describe_##T(::host::ClassBuilder<T>& r);                                                \
    const ::host::ClassInfo& T::static_class() {                                                       \
        static const ::host::ClassInfo info = ::host::detail::make_class<T>(NAME, &host_describe_##T); \
        return info;                                                                                   \
    }                                                                                                  \
    [[maybe_unused]] static const ::host::detail::ClassRegistrar host_registrar_##T{&T::static_class}; \
    void host_describe_##T([[maybe_unused]] ::host::ClassBuilder<T>& r)
#define HOST_REGISTER(T) HOST_REGISTER_AS(T, #T)

namespace detail {
struct PlainRegistrar {
    PlainRegistrar(const char* name, void (*describe)(StaticsBuilder&));
};
}  // namespace detail

// The class-level slots and values of a class that is not a component, in its source file:
//   HOST_STATICS(Preferences) { r.value_at<&Preferences::IfCreated>("Instance"); }
#define HOST_STATICS(T)                                                                                 \
    static void host_statics_##T(::host::StaticsBuilder& r);                                            \
    [[maybe_unused]] static const ::host::detail::PlainRegistrar host_plain_##T{#T, &host_statics_##T}; \
    static void host_statics_##T([[maybe_unused]] ::host::StaticsBuilder& r)

}  // namespace host
