/*
 * Reads, writes, prints and compares the fields of live components by the paths and words of step
 * lines. A member path or a CLASS::NAME is first checked against the declared types, then walked
 * over the live data to a FieldRef: a type descriptor with an address, or with the component whose
 * switch it stands for. Assigning, formatting and comparing then branch on the descriptor's kind
 * and recurse for lists, records and maps. What does not fit is thrown as a StepError whose text
 * carries the path so far, while a comparison that merely does not hold comes back as a failed
 * Check. The address in a FieldRef is a raw pointer into live data, so it must be used before that
 * data is moved or freed.
 */
#include "app/values.h"

#include <regex.h>
#include <algorithm>
#include <cmath>

#include <memory>

#include "app/session.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"

namespace moxie::app {

using host::Kind;
using host::TypeDesc;

namespace {

// Candidates for a suggestion. `enabled` and, on animators, `param` are added by hand because the
// runner answers to them without a registered field.
std::vector<std::string> field_names(const host::ClassInfo& cls) {
    std::vector<std::string> names;
    cls.all_field_names(names);
    names.push_back("enabled");
    if (cls.is_a(host::Animator::static_class())) names.push_back("param");
    return names;
}

std::vector<std::string> record_names(const TypeDesc& t) {
    std::vector<std::string> names;
    for (const auto& f : t.fields) names.push_back(f.key);
    return names;
}

// ---- members the runner reaches beside the registered fields

bool is_vector(Kind k) {
    return k == Kind::Vec2 || k == Kind::Vec3 || k == Kind::Quat || k == Kind::Color;
}

// The last case speaks for colours, so callers must have made sure that the kind is a vector or a
// colour.
std::string vector_part_names(Kind k) {
    switch (k) {
        case Kind::Vec2:
            return ".x and .y";
        case Kind::Vec3:
            return ".x, .y and .z";
        case Kind::Quat:
            return ".x, .y, .z and .w";
        default:
            return ".r, .g, .b and .a";
    }
}

// Which float of a vector or colour `.key` names (0..3), or -1.
int vector_part(Kind k, const std::string& key) {
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    static const char* const rgba[] = {"r", "g", "b", "a"};
    // The count keeps `.z` of a Vec2 from matching, and colours have their own letters: `.x` of a
    // colour gives -1, as `.r` of a vector does.
    const int n = k == Kind::Vec2 ? 2 : k == Kind::Vec3 ? 3 : 4;
    for (int i = 0; i < n; ++i)
        if (key == (k == Kind::Color ? rgba : xyzw)[i]) return i;
    return -1;
}

// `i` must come from vector_part for the same kind. The last float also answers for an index out
// of range, so a -1 has to be refused before this point, as step_into does.
float* vector_float(Kind k, void* addr, int i) {
    switch (k) {
        case Kind::Vec2: {
            auto& v = *static_cast<host::Vec2*>(addr);
            return i == 0 ? &v.x : &v.y;
        }
        case Kind::Vec3: {
            auto& v = *static_cast<host::Vec3*>(addr);
            return i == 0 ? &v.x : i == 1 ? &v.y : &v.z;
        }
        case Kind::Quat: {
            auto& v = *static_cast<host::Quat*>(addr);
            return i == 0 ? &v.x : i == 1 ? &v.y : i == 2 ? &v.z : &v.w;
        }
        default: {
            auto& v = *static_cast<host::Color*>(addr);
            return i == 0 ? &v.r : i == 1 ? &v.g : i == 2 ? &v.b : &v.a;
        }
    }
}

// The value stored under `key` in a map field, or null; `keys` collects the keys there are.
void* map_find(const TypeDesc& t, void* map, const std::string& key, std::vector<std::string>* keys) {
    // The visitor is a plain function with a void pointer beside it, so the lambda can capture
    // nothing and its state travels in this struct.
    struct Ctx {
        const std::string& key;
        std::vector<std::string>* keys;
        const void* found;
    } ctx{key, keys, nullptr};
    t.map_each(map, &ctx, [](void* c, const std::string& k, const void* value) {
        auto& x = *static_cast<Ctx*>(c);
        if (k == x.key) x.found = value;
        if (x.keys) x.keys->push_back(k);
    });
    // The pointer leads into the map itself, not to a copy. walk hands it on as the address of a
    // write, which is why the const of the visitor is taken off.
    return const_cast<void*>(ctx.found);
}

// The name a template, clip, picture or material field holds; nullopt for none, or another kind.
std::optional<std::string> asset_name(const TypeDesc& t, const void* p) {
    // A template is known by the name in its reference, where an empty name means none; the other
    // three are pointers to an asset that carries its own name.
    switch (t.kind) {
        case Kind::Template: {
            const auto& r = *static_cast<const host::TemplateRef*>(p);
            if (!r.name.empty()) return r.name;
            break;
        }
        case Kind::Clip:
            if (const host::Clip* c = *static_cast<const host::Clip* const*>(p)) return c->name;
            break;
        case Kind::Picture:
            if (const host::Picture* c = *static_cast<const host::Picture* const*>(p)) return c->name;
            break;
        case Kind::Material:
            if (const host::Material* c = *static_cast<const host::Material* const*>(p)) return c->name;
            break;
        default:
            break;
    }
    return std::nullopt;
}

// ---- whole lists and records from JSON

// The top-level parts of `[a, b]` or `{k: v, "k2": v2}` (between `open` and `close`), split at commas
// outside strings and brackets. False when the text is not bracketed so.
bool split_group(const std::string& text, char open, char close, std::vector<std::string>& parts) {
    // `[1, [2, 3]]` gives `1` and ` [2, 3]`: parts keep their spaces, which json_word skips later.
    // `[]` gives no parts.
    parts.clear();
    if (text.size() < 2 || text.front() != open || text.back() != close) return false;
    std::string cur;
    int depth = 0;
    bool in_string = false;
    bool any = false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            cur += c;
            // The character after a backslash is copied unseen, so `\"` does not end the string.
            // The bound keeps the closing bracket of the whole group from being taken as the
            // escaped one.
            if (c == '\\' && i + 2 < text.size())
                cur += text[++i];
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            any = true;
            continue;
        }
        cur += c;
    }
    // A string left open or unequal brackets make the whole text unfit, though `parts` may already
    // hold something by then.
    if (in_string || depth != 0) return false;
    // Blank text counts as a part only after a comma. `[ ]` is therefore an empty list, while
    // `[1,]` yields a second, empty part, which json_word then refuses.
    const bool blank = cur.find_first_not_of(" \t") == std::string::npos;
    if (!blank || any) parts.push_back(cur);
    return true;
}

