/*
 * Turns the words of a scenario step into numbers, class members and scene objects, and keeps the
 * table of known steps. Names are handled in two stages: parsing checks the form of a word and its
 * class against the host registry, without needing a scene, and resolving later looks the result
 * up in the session's world as it is at that moment. Bad input at either stage is thrown as a
 * StepError, often with the nearest known name. Step definitions live in one process-wide list,
 * which serves both the lookup by a line's first words and the help text.
 */
#include "app/steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/ui.h"

namespace moxie::app {

// ---- numbers -----------------------------------------------------------------------------------------

std::optional<long long> parse_integer(std::string_view s) {
    // from_chars takes a minus but no plus, so a leading plus is removed first: "+5" gives 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12x" is refused although from_chars reads 12 from it. A
    // value too large for long long arrives as an error code and gives nullopt as well.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> parse_number(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", which no step could use as a number; isfinite turns
    // them away.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> parse_seconds(std::string_view s) {
    double scale = 1.0;
    // "ms" has to be tried before "s", as it ends in the same letter: "250ms" becomes 250 * 0.001
    // = 0.25. The size tests demand something in front of the unit, so a bare "s" or "ms" fails as
    // a number. Without a unit the number means seconds.
    if (s.size() > 2 && s.substr(s.size() - 2) == "ms") {
        scale = 0.001;
        s.remove_suffix(2);
    } else if (s.size() > 1 && s.back() == 's') {
        s.remove_suffix(1);
    }
    auto v = parse_number(s);
    // The range is checked on the number as written, before scaling, so for milliseconds the upper
    // end is 1e9 ms, which is 1e6 s.
    if (!v || *v < 0 || *v > 1e9) return std::nullopt;
    return *v * scale;
}

// ---- arguments ---------------------------------------------------------------------------------------

void Args::count(std::size_t min, std::size_t max) const {
    // Both bounds are inclusive. With too many arguments, the token at index max is the first
    // surplus one, and the message names it.
    if (tokens_.size() < min) usage_error("too few arguments");
    if (tokens_.size() > max) usage_error("unexpected " + quote(tokens_[max].text));
}

void Args::usage_error(const std::string& why) const {
    // Always throws, which the callers rely on: integer, number and seconds dereference their
    // value right after calling it, and choice ends in it without a return.
    throw StepError(why + " (usage: " + step_ + (usage_.empty() ? "" : " " + usage_) + ")");
}

long long Args::integer(std::size_t i) const {
    auto v = parse_integer(word(i));
    if (!v) usage_error(quote(word(i)) + " is not a whole number");
    return *v;
}

double Args::number(std::size_t i) const {
    auto v = parse_number(word(i));
    if (!v) usage_error(quote(word(i)) + " is not a number");
    return *v;
}

double Args::seconds(std::size_t i) const {
    auto v = parse_seconds(word(i));
    if (!v) usage_error(quote(word(i)) + " is not a duration (like 2s, 0.5s or 250ms)");
    return *v;
}

std::size_t Args::choice(std::size_t i, const std::vector<std::string>& words) const {
    // The result is the index into words, so a caller's code depends on the order in which it
    // lists them. Matching is exact, including case; a near miss is only suggested in the error.
    for (std::size_t k = 0; k < words.size(); ++k)
        if (words[k] == word(i)) return k;
    std::string list;
    for (std::size_t k = 0; k < words.size(); ++k) list += (k ? "|" : "") + words[k];
    usage_error("expected " + list + ", not " + quote(word(i)) + did_you_mean(word(i), words));
}

std::string Args::path(std::size_t i) const {
    const std::filesystem::path p(word(i));
    if (p.is_absolute()) return word(i);
    // A relative path is taken from base_dir_, not from the working directory. The clean-up is
    // purely textual and does not look at the disk: "../b.txt" with the base "runs/a" gives
    // "runs/b.txt".
    return (std::filesystem::path(base_dir_) / p).lexically_normal().string();
}

// ---- class members -----------------------------------------------------------------------------------

namespace {

// Serves the "did you mean" suggestions in error messages; whether a class exists is decided by
// the registry's find.
std::vector<std::string> class_names() {
    std::vector<std::string> names;
    for (const host::ClassInfo* c : host::Registry::get().classes()) names.push_back(c->name);
    names.push_back("Object");
    return names;
}

// Spelled out for ASCII so that the answer does not depend on the locale, as it could with
// isalnum.
bool ident_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Splits the text after the class into a field and the steps leading on from it. "screen[4].name"
// gives the field "screen", then an index part with an empty name and 4, then a part "name" with
// index -1. where is the full token as written and is used just for messages. Whether the members
// exist is not checked here; parse_class_member hands the result to check_member for that.
MemberPath parse_member_path(const std::string& text, const std::string& where) {
    MemberPath m;
    m.text = text;
    std::size_t i = 0;
    while (i < text.size() && ident_char(text[i])) ++i;
    m.field = text.substr(0, i);
    if (m.field.empty()) throw StepError(quote(where) + ": expected a field name after the class");
    while (i < text.size()) {
        if (text[i] == '[') {
            const std::size_t close = text.find(']', i);
            if (close == std::string::npos) throw StepError(quote(where) + ": unclosed [");
            // Empty brackets fail here too, since parse_integer refuses an empty text.
            auto n = parse_integer(text.substr(i + 1, close - i - 1));
            if (!n || *n < 0) throw StepError(quote(where) + ": an index is a whole number from 0");
            m.parts.push_back({"", static_cast<long>(*n)});
            i = close + 1;
        } else if (text[i] == '.') {
            // i steps past the dot before the name is scanned, so j equal to i means that no name
            // followed, as in "a..b" or a dot at the end.
            std::size_t j = ++i;
            while (j < text.size() && ident_char(text[j])) ++j;
            if (j == i) throw StepError(quote(where) + ": expected a name after '.'");
            m.parts.push_back({text.substr(i, j - i), -1});
            i = j;
        } else {
            throw StepError(quote(where) + ": unexpected " + quote(std::string(1, text[i])));
        }
    }
    return m;
}

// Decides without throwing whether a word should be read as CLASS.MEMBER. For a field it is enough
// that the class exists: a misspelt field of a known class then fails in parse_class_member with a
// message about the field, instead of being taken for an object's name. For an operation the class
// must also have it.
bool looks_like_class_member(const Token& t, bool want_op) {
    if (t.quoted) return false;
    const std::size_t dot = t.text.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    const host::ClassInfo* cls = host::Registry::get().find(t.text.substr(0, dot));
    if (!cls) return false;
    if (!want_op) return true;
    std::vector<const host::OpInfo*> ops;
    cls->find_ops(t.text.substr(dot + 1), ops);
    return !ops.empty();
}

ClassMember parse_class_member(const Token& t, bool want_op) {
    // The first dot ends the class name; later ones belong to the member. A dot at either end of
    // the whole word leaves one side empty and is refused.
    const std::size_t dot = t.text.find('.');
    if (t.quoted || dot == std::string::npos || dot == 0 || dot + 1 >= t.text.size())
        throw StepError("expected CLASS." + std::string(want_op ? "OPERATION" : "FIELD") + ", not " +
                        quote(t.text));
    const std::string cls_name = t.text.substr(0, dot);
    ClassMember m;
    m.cls = host::Registry::get().find(cls_name);
    if (!m.cls) throw StepError("no class " + quote(cls_name) + did_you_mean(cls_name, class_names()));
    const std::string rest = t.text.substr(dot + 1);
    if (want_op) {
        std::vector<const host::OpInfo*> ops;
        m.cls->find_ops(rest, ops);
        if (ops.empty()) {
            std::vector<std::string> names;
            m.cls->all_op_names(names);
            throw StepError(m.cls->name + " has no operation " + quote(rest) + did_you_mean(rest, names));
        }
        // An operation is kept as its plain name, without parts. The name may stand for several
        // OpInfo entries, so none of them is chosen here.
        m.member.field = rest;
        m.member.text = rest;
        return m;
    }
    m.member = parse_member_path(rest, t.text);
    check_member(*m.cls, m.member);
    return m;
}

// ---- objects -----------------------------------------------------------------------------------------

namespace {

// Lists parents before their children. An object waiting to be removed is left out together with
// everything below it, so names cannot match what is about to vanish.
void all_objects(const host::Object& o, std::vector<const host::Object*>& out) {
    if (o.pending_removal()) return;
    out.push_back(&o);
    for (const host::Object* c : o.children()) all_objects(*c, out);
}

std::vector<const host::Object*> all_objects(const host::World& w) {
    std::vector<const host::Object*> out;
    for (const host::Object* r : w.roots()) all_objects(*r, out);
    return out;
}

// Called after find_path has failed, to explain why. It walks down from the roots one part at a
// time, skipping objects pending removal, and stops at the first part without a match. For
// "/Canvas/Btn" with a Canvas but no Btn, the message says that Canvas has no such child.
[[noreturn]] void missing_path(const host::World& w, const std::string& path) {
    // Name the first part of the path that does not exist, and what is there instead.
    std::vector<std::string> parts;
    // Starts after the leading slash, which parse made sure of when it chose Kind::Path; otherwise
    // the first part would be empty.
    std::size_t i = 1;
    while (i <= path.size()) {
        const std::size_t slash = path.find('/', i);
        parts.push_back(path.substr(i, slash == std::string::npos ? std::string::npos : slash - i));
        if (slash == std::string::npos) break;
        i = slash + 1;
    }
    const host::Object* at = nullptr;
    std::string so_far;
    for (const auto& part : parts) {
        const std::vector<host::Object*>& kids = at ? at->children() : w.roots();
        const host::Object* next = nullptr;
        std::vector<std::string> names;
        for (const host::Object* k : kids) {
            if (k->pending_removal()) continue;
            names.push_back(k->name());
            // Among siblings of the same name the walk goes on with the first one.
            if (!next && k->name() == part) next = k;
        }
        if (!next) {
            const std::string where = at ? at->path() + " has no child " : "the scene has no object ";
            std::string msg = "no object " + quote(path) + ": " + where + quote(part);
            const std::string near = nearest(part, names);
            // The suggestion repeats the part of the path that was found, so it can be copied into
            // the scenario as a whole.
            if (!near.empty()) msg += " (did you mean " + quote(so_far + "/" + near) + "?)";
            throw StepError(msg);
        }
        so_far += "/" + part;
        at = next;
    }
    // Reached when this walk matched each part although find_path returned nothing, so there is no
    // single part to blame.
    throw StepError("no object " + quote(path));
}

std::string paths_of(const std::vector<const host::Object*>& v) {
    std::string out;
    // Lists at most five paths and then a mark, so that an ambiguous common name does not flood
    // the message.
    for (std::size_t i = 0; i < v.size() && i < 5; ++i) out += (i ? ", " : "") + v[i]->path();
    if (v.size() > 5) out += ", …";
    return out;
}

// Reads a reference field of the scene's shown component of the class and returns the object it
// leads to. must governs just the empty reference, which gives either an error or null; a scene
// without a shown component of that class throws in both cases.
host::Object* follow_field(Session& s, const ClassMember& m, const std::string& text, bool must) {
    host::Component* c = s.world().find_object_of_type(*m.cls);
    if (!c) {
        const auto& all = s.world().all_of_type(*m.cls);
        std::string msg = "no shown " + m.cls->name + " in the scene for " + quote(text);
        if (!all.empty()) msg += " (there is one on hidden " + all.front()->object().path() + ")";
        throw StepError(msg);
    }
    const FieldRef f = locate(*c, m.member);
    host::Object* o = nullptr;
    // The field's kind is what makes the cast of the raw address valid, so it has to be tested
    // first. A component reference leads to the object that the component sits on.
    if (f.type->kind == host::Kind::ObjectRef) {
        o = static_cast<host::Ref<host::Object>*>(f.addr)->get();
    } else if (host::Component* target = f.type->get_component(f.addr)) {
        o = &target->object();
    }
    if (!o && must) throw StepError(quote(text) + " holds no object (on " + c->object().path() + ")");
    return o;
}

}  // namespace

// Chooses the kind of name by its form, in an order that matters: quotes make a label, a leading
// slash a path, a known class before a dot a field, and the rest is an object's name. "Foo.bar" is
// thus a plain name unless Foo is a class. text_ keeps the spelling for messages and key_ is what
// lookup compares.
ObjectName ObjectName::parse(const Token& t) {
    ObjectName n;
    n.text_ = t.quoted ? quote(t.text) : t.text;
    n.key_ = t.text;
    if (t.text.empty()) throw StepError("an empty object name");
    if (t.quoted) {
        n.kind_ = Kind::Label;
    } else if (t.text.front() == '/') {
        n.kind_ = Kind::Path;
        // One trailing slash is dropped, so "/Canvas/" finds the same object as "/Canvas"; a
        // single "/" stays as it is.
        if (t.text.size() > 1 && t.text.back() == '/') n.key_.pop_back();
    } else if (looks_like_class_member(t, false)) {
        n.kind_ = Kind::Field;
        n.field_ = parse_class_member(t, false);
        // A null type stands for a parameter, whose type is not known from the class. Just
        // references to an object or a component can name an object; for a list the message
        // advises picking an element, as in MMHandler.screen[4].
        const host::TypeDesc* type = check_member(*n.field_.cls, n.field_.member);
        if (!type || (type->kind != host::Kind::ObjectRef && type->kind != host::Kind::ComponentRef))
            throw StepError(quote(t.text) + " is " + (type ? "a " + type->name : std::string("a parameter")) +
                            ", not a reference to an object" +
                            (type && type->kind == host::Kind::List ? std::string(" (pick one with [N])")
                                                                    : std::string()));
    } else if (t.text.size() > 1 && t.text.front() == '"' && t.text.back() == '"') {
        // `@"Label"` comes here with its quotes.
        std::vector<Token> inner;
        std::string err;
        // The inner token is quoted, so the second call takes the label branch at once and the
        // recursion ends there. If the text is not exactly one quoted token, it is kept as a name
        // with its quotes.
        if (tokenize(t.text, inner, err) && inner.size() == 1 && inner[0].quoted) return parse(inner[0]);
        n.kind_ = Kind::Name;
    } else {
        n.kind_ = Kind::Name;
    }
    return n;
}

// The dereference relies on lookup: with must set, it throws wherever it would otherwise return
// null.
host::Object& ObjectName::resolve(Session& s) const {
    return *lookup(s, true);
}

// Null means that nothing matches. A name that matches several objects still throws, since the
// step would be unclear either way.
host::Object* ObjectName::find(Session& s) const {
    return lookup(s, false);
}

host::Object* ObjectName::lookup(Session& s, bool must) const {
    host::World& w = s.world();
    switch (kind_) {
        case Kind::Path:
            if (host::Object* o = w.find_path(key_)) return o;
            if (!must) return nullptr;
            // Does not return, so control cannot run on into the next case.
            missing_path(w, key_);
        case Kind::Name: {
            // A name is compared with each object in the scene, hidden ones included, and has to
            // be unique. Two objects called "Row" give an error that lists their paths, instead of
            // a silent choice of the first.
            std::vector<const host::Object*> found, all = all_objects(w);
            std::vector<std::string> names;
            for (const host::Object* o : all) {
                if (o->name() == key_) found.push_back(o);
                names.push_back(o->name());
            }
            if (found.size() == 1) return const_cast<host::Object*>(found.front());
            if (found.size() > 1)
                throw StepError(quote(key_) + " names " + std::to_string(found.size()) + " objects (" +
                                paths_of(found) + "): use a path");
            if (!must) return nullptr;
            std::string msg = "no object named " + quote(key_) + did_you_mean(key_, names);
            // A word with a dot may have been meant as CLASS.FIELD with the class misspelt, which
            // parse could only read as a name. The message therefore covers both readings.
            if (const std::size_t dot = key_.find('.'); dot != std::string::npos)
                msg += "; as CLASS.FIELD: no class " + quote(key_.substr(0, dot)) +
                       did_you_mean(key_.substr(0, dot), class_names());
            throw StepError(msg);
        }
        case Kind::Label: {
            // Matches are sorted into visible and hidden, and visible ones decide first: one
            // visible "Play" is chosen even if a hidden one has the same label.
            std::vector<const host::Object*> visible, hidden;
            std::vector<std::string> labels;
            for (const host::Component* c : w.all_of_type(host::Button::static_class())) {
                const auto* b = static_cast<const host::Button*>(c);
                if (b->removed() || b->object().pending_removal()) continue;
                const std::string label = b->label();
                // labels receives just what can be seen, so a suggestion never points to a hidden
                // button.
                const bool seen = host::ui_visible(b->object()) && b->is_active();
                if (seen) labels.push_back(label);
                if (label != key_) continue;
                (seen ? visible : hidden).push_back(&b->object());
            }
            // Pointer controls (a "hold to run" pad) are named by their labels too.
            w.for_each_shown_object([&](const host::Object& o) {
                // Objects pending removal are skipped here as in the loop over buttons, and both
                // loops fill the same lists, so a button and a pad sharing a label count as
                // ambiguous.
                if (o.pending_removal() || !pointer_control(o)) return;
                const std::string label = control_label(o);
                const bool seen = host::ui_visible(o);
                if (seen) labels.push_back(label);
                if (label == key_) (seen ? visible : hidden).push_back(&o);
            });
            if (visible.size() == 1) return const_cast<host::Object*>(visible.front());
            if (visible.size() > 1)
                throw StepError(std::to_string(visible.size()) + " visible buttons are labelled " +
                                quote(key_) + " (" + paths_of(visible) + "): use a path");
            // A hidden button with that label is still the one meant; the press is then refused.
            if (hidden.size() == 1) return const_cast<host::Object*>(hidden.front());
            if (hidden.size() > 1)
                throw StepError("no visible button is labelled " + quote(key_) +
                                " (hidden ones are: " + paths_of(hidden) + ")");
            if (!must) return nullptr;
            throw StepError("no button labelled " + quote(key_) + did_you_mean(key_, labels));
        }
        case Kind::Field:
            return follow_field(s, field_, text_, must);
    }
    throw StepError("no object " + quote(text_));
}

// rest is the number of arguments that follow the target, and the total tells whether a PATH was
// given. With rest 1, three arguments mean an object, a member and a value, while two mean a
// member and a value.
ComponentTarget ComponentTarget::parse(const Args& a, std::size_t rest) {
    ComponentTarget t;
    if (a.size() == rest + 2) {
        t.object = a.object(0);
        t.member = parse_class_member(a[1], false);
    } else {
        t.member = parse_class_member(a[0], false);
    }
    return t;
}

host::Component& ComponentTarget::resolve(Session& s) const {
    const host::ClassInfo& cls = *member.cls;
    // With an object named, the component must sit on that very object; children are not searched.
    // The error lists the components it does have.
    if (object) {
        host::Object& o = object->resolve(s);
        if (host::Component* c = o.get_component(cls)) return *c;
        std::string has;
        for (const auto& c : o.components()) has += (has.empty() ? "" : ", ") + c->class_info().name;
        throw StepError(o.path() + " has no " + cls.name +
                        (has.empty() ? " (it has no components)" : " (it has " + has + ")"));
    }
    // Without an object, the scene's shown component of the class is taken. If there are just
    // hidden ones, the error gives the path of the first, so that the step can name it.
    if (host::Component* c = s.world().find_object_of_type(cls)) return *c;
    const auto& all = s.world().all_of_type(cls);
    std::string msg = "no shown " + cls.name + " in the scene";
    if (!all.empty())
        msg += " (there is one on hidden " + all.front()->object().path() + "; name it by path)";
    throw StepError(msg);
}

// ---- the registry ------------------------------------------------------------------------------------

namespace {
std::deque<StepDef>& defs() {
    // Being local to the function, the list is built on first use. Step files can thus register
    // during static initialisation, whatever order they run in.
    static std::deque<StepDef> d;  // a deque: parsed steps keep pointers to their definitions
    return d;
}

int group_rank(const std::string& g) {
    static const char* order[] = {"Setup", "Scenes", "Input", "World", "Expectations", "Output", "Replay"};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (g == order[i]) return i;
    // Groups outside the list come after the known ones; all() then orders them by name.
    return 100;
}
}  // namespace

StepRegistry& StepRegistry::get() {
    static StepRegistry r;
    return r;
}

void StepRegistry::add(StepDef d) {
    // The first registered keeps the name; a second one is a fault the tests look for, since which of
    // two files registers first is up to the linker.
    for (const auto& e : defs())
        if (e.name == d.name) {
            duplicates_.push_back(d.name);
            return;
        }
    defs().push_back(std::move(d));
}

const StepDef* StepRegistry::find(std::string_view name) const {
    for (const auto& e : defs())
        if (e.name == name) return &e;
    return nullptr;
}

const StepDef* StepRegistry::find(const std::vector<Token>& tokens, std::size_t& words) const {
    // A quoted word is an argument and cannot be part of a step's name. words is written just on
    // success and tells the caller how many tokens the name took.
    if (tokens.empty() || tokens[0].quoted) return nullptr;
    // The two-word name is tried first. Otherwise a step named by the first word alone would hide
    // the longer one, and its second word would be read as an argument.
    if (tokens.size() > 1 && !tokens[1].quoted)
        if (const StepDef* d = find(tokens[0].text + " " + tokens[1].text)) {
            words = 2;
            return d;
        }
    if (const StepDef* d = find(tokens[0].text)) {
        words = 1;
        return d;
    }
    return nullptr;
}

std::vector<const StepDef*> StepRegistry::all() const {
    std::vector<const StepDef*> out;
    for (const auto& e : defs()) out.push_back(&e);
    std::stable_sort(out.begin(), out.end(), [](const StepDef* a, const StepDef* b) {
        const int ga = group_rank(a->group), gb = group_rank(b->group);
        if (ga != gb) return ga < gb;
        // Matters for groups that share the rank 100: it keeps each group's steps together, which
        // steps_help needs to print a group's heading once.
        if (a->group != b->group) return a->group < b->group;
        return a->name < b->name;
    });
    return out;
}

std::vector<std::string> StepRegistry::names() const {
    std::vector<std::string> out;
    for (const StepDef* d : all()) out.push_back(d->name);
    return out;
}

std::string steps_help() {
    std::string out =
        "Steps, one per line; `#` starts a comment. Objects are named by path (/Canvas/BtnPlay), by name\n"
        "where unambiguous, by a button's label in quotes (\"Play\"), or through a reference field of the\n"
        "scene's single component of a class (MMHandler.screen[4]). [PATH] CLASS.MEMBER without PATH means\n"
        "the scene's single shown CLASS. Durations: 2s, 0.5s, 250ms. `~` takes a POSIX extended regular\n"
        "expression without back-references and matches anywhere in a value of up to 4096 characters\n"
        "(anchor it with ^ and $). Input steps run the frame that delivers them. Any expectation may end\n"
        "in `within Ns`: it is then checked every frame until it holds or N simulated seconds have passed.\n"
        "A FIELD goes on with [N] into a list, .name into a record or a referenced component, .KEY into a\n"
        "map and .x/.y/.z/.w (.r/.g/.b/.a) into a vector (colour). Every component has .enabled (set, it\n"
        "runs the enabled and disabled calls); Animator.param.NAME is the parameter of any type.\n";
    std::string group;
    for (const StepDef* d : StepRegistry::get().all()) {
        // A heading is printed whenever the group changes, which relies on the order that all()
        // gives.
        if (d->group != group) {
            group = d->group;
            out += "\n" + group + ":\n";
        }
        std::string head = "  " + d->name + (d->usage.empty() ? "" : " " + d->usage);
        // Padded by characters, not bytes (`±` is two).
        const auto width = static_cast<std::size_t>(std::count_if(
            head.begin(), head.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
        // The summaries start at column 40. A head of 30 characters gets 10 spaces; one of 40 or
        // more would touch its summary, so the summary moves to the next line at the same column.
        if (width < 40)
            head.append(40 - width, ' ');
        else
            head += "\n" + std::string(40, ' ');
        out += head + d->summary + "\n";
    }
    return out;
}

}  // namespace moxie::app