// One JSON value as a step word: `3`, `"text"` (its quotes gone), `[1, 2]`, `{"a": 1}`, `/Path`.
Token json_word(const std::string& part, const std::string& whole) {
    // The part must come out as just one word: `1 2` gives two and an empty part none, and both
    // are refused. `whole` is there only so that the message can show the text the user wrote.
    std::vector<Token> t;
    std::string err;
    if (!tokenize(part, t, err) || t.size() != 1)
        throw StepError(quote(whole) +
                        " is not a JSON value: " + (err.empty() ? quote(part) + " is not one value" : err));
    return t.front();
}

// Copies of a hierarchy's parts map to themselves: elements moved within one list.
struct SameObjects : host::Remap {
    host::Object* map(host::Object* o) const override { return o; }
    host::Component* map(host::Component* c) const override { return c; }
};

// Replaces the whole list. With 2 old elements and `[7, 8, 9]` the list grows to 5, the new values
// are written at 2 to 4, copied down to 0 to 2, and the list is cut to 3. Elements are looked up
// by index after the resize, because growing a list may move them.
void assign_list(Session& s, const FieldRef& f, const Token& v) {
    const TypeDesc& t = *f.type;
    std::vector<std::string> parts;
    if (!split_group(v.text, '[', ']', parts))
        throw StepError(quote(v.text) + " is not a JSON list [A, B, ...] (the field is a " + t.name + ")");
    const TypeDesc& e = *t.elem();
    // Staged past the end, so that a value that does not fit leaves the list as it was.
    const std::size_t old = t.list_size(f.addr), n = parts.size();
    t.list_resize(f.addr, old + n);
    try {
        for (std::size_t i = 0; i < n; ++i) {
            Token w = json_word(parts[i], v.text);
            // In JSON an object is written as its path in quotes.
            if (e.kind == Kind::ObjectRef || e.kind == Kind::ComponentRef) w.quoted = false;
            // The index is put in front of the message, so a fault deep in nested lists reads like
            // `[1]: [0]: ...`.
            try {
                assign_value(s, FieldRef{&e, t.list_at(f.addr, old + i)}, w);
            } catch (const StepError& err) {
                throw StepError("[" + std::to_string(i) + "]: " + err.what());
            }
        }
    } catch (...) {
        // Cuts off the staged tail on any exception, including one from json_word. The old
        // elements have not been touched up to here, so this restores the list.
        t.list_resize(f.addr, old);
        throw;
    }
    // Moving up in order never overwrites an element still to be moved.
    const SameObjects same;
    // The source index is never below the target index. When the list was empty before, the two
    // are the same element.
    for (std::size_t i = 0; i < n; ++i) e.copy(t.list_at(f.addr, i), t.list_at(f.addr, old + i), same);
    t.list_resize(f.addr, n);
}

// The members given are set; the others keep their values.
void assign_record(Session& s, const FieldRef& f, const Token& v) {
    // Works in two passes. The first splits the text, finds the fields and reads the words, so an
    // unknown key or a malformed part throws before anything is written. The second assigns in the
    // order written, and it is there that a value of the wrong type shows.
    const TypeDesc& t = *f.type;
    std::vector<std::string> parts;
    if (!split_group(v.text, '{', '}', parts))
        throw StepError(quote(v.text) + " is not a JSON record {\"field\": VALUE, ...} (the field is a " +
                        t.name + ")");
    std::vector<std::pair<const host::FieldInfo*, Token>> members;
    for (const auto& part : parts) {
        // Finds the first colon outside quotes. `"a:b": 1` is split after the quoted key, and
        // colons in a nested record stay with the value because the search stops at the first.
        std::size_t colon = std::string::npos;
        bool in_string = false;
        for (std::size_t i = 0; i < part.size() && colon == std::string::npos; ++i) {
            if (part[i] == '"' && (i == 0 || part[i - 1] != '\\')) in_string = !in_string;
            if (part[i] == ':' && !in_string) colon = i;
        }
        if (colon == std::string::npos)
            throw StepError(quote(v.text) + ": expected \"field\": VALUE, not " + quote(part));
        std::string key = json_word(part.substr(0, colon), v.text).text;
        const host::FieldInfo* field = nullptr;
        for (const auto& rf : t.fields)
            if (rf.key == key) field = &rf;
        // `*` cannot be named here even where the record has a field registered under that key.
        if (!field || key == "*")
            throw StepError(t.name + " has no field " + quote(key) + did_you_mean(key, record_names(t)));
        // A key given twice is kept twice and assigned in order, so the later value is written
        // last.
        members.emplace_back(field, json_word(part.substr(colon + 1), v.text));
    }
    for (auto& [field, w] : members) {
        // JSON writes object paths in quotes, but a quoted word would not be read as `null` or
        // lose its `@`. Clearing the flag makes the word read like a bare one in a step line.
        if (field->type->kind == Kind::ObjectRef || field->type->kind == Kind::ComponentRef) w.quoted = false;
        try {
            assign_value(s, FieldRef{field->type, field->addr(f.addr)}, w);
        } catch (const StepError& err) {
            throw StepError("." + field->key + ": " + err.what());
        }
    }
}

// Every component is switched on and off, whether or not its class registers anything.
bool is_enabled_member(const host::ClassInfo& cls, const MemberPath& m) {
    // A field that the class itself registers under this name goes first; the built-in switch
    // answers only when there is none.
    return m.field == "enabled" && !cls.find_field("enabled");
}

// `Animator.param.NAME`: the parameter in whichever of the animator's typed maps declares it.
constexpr const char* animator_params[] = {"bools", "ints", "floats", "triggers"};

bool is_param_member(const host::ClassInfo& cls, const MemberPath& m) {
    // As with `enabled`, a registered field called `param` takes the name from the runner.
    return m.field == "param" && cls.is_a(host::Animator::static_class()) && !cls.find_field("param");
}

// Tries the maps in the order of `animator_params` and takes the first that holds the name, so a
// name in both `bools` and `ints` means the bool. `names` gathers the keys of the maps passed on
// the way, for the suggestion. The path must already be known to have one named part, since
// `parts.front()` is read unchecked.
FieldRef locate_param(host::Component& c, const MemberPath& m) {
    const std::string& name = m.parts.front().key;
    std::vector<std::string> names;
    for (const char* map : animator_params) {
        const host::FieldInfo* f = c.class_info().find_field(map);
        // A map the class does not register, or registers as something else, is passed over
        // without an error.
        if (!f || f->type->kind != Kind::Map) continue;
        if (void* v = map_find(*f->type, f->addr(&c), name, &names)) return FieldRef{f->type->elem(), v};
    }
    throw StepError("the " + c.class_info().name + " on " + c.object().path() + " has no parameter " +
                    quote(name) + did_you_mean(name, names));
}

// Takes one step on declared types alone and reads no live data, so a path can be checked before
// there is a component to apply it to. It returns the type after the step or throws. walk calls it
// first at each part and relies on it for refusing steps the type does not allow.
const TypeDesc* step_into(const TypeDesc& t, const MemberPath::Part& p, const std::string& where) {
    // A part with an empty key is an `[index]`. Whether the index is in range can be told only
    // from live data, so that is left to walk.
    if (p.key.empty()) {
        if (t.kind != Kind::List)
            throw StepError(where + " is a " + t.name + ", not a list: it takes no [index]");
        return t.elem();
    }
    if (t.kind == Kind::Record) {
        for (const auto& f : t.fields)
            if (f.key == p.key) return f.type;
        throw StepError(where + " (" + t.name + ") has no field " + quote(p.key) +
                        did_you_mean(p.key, record_names(t)));
    }
    // Any key passes: which entries exist is known only from the live map.
    if (t.kind == Kind::Map) return t.elem();
    if (is_vector(t.kind)) {
        if (vector_part(t.kind, p.key) < 0)
            throw StepError(where + " is a " + t.name + ": its parts are " + vector_part_names(t.kind) +
                            ", not ." + p.key);
        // A part of a vector is a plain float, so a further step such as `.x.y` falls through to
        // the error at the end.
        return &host::type_of<float>();
    }
    if (t.kind == Kind::ComponentRef) {
        // Through a reference into the fields of the component it holds.
        const host::ClassInfo& cls = t.target_class();
        if (const host::FieldInfo* f = cls.find_field(p.key)) return f->type;
        throw StepError(where + " holds a " + cls.name + ", which has no field " + quote(p.key) +
                        did_you_mean(p.key, field_names(cls)));
    }
    throw StepError(where + " is a " + t.name + ": it has no ." + p.key);
}

// Gives `[2]` or `.name`, the part as it was written. Callers append it to `where`, so messages
// name the path up to the failing step.
std::string part_text(const MemberPath::Part& p) {
    std::string out = p.key.empty() ? "[" : ".";
    out += p.key.empty() ? std::to_string(p.index) + "]" : p.key;
    return out;
}

std::string floats(std::initializer_list<float> v) {
    std::string out = "[";
    bool first = true;
    for (float f : v) {
        if (!first) out += ", ";
        first = false;
        out += host::str(f);
    }
    return out + "]";
}

// `[1, 2, 3]` or `1,2,3` into numbers.
bool parse_floats(std::string_view s, std::vector<float>& out) {
    // Commas, spaces and tabs all separate, and a run of them counts as one, so `1 2` and `1,,2`
    // both give two numbers. Empty text and `[]` succeed with none; how many there must be is for
    // the caller to check.
    out.clear();
    if (!s.empty() && s.front() == '[') {
        // A lone `[` is refused here, since its last character is not `]`. The text therefore has
        // at least two characters when `size() - 2` is taken.
        if (s.back() != ']') return false;
        s = s.substr(1, s.size() - 2);
    }
    std::string cur;
    auto flush = [&]() {
        // Nothing gathered is not an error; it happens between two separators and at the end of
        // the text.
        if (cur.empty()) return true;
        auto v = parse_number(cur);
        cur.clear();
        if (!v) return false;
        out.push_back(static_cast<float>(*v));
        return true;
    };
    for (char c : s) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!flush()) return false;
        } else {
            cur += c;
        }
    }
    return flush();
}

// The tolerance is absolute up to magnitude 1 and relative above it: 0 equals 0.000005, and 1000
// equals 1000.005 because the margin there is about 0.01. Two equal infinities need the first
// test, as their difference is NaN.
bool float_equal(double a, double b) {
    if (a == b) return true;
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-5 * scale;
}

std::string binding_text(const host::Binding& b) {
    std::string out;
    host::Object* t = b.target.get();
    out += t ? t->path() : std::string("(gone)");
    out += ':';
    out += b.cls ? b.cls->name : std::string("?");
    out += '.';
    out += b.op;
    out += '(';
    for (std::size_t i = 0; i < b.args.size(); ++i) {
        if (i) out += ", ";
        out += b.args[i].describe();
    }
    return out + ")";
}

// Only the bare word means null. In quotes it is text, so an asset that is really called `null`
// can still be named.
bool is_null(const Token& t) {
    return !t.quoted && t.text == "null";
}

// Drops the `@` of a bare word before the name is parsed: `@"Play"` goes on as `"Play"`, its
// quotes included. The work is done on a copy because the caller's token is still needed for
// messages.
host::Object* object_argument(Session& s, const Token& t) {
    Token name = t;
    if (!name.quoted && !name.text.empty() && name.text.front() == '@') name.text.erase(0, 1);
    return &ObjectName::parse(name).resolve(s);
}

// The name is tried first, letter for letter, then a number as a place in `enum_names`. With three
// names `2` is the last one and `3` throws.
int enum_index(const TypeDesc& t, const Token& v) {
    for (std::size_t i = 0; i < t.enum_names.size(); ++i)
        if (t.enum_names[i] == v.text) return static_cast<int>(i);
    if (auto n = parse_integer(v.text); n && *n >= 0 && *n < static_cast<long long>(t.enum_names.size()))
        return static_cast<int>(*n);
    throw StepError(quote(v.text) + " is not a " + t.name + did_you_mean(v.text, t.enum_names));
}

}  // namespace

// Returns the type at the end of the path, or throws. Null is a valid answer: it means an animator
// parameter, whose type is known only once a live animator shows which map holds it, so callers
// must allow for it.
const TypeDesc* check_member(const host::ClassInfo& cls, const MemberPath& m) {
    if (is_enabled_member(cls, m)) {
        if (!m.parts.empty())
            throw StepError(cls.name + ".enabled is a bool: it takes no " + part_text(m.parts.front()));
        return &host::type_of<bool>();
    }
    if (is_param_member(cls, m)) {
        // `param`, `param[0]` and `param.a.b` are all refused; just one `.NAME` passes.
        if (m.parts.size() != 1 || m.parts.front().key.empty())
            throw StepError(cls.name + ".param names one parameter: " + cls.name + ".param.NAME");
        return nullptr;
    }
    const host::FieldInfo* f = cls.find_field(m.field);
    if (!f)
        throw StepError(cls.name + " has no field " + quote(m.field) +
                        did_you_mean(m.field, field_names(cls)));
    const TypeDesc* t = f->type;
    std::string where = cls.name + "." + m.field;
    for (const auto& p : m.parts) {
        t = step_into(*t, p, where);
        where += part_text(p);
    }
    return t;
}

namespace {

// From a field (or a class-level slot or value) down its path of [N] and .name.
FieldRef walk(FieldRef r, const std::vector<MemberPath::Part>& parts, std::string where, bool for_write) {
    // Each turn moves the type and the address on together, so `r` describes one real value
    // between steps. `where` grows alongside for the messages.
    for (const auto& p : parts) {
        const TypeDesc& t = *r.type;
        const TypeDesc* next = step_into(t, p, where);  // checks the step against the declared types
        if (p.key.empty()) {
            // The index is checked against the list as it is now, and a write does not lengthen
            // it: with 2 elements `[2]` throws in both modes.
            const std::size_t n = t.list_size(r.addr);
            if (p.index < 0 || static_cast<std::size_t>(p.index) >= n)
                throw StepError(where + " has " + std::to_string(n) + " element" + (n == 1 ? "" : "s") +
                                ": no [" + std::to_string(p.index) + "]");
            r.addr = t.list_at(r.addr, static_cast<std::size_t>(p.index));
        } else if (t.kind == Kind::Record) {
            for (const auto& rf : t.fields)
                if (rf.key == p.key) r.addr = rf.addr(r.addr);
        } else if (t.kind == Kind::ComponentRef) {
            // The reference may be empty or its component gone even though the declared types fit,
            // so this can be told only now.
            host::Component* target = t.get_component(r.addr);
            if (!target) throw StepError(where + " holds no " + t.target_class().name);
            // The field is looked up again in the class of the component really held, which may
            // differ from the declared one. Its type replaces the declared type so that type and
            // address come from the same registration.
            const host::FieldInfo* tf = target->class_info().find_field(p.key);
            r.addr = tf->addr(target);
            next = tf->type;
        } else if (t.kind == Kind::Map) {
            // A read must not create the key it asks for.
            std::vector<std::string> keys;
            if (void* v = map_find(t, r.addr, p.key, &keys)) {
                r.addr = v;
            } else if (for_write) {
                // A write to a missing key makes the entry and goes on from its address, so
                // `FIELD.KEY` can add to a map.
                r.addr = t.map_insert(r.addr, p.key);
            } else {
                std::string has;
                for (const auto& k : keys) has += (has.empty() ? "" : ", ") + quote(k);
                throw StepError(where + " has no entry " + quote(p.key) + did_you_mean(p.key, keys) +
                                (keys.empty() ? " (it is empty)" : " (it has " + has + ")"));
            }
        } else {
            // Reading one part of a rotation is fine, only writing it is refused: the whole is
            // normalised when assigned, and a single changed part would skip that.
            if (for_write && t.kind == Kind::Quat)
                throw StepError(where + " is a rotation: set it whole, its parts alone would not make one");
            // Only vectors and colours are left here, since step_into has thrown for other kinds
            // and for unknown parts. vector_part therefore cannot give -1.
            r.addr = vector_float(t.kind, r.addr, vector_part(t.kind, p.key));
        }
        r.type = next;
        where += part_text(p);
    }
    return r;
}

}  // namespace

// Finds the live value behind a path. `for_write` makes two differences further down: a missing
// map entry is created instead of refused, and a single part of a rotation is refused.
FieldRef locate(host::Component& c, const MemberPath& m, bool for_write) {
    const host::ClassInfo& cls = c.class_info();
    // The switch has no address to write through. The FieldRef carries the component instead, and
    // whoever uses it must look at `switch_of` before touching `addr`.
    if (is_enabled_member(cls, m)) return FieldRef{&host::type_of<bool>(), nullptr, &c};
    if (is_param_member(cls, m)) {
        // locate_param reads the first part without a check, so the path has to be proved to have
        // one named part beforehand.
        check_member(cls, m);
        return locate_param(c, m);
    }
    const host::FieldInfo* f = cls.find_field(m.field);
    if (!f)
        throw StepError(cls.name + " has no field " + quote(m.field) +
                        did_you_mean(m.field, field_names(cls)));
    return walk(FieldRef{f->type, f->addr(&c)}, m.parts, cls.name + "." + m.field, for_write);
}

// ---- class-level slots and values: CLASS::NAME ---------------------------------------------------------

namespace {
// `Slot.member...` of a slot: the member path below the component the slot holds.
std::optional<MemberPath> held_member(const ClassStatic& c) {
    // `C::Slot.items[2]` gives field `items` with the part `[2]`. There is no such path when the
    // value is not a component reference, when the slot is named alone, or when an `[index]` comes
    // first; the value is then walked like any other.
    const auto& parts = c.member.parts;
    if (c.info->type->kind != Kind::ComponentRef || parts.empty() || parts.front().key.empty())
        return std::nullopt;
    MemberPath m;
    m.field = parts.front().key;
    m.parts.assign(parts.begin() + 1, parts.end());
    m.text = c.member.text;
    return m;
}
}  // namespace

bool looks_like_class_static(const Token& t) {
    // Quoted text is never a class-level name. Words that start with `/` or `@` name objects,
    // whose names may contain `::` themselves. `sep > 0` asks for a class name in front and also
    // proves the text is not empty before `front()` is read.
    if (t.quoted) return false;
    const std::size_t sep = t.text.find("::");
    return sep != std::string::npos && sep > 0 && t.text.front() != '/' && t.text.front() != '@';
}

// Resolves the class, the slot or value, and the types along the path without reading the value
// itself. A step can so be checked while the slot is still empty; locate_static does the live part
// later.
ClassStatic parse_class_static(const Token& t) {
    const std::size_t sep = t.text.find("::");
    // The order of the two tests matters: without a `::` the sum would wrap around, and the first
    // test stops before that. `C::` with nothing behind it is refused by the second.
    if (!looks_like_class_static(t) || sep + 2 >= t.text.size())
        throw StepError("expected CLASS::NAME, not " + quote(t.text));
    const std::string cls_name = t.text.substr(0, sep);
    const host::Registry& reg = host::Registry::get();
    ClassStatic c;
    c.text = t.text;
    c.cls = reg.find_with_statics(cls_name);
    if (!c.cls) {
        // Suggestions draw on both the registered classes and the names known for their
        // class-level members, as find_with_statics takes names that are looked up with statics in
        // mind.
        std::vector<std::string> names;
        for (const host::ClassInfo* k : reg.classes()) names.push_back(k->name);
        for (const std::string& n : reg.names_with_statics()) names.push_back(n);
        throw StepError("no class " + quote(cls_name) + did_you_mean(cls_name, names));
    }
    c.member = parse_member_path(t.text.substr(sep + 2), t.text);
    c.info = c.cls->find_static(c.member.field);
    if (!c.info) {
        std::vector<std::string> names;
        c.cls->all_static_names(names);
        if (names.empty())
            throw StepError(c.cls->name + " has no class-level slot or value " + quote(c.member.field) +
                            " (it has none)");
        throw StepError(c.cls->name + " has no class-level slot or value " + quote(c.member.field) +
                        did_you_mean(c.member.field, names));
    }
    const TypeDesc* type = c.info->type;
    if (const auto held = held_member(c)) {
        // Through a slot, the held component's members as `CLASS.MEMBER` names them (`enabled` too).
        check_member(type->target_class(), *held);
        return c;
    }
    std::string where = c.cls->name + "::" + c.member.field;
    // Run for its errors alone: step_into throws on a step the types do not allow, and the final
    // type is dropped.
    for (const auto& p : c.member.parts) {
        type = step_into(*type, p, where);
        where += part_text(p);
    }
    return c;
}

// The live half of parse_class_static. Two things can be missing at this point, the storage of the
// value itself and the component in a slot, and they have messages of their own.
FieldRef locate_static(const ClassStatic& c, bool for_write) {
    void* at = c.info->addr();
    const std::string where = c.cls->name + "::" + c.member.field;
    if (!at) throw StepError(where + " holds nothing yet");
    if (const auto held = held_member(c)) {
        host::Component* target = c.info->type->get_component(at);
        if (!target) throw StepError(where + " holds no " + c.info->type->target_class().name);
        // Goes through locate rather than walk so that `enabled` and `param` work on the held
        // component too. The result may thus carry `switch_of` and no address.
        return locate(*target, *held, for_write);
    }
    return walk(FieldRef{c.info->type, at}, c.member.parts, where, for_write);
}

// `p` must point to a value of just the type `t`. The text is more than display: compare_field
// matches `~` against it and compares lists, records, maps, curves, events and bindings with it
// letter for letter, so changing a space or a bracket here changes which expectations hold.
std::string format_value(const TypeDesc& t, const void* p) {
    switch (t.kind) {
        case Kind::Int:
            return std::to_string(*static_cast<const int*>(p));
        case Kind::Float:
            return host::str(*static_cast<const float*>(p));
        case Kind::Bool:
            return *static_cast<const bool*>(p) ? "true" : "false";
        case Kind::String:
            return quote(*static_cast<const std::string*>(p));
        case Kind::Vec2: {
            const auto& v = *static_cast<const host::Vec2*>(p);
            return floats({v.x, v.y});
        }
        case Kind::Vec3: {
            const auto& v = *static_cast<const host::Vec3*>(p);
            return floats({v.x, v.y, v.z});
        }
        case Kind::Quat: {
            const auto& v = *static_cast<const host::Quat*>(p);
            return floats({v.x, v.y, v.z, v.w});
        }
        case Kind::Color: {
            const auto& v = *static_cast<const host::Color*>(p);
            return floats({v.r, v.g, v.b, v.a});
        }
        case Kind::Enum: {
            const int i = t.enum_get(p);
            // A value without a name is shown as its number instead of reading past the names.
            return (i >= 0 && static_cast<std::size_t>(i) < t.enum_names.size())
                       ? t.enum_names[static_cast<std::size_t>(i)]
                       : std::to_string(i);
        }
        case Kind::ObjectRef: {
            const host::Object* o = static_cast<const host::Ref<host::Object>*>(p)->get();
            // An empty reference and one whose object is gone both read as `null`. Paths stand
            // without quotes, unlike the names of assets below, where the quotes tell an asset
            // called `null` from none.
            return o ? o->path() : "null";
        }
        case Kind::ComponentRef: {
            const host::Component* c = t.get_component(p);
            return c ? c->object().path() : "null";
        }
        case Kind::Template: {
            const auto& r = *static_cast<const host::TemplateRef*>(p);
            return r.name.empty() ? "null" : quote(r.name);
        }
        case Kind::Clip: {
            const host::Clip* c = *static_cast<const host::Clip* const*>(p);
            return c ? quote(c->name) : "null";
        }
        case Kind::Picture: {
            const host::Picture* c = *static_cast<const host::Picture* const*>(p);
            return c ? quote(c->name) : "null";
        }
        case Kind::Material: {
            const host::Material* c = *static_cast<const host::Material* const*>(p);
            return c ? quote(c->name) : "null";
        }
        case Kind::Curve: {
            const auto& c = *static_cast<const host::Curve*>(p);
            std::string out = "[";
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                out += (i ? ", " : "") + floats({c.keys[i].first, c.keys[i].second});
            // Keys are written as `[first, second]` pairs; a curve that is not linear is marked by
            // ` stepped` after the closing bracket.
            return out + (c.linear ? "]" : "] stepped");
        }
        case Kind::Event: {
            // The accessor wants a pointer that is not const, but the bindings are only read here.
            // The same goes for the lists and records below.
            const auto* bs = t.bindings(const_cast<void*>(p));
            std::string out = "[";
            for (std::size_t i = 0; i < bs->size(); ++i) out += (i ? ", " : "") + binding_text((*bs)[i]);
            return out + "]";
        }
        case Kind::Binding:
            return binding_text(*static_cast<const host::Binding*>(p));
        case Kind::List: {
            const TypeDesc& e = *t.elem();
            const std::size_t n = t.list_size(p);
            std::string out = "[";
            for (std::size_t i = 0; i < n; ++i)
                out += (i ? ", " : "") + format_value(e, t.list_at(const_cast<void*>(p), i));
            return out + "]";
        }
        case Kind::Record: {
            std::string out = "{";
            bool first = true;
            // Keys come in the order of registration and without quotes, `{a: 1}`, while the keys
            // of a map are quoted.
            for (const auto& f : t.fields) {
                out +=
                    (first ? "" : ", ") + f.key + ": " + format_value(*f.type, f.addr(const_cast<void*>(p)));
                first = false;
            }
            return out + "}";
        }
        case Kind::Map: {
            struct Ctx {
                const TypeDesc* elem;
                std::string out;
                bool first;
            } ctx{t.elem(), "{", true};
            // Entries appear in the order map_each visits them, and an expectation for a whole map
            // has to list them in that order.
            t.map_each(p, &ctx, [](void* c, const std::string& key, const void* value) {
                auto& x = *static_cast<Ctx*>(c);
                x.out += (x.first ? "" : ", ") + quote(key) + ": " + format_value(*x.elem, value);
                x.first = false;
            });
            return ctx.out + "}";
        }
    }
    return "?";
}

// Writes the word `v` into the field, or throws a StepError. The single-value cases convert and
// look up before they store, so a refused word leaves the old value; lists and records have
// helpers with rules of their own. The field must have been located for writing.
void assign_value(Session& s, const FieldRef& f, const Token& v) {
    // The word is read into a local bool by the ordinary bool case, then given to set_enabled, so
    // the component learns of the change instead of having a flag overwritten.
    if (f.switch_of) {
        bool on = false;
        assign_value(s, FieldRef{f.type, &on}, v);
        f.switch_of->set_enabled(on);
        return;
    }
    const TypeDesc& t = *f.type;
    // Builds the error and leaves the throwing to the caller, which lets the compiler see that the
    // branch ends there.
    auto bad = [&](const std::string& want) -> StepError {
        return StepError(quote(v.text) + " is not " + want + " (the field is a " + t.name + ")");
    };
    switch (t.kind) {
        case Kind::Int: {
            auto n = parse_integer(v.text);
            // parse_integer takes a wider range than the field holds: 2147483648 parses but is
            // refused here instead of wrapping in the cast.
            if (!n || *n < INT32_MIN || *n > INT32_MAX) throw bad("a whole number");
            *static_cast<int*>(f.addr) = static_cast<int>(*n);
            return;
        }
        case Kind::Float: {
            auto n = parse_number(v.text);
            if (!n) throw bad("a number");
            *static_cast<float*>(f.addr) = static_cast<float>(*n);
            return;
        }
        case Kind::Bool:
            if (v.text == "true" || v.text == "True") {
                *static_cast<bool*>(f.addr) = true;
            } else if (v.text == "false" || v.text == "False") {
                *static_cast<bool*>(f.addr) = false;
            } else {
                throw bad("true or false");
            }
            return;
        // Takes any word as it is, quoted or not: a bare `null` stores those four letters.
        case Kind::String:
            *static_cast<std::string*>(f.addr) = v.text;
            return;
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Quat:
        case Kind::Color: {
            const std::size_t want = t.kind == Kind::Vec2 ? 2 : t.kind == Kind::Vec3 ? 3 : 4;
            std::vector<float> xs;
            // A colour may leave out its alpha, which then becomes 1: `[1, 0, 0]` is stored as 1,
            // 0, 0, 1.
            const bool colour_rgb = t.kind == Kind::Color && parse_floats(v.text, xs) && xs.size() == 3;
            // Parses again because the line above reads the text for colours alone; for the other
            // kinds `xs` is filled here. The size check is what makes the indexing below valid.
            if (!parse_floats(v.text, xs) || (xs.size() != want && !colour_rgb))
                throw bad("[" + std::to_string(want) + " numbers]");
            if (t.kind == Kind::Vec2) *static_cast<host::Vec2*>(f.addr) = host::Vec2{xs[0], xs[1]};
            if (t.kind == Kind::Vec3) *static_cast<host::Vec3*>(f.addr) = host::Vec3{xs[0], xs[1], xs[2]};
            // Rotations are normalised on the way in, so reading one back may show other numbers
            // than those written.
            if (t.kind == Kind::Quat)
                *static_cast<host::Quat*>(f.addr) = host::normalized(host::Quat{xs[0], xs[1], xs[2], xs[3]});
            if (t.kind == Kind::Color)
                *static_cast<host::Color*>(f.addr) =
                    host::Color{xs[0], xs[1], xs[2], xs.size() == 4 ? xs[3] : 1.0f};
            return;
        }
        case Kind::Enum:
            t.enum_set(f.addr, enum_index(t, v));
            return;
        case Kind::ObjectRef:
            *static_cast<host::Ref<host::Object>*>(f.addr) =
                is_null(v) ? host::Ref<host::Object>() : host::Ref<host::Object>(object_argument(s, v));
            return;
        case Kind::ComponentRef: {
            if (is_null(v)) {
                // Cleared through the descriptor, as setting is, because the stored reference is
                // typed by its component class, which is not known here.
                t.set_component(f.addr, nullptr);
                return;
            }
            // The word names an object, and the component is the one of the field's class on it. A
            // named object that lacks such a component is an error, not null.
            host::Object* o = object_argument(s, v);
            host::Component* c = o->get_component(t.target_class());
            if (!c) throw StepError(o->path() + " has no " + t.target_class().name);
            t.set_component(f.addr, c);
            return;
        }
        case Kind::Template: {
            auto& r = *static_cast<host::TemplateRef*>(f.addr);
            if (is_null(v)) {
                r = host::TemplateRef{};
                return;
            }
            // Loaded before the reference is changed, so an unknown name leaves the old one in
            // place. Name and root are then set together: the text forms read only the name, so
            // the two must agree.
            host::Object* root = s.world().load_template(v.text);
            if (!root) throw StepError("no template " + quote(v.text));
            r.name = v.text;
            r.root = host::Ref<host::Object>(root);
            return;
        }
        case Kind::Clip: {
            // A null pointer can mean either the word `null` or a name that was not found, and the
            // next line tells them apart. Pictures and materials below follow the same pattern.
            const host::Clip* c = is_null(v) ? nullptr : s.world().clip(v.text);
            if (!c && !is_null(v)) throw StepError("no clip " + quote(v.text));
            *static_cast<const host::Clip**>(f.addr) = c;
            return;
        }
        case Kind::Picture: {
            const host::Picture* c = is_null(v) ? nullptr : s.world().picture(v.text);
            if (!c && !is_null(v)) throw StepError("no picture " + quote(v.text));
            *static_cast<const host::Picture**>(f.addr) = c;
            return;
        }
        case Kind::Material: {
            const host::Material* c = is_null(v) ? nullptr : s.world().material(v.text);
            if (!c && !is_null(v)) throw StepError("no material " + quote(v.text));
            *static_cast<const host::Material**>(f.addr) = c;
            return;
        }
        case Kind::List:
            assign_list(s, f, v);
            return;
        case Kind::Record:
            assign_record(s, f, v);
            return;
        default:
            // Maps, curves, events and bindings end up here. A map can still be changed one entry
            // at a time, because walk steps into it and the entry's own type is then assigned.
            break;
    }
    throw StepError("a " + t.name + " field cannot be set from a step" +
                    (t.kind == Kind::Map ? std::string(" (set one entry with FIELD.KEY)") : std::string()));
}

// Keep in step with compare_op_text, which turns the operators back into these spellings for
// messages.
std::optional<CompareOp> parse_compare_op(std::string_view s) {
    if (s == "==") return CompareOp::eq;
    if (s == "!=") return CompareOp::ne;
    if (s == "<") return CompareOp::lt;
    if (s == "<=") return CompareOp::le;
    if (s == ">") return CompareOp::gt;
    if (s == ">=") return CompareOp::ge;
    if (s == "~") return CompareOp::match;
    return std::nullopt;
}

const char* compare_op_text(CompareOp op) {
    switch (op) {
        case CompareOp::eq:
            return "==";
        case CompareOp::ne:
            return "!=";
        case CompareOp::lt:
            return "<";
        case CompareOp::le:
            return "<=";
        case CompareOp::gt:
            return ">";
        case CompareOp::ge:
            return ">=";
        case CompareOp::match:
            return "~";
    }
    return "?";
}

namespace {
// Both limits are inclusive and count bytes: 4096 passes and 4097 throws.
constexpr std::size_t max_pattern_length = 4096;
constexpr std::size_t max_matched_length = 4096;

// Where a pattern refers back to a group (`\1`…`\9` outside a bracket expression), or npos. Matching
// a back-reference can take time exponential in the text's length, and it is the only part of the
// language that can.
std::size_t back_reference(const std::string& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '\\') {
            if (i + 1 < p.size() && p[i + 1] >= '1' && p[i + 1] <= '9') return i;
            // Skips the escaped character as well, so in `\\1` the second backslash is not taken
            // as the start of a reference.
            ++i;
        } else if (p[i] == '[') {
            // A bracket expression ends at the first `]` that is not its first member (after a `^`)
            // and not inside `[:…:]`, `[.….]` or `[=…=]`; a backslash in it is a plain character.
            std::size_t j = i + 1;
            // In `[^]a]` the `^` is passed first, then the `]` that is a member because it comes
            // first; the expression ends at the last bracket.
            if (j < p.size() && p[j] == '^') ++j;
            if (j < p.size() && p[j] == ']') ++j;
            while (j < p.size() && p[j] != ']') {
                if (p[j] == '[' && j + 1 < p.size() &&
                    (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
                    const char kind = p[j + 1];
                    std::size_t k = j + 2;
                    while (k + 1 < p.size() && !(p[k] == kind && p[k + 1] == ']')) ++k;
                    // Lands behind the closing pair, such as the `:]` of `[:alpha:]`. If that pair
                    // never comes, `j` runs past the end and both outer loops stop; the faulty
                    // pattern is then left to regcomp.
                    j = k + 2;
                } else {
                    ++j;
                }
            }
            // Leaves `i` on the closing bracket, and the loop's own step moves past it.
            i = j;
        }
    }
    return std::string::npos;
}

// POSIX extended expressions: the C library's matcher copes with long texts (std::regex recurses per
// character and runs out of stack on a long profile string). Its compiler recurses per group, so
// patterns are kept to a depth and a length that cannot exhaust the stack. Without back-references
// its time grows with the square of the text at worst, so texts are bounded too.
class Pattern {
public:
    // The limits are tested before regcomp sees the pattern, since they exist to protect its
    // stack. A throw from a constructor means the destructor does not run, so `re_` is never freed
    // without having been compiled.
    explicit Pattern(const std::string& p) {
        constexpr int max_depth = 64;
        if (p.size() > max_pattern_length)
            throw StepError("a regular expression of " + std::to_string(p.size()) +
                            " characters is longer than " + std::to_string(max_pattern_length));
        int depth = 0, deepest = 0;
        for (char c : p) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            deepest = std::max(deepest, depth);
        }
        if (deepest > max_depth)
            throw StepError("a regular expression nested " + std::to_string(deepest) +
                            " groups deep is deeper than " + std::to_string(max_depth));
        if (const std::size_t at = back_reference(p); at != std::string::npos)
            throw StepError(quote(p) + " refers back to a group (" + p.substr(at, 2) +
                            "); `~` takes no back-references, whose matching time can grow without bound");
        // REG_NOSUB because only found or not found is asked for; found_in accordingly passes no
        // room for group positions.
        const int rc = regcomp(&re_, p.c_str(), REG_EXTENDED | REG_NOSUB);
        if (rc != 0) {
            char buf[256];
            regerror(rc, &re_, buf, sizeof buf);
            throw StepError(quote(p) + " is not a regular expression: " + buf);
        }
    }
    // Runs only for a fully built object, so `re_` holds a compiled pattern.
    ~Pattern() { regfree(&re_); }
    // A copy would share the compiled pattern's memory and free it a second time.
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    // Texts with a NUL byte are matched up to it.
    bool found_in(const std::string& text) const {
        // Without a NUL `find` gives npos, the largest value, and the minimum is the full size.
        // The limit is applied to this length because regexec reads no further.
        const std::size_t length = std::min(text.size(), text.find('\0'));
        if (length > max_matched_length)
            throw StepError("`~` matches texts of up to " + std::to_string(max_matched_length) +
                            " characters; this one has " + std::to_string(length));
        // Searches anywhere in the text: `b` is found in `abc`, and matching the whole takes `^`
        // and `$`. Any result other than 0 counts as not found.
        return regexec(&re_, text.c_str(), 0, nullptr, 0) == 0;
    }

private:
    regex_t re_;
};
}  // namespace

// Compiles the pattern and drops it, so that a bad one throws before there is a value to compare.
// Other operators have nothing to check without knowing the field's type.
void check_expected(CompareOp op, const Token& expected) {
    if (op == CompareOp::match) Pattern check(expected.text);
}

namespace {
// `order` is negative, zero or positive as the observed value comes before, with or after the
// expected one.
bool holds(CompareOp op, int order) {
    switch (op) {
        case CompareOp::eq:
            return order == 0;
        case CompareOp::ne:
            return order != 0;
        case CompareOp::lt:
            return order < 0;
        case CompareOp::le:
            return order <= 0;
        case CompareOp::gt:
            return order > 0;
        case CompareOp::ge:
            return order >= 0;
        // Matching is not a question of order; callers handle `~` before they come here.
        case CompareOp::match:
            return false;
    }
    return false;
}

// Equality is left unsaid: a failed `== 5` shows just `5` as wanted, a failed `< 5` shows `< 5`.
std::string wanted(CompareOp op, const std::string& expected) {
    return op == CompareOp::eq ? expected : std::string(compare_op_text(op)) + " " + expected;
}

// `observed` is what is matched, while `shown` is only for the failure message and may carry
// quotes that the pattern must not see.
Check regex_check(const std::string& observed, const std::string& pattern, const std::string& shown) {
    if (Pattern(pattern).found_in(observed)) return Check::pass();
    return Check::fail("~ " + quote(pattern), shown);
}
}  // namespace

Check compare_number(double observed, CompareOp op, double expected, const std::string& shown_observed,
                     const std::string& shown_expected) {
    // For `~` the texts take the place of the numbers: `shown_observed` is searched and
    // `shown_expected` is the pattern, so a caller must pass the latter as written.
    if (op == CompareOp::match) return regex_check(shown_observed, shown_expected, shown_observed);
    // Closeness is decided first and counts as equal for all operators. 0.999999 against 1 gives
    // order 0, so `<` fails and `<=` holds.
    const int order = float_equal(observed, expected) ? 0 : (observed < expected ? -1 : 1);
    if (holds(op, order)) return Check::pass();
    return Check::fail(wanted(op, shown_expected), shown_observed);
}

// Order is by bytes and not by value: `10` comes before `9`, and `Z` before `a`.
Check compare_text(const std::string& observed, CompareOp op, const std::string& expected) {
    if (op == CompareOp::match) return regex_check(observed, expected, quote(observed));
    const int c = observed.compare(expected);
    if (holds(op, c < 0 ? -1 : (c > 0 ? 1 : 0))) return Check::pass();
    return Check::fail(wanted(op, quote(expected)), quote(observed));
}

// Compares the field with the expected word by the rules of its kind. A relation that does not
// hold is returned as a failed Check; a word or an operator that makes no sense for the field
// throws a StepError, as that is a mistake in the step and not a finding.
Check compare_field(Session& s, const FieldRef& f, CompareOp op, const Token& expected) {
    // Reads the switch into a local bool and starts over with its address, so the bool rules below
    // apply and nothing reads the missing `addr`.
    if (f.switch_of) {
        bool on = f.switch_of->enabled();
        return compare_field(s, FieldRef{f.type, &on}, op, expected);
    }
    const TypeDesc& t = *f.type;
    const std::string shown = format_value(t, f.addr);
    // Kinds without an order call this first. The message offers `~` too, which has been dealt
    // with before the switch is reached.
    auto only_equality = [&]() {
        if (op != CompareOp::eq && op != CompareOp::ne)
            throw StepError(std::string("a ") + t.name + " field takes ==, != or ~, not " +
                            compare_op_text(op));
    };
    auto equality = [&](bool same, const std::string& shown_expected) {
        // Covers both operators in one test: for `!=` the right side is false, so the check passes
        // when the values differ.
        if (same == (op == CompareOp::eq)) return Check::pass();
        return Check::fail(wanted(op, shown_expected), shown);
    };
    if (op == CompareOp::match && t.kind != Kind::String) {
        // A name is matched as it reads, without the quotes it is shown in.
        const std::optional<std::string> name = asset_name(t, f.addr);
        // A field with no asset has no name, so its shown text `null` is matched instead.
        return regex_check(name ? *name : shown, expected.text, shown);
    }
    switch (t.kind) {
        case Kind::Int:
        case Kind::Float: {
            // The expected number need not be whole even for an int field, so `> 2.5` works; both
            // sides are compared as doubles.
            auto n = parse_number(expected.text);
            if (!n)
                throw StepError(quote(expected.text) + " is not a number (the field is a " + t.name + ")");
            const double v =
                t.kind == Kind::Int ? *static_cast<const int*>(f.addr) : *static_cast<const float*>(f.addr);
            return compare_number(v, op, *n, shown, expected.text);
        }
        case Kind::Enum: {
            const int want = enum_index(t, expected);
            const int have = t.enum_get(f.addr);
            // Order is the place in the list of names, so `<` means an earlier name.
            const int order = have == want ? 0 : (have < want ? -1 : 1);
            if (holds(op, order)) return Check::pass();
            return Check::fail(wanted(op, t.enum_names[static_cast<std::size_t>(want)]), shown);
        }
        case Kind::Bool: {
            only_equality();
            if (expected.text != "true" && expected.text != "false")
                throw StepError(quote(expected.text) + " is not true or false");
            return equality(*static_cast<const bool*>(f.addr) == (expected.text == "true"), expected.text);
        }
        case Kind::String:
            return compare_text(*static_cast<const std::string*>(f.addr), op, expected.text);
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Quat:
        case Kind::Color: {
            only_equality();
            std::vector<float> want;
            if (!parse_floats(expected.text, want))
                throw StepError(quote(expected.text) + " is not a list of numbers");
            // Reads the value as a row of floats, which relies on these types holding their parts
            // in x, y, z, w or r, g, b, a order with no gaps.
            const auto* have = static_cast<const float*>(f.addr);
            const std::size_t n = t.kind == Kind::Vec2 ? 2 : t.kind == Kind::Vec3 ? 3 : 4;
            // A wrong count makes the values unequal and is no error, so `!=` passes. Three
            // numbers against a colour leave its alpha out of the comparison.
            bool same = want.size() == n || (t.kind == Kind::Color && want.size() == 3);
            for (std::size_t i = 0; same && i < want.size(); ++i) same = float_equal(have[i], want[i]);
            return equality(same, expected.text);
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            only_equality();
            const host::Object* have = nullptr;
            if (t.kind == Kind::ObjectRef) {
                have = static_cast<const host::Ref<host::Object>*>(f.addr)->get();
            } else if (const host::Component* c = t.get_component(f.addr)) {
                // Components are compared by the object they sit on, because the expected word can
                // name only an object.
                have = &c->object();
            }
            // Bare `null` expects an empty reference. Any other word goes through the object
            // lookup, even for `!=`.
            const host::Object* want = is_null(expected) ? nullptr : object_argument(s, expected);
            return equality(have == want, want ? want->path() : "null");
        }
        case Kind::Template:
        case Kind::Clip:
        case Kind::Picture:
        case Kind::Material: {
            only_equality();
            // Compared by name, so the expected asset is not loaded or looked up, and a misspelt
            // name shows as a plain mismatch.
            const std::optional<std::string> have = asset_name(t, f.addr);
            if (is_null(expected)) return equality(!have, "null");
            return equality(have && *have == expected.text, quote(expected.text));
        }
        default: {
            // What is left is compared as text with the exact form format_value gives. Spaces
            // count: `[1,2]` does not equal a list shown as `[1, 2]`.
            only_equality();
            std::string want = expected.quoted ? quote(expected.text) : expected.text;
            return equality(shown == want, want);
        }
    }
}

}  // namespace moxie::app
