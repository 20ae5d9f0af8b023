/*
 * Turns the live scene into a map a person can read, once as lines of text and once as shapes for
 * a picture. Both rest on a legend read from JSON, which says what character draws which object,
 * what to watch and which keys matter; legend_of caches it and reads it again when its text
 * changes. placed_objects matches the scene against that legend, standing_solid picks out walls
 * and triggers from the colliders, and world_parts and map_model lay both out around the same
 * centre. shown_controls and live_bindings take the controls from the same legend. Glyph pointers
 * passed between these helpers point into the cached legend, so they are good for the length of a
 * call and no longer.
 */
#include "app/worldmap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/session.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/SceneLibrary.h"
#include "host/World.h"
#include "host/input.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/shooter/HealthController.h"

namespace moxie::app {

namespace {

using json = nlohmann::json;

// `CLASS.FIELD OP VALUE`, checked against the registry when the legend is read.
struct Condition {
    ClassMember member;
    CompareOp op = CompareOp::eq;
    Token value;
};

// One drawing rule. Whichever of tag, name and cls are filled in must fit the object together, and
// so must `when`; an empty one is not tested. read_glyphs refuses a rule with all three empty,
// which would otherwise fit everything.
struct Glyph {
    std::string tag, name;
    const host::ClassInfo* cls = nullptr;
    std::vector<Condition> when;
    std::string glyph;  // one character as UTF-8
    std::string what;   // for the legend
    bool heading = false;
    // Drawn over the bounds of the object's colliders instead of at its position, and beneath the
    // other glyphs.
    bool extent = false;
    // Ranks above plain things when glyphs overlap, and makes the object a candidate for the
    // `nearest` list.
    bool character = false;
    bool control = false;  // listed with the controls: `press` uses it (a candy piece)
    // An object this rule fits is left out of the placed objects together with its descendants, so
    // such a rule needs no glyph.
    bool skip = false;
};

// A labelled fact that watched_value works out afresh on each call. `kind` says which members
// count: field and values for Field; from, to and axis for Distance; count and when for Count.
struct Watch {
    std::string label;
    enum class Kind { Field, Distance, Count } kind = Kind::Field;
    std::string field;  // `[PATH] CLASS.MEMBER`
    // From a field's value, without quotes, to the text shown in its place; a value with no entry
    // is shown as it is.
    std::map<std::string, std::string> values;
    std::string from, to;  // object names
    std::string axis;      // "", "x" or "z"
    std::string count;     // a class, or `tag:NAME`
    std::vector<Condition> when;
};

struct KeyNote {
    std::string kind;  // "key" or "axis"
    std::string name;  // a name, or CLASS.FIELD holding it
    std::string does;
};

// What both map builders draw from. The values here stand where neither section gives a key.
// Reader refuses bad ones before they get in, so later code divides by `cell` and takes rows and
// cols as 3 to 200 without checking again.
struct Legend {
    // Odd numbers leave a true middle cell: of 41 columns, number 20 is the centre with 20 on
    // either side.
    int rows = 21, cols = 41;
    double cell = 2.0;  // metres per row; a column is half as wide (terminal cells are tall)
    std::string follow;
    // A fixed centre in world metres; when set it wins over the position of the viewer. `offset`
    // is added in both cases.
    std::optional<std::pair<double, double>> center;
    std::pair<double, double> offset{0.0, 0.0};
    std::string wall = "#";
    std::vector<Glyph> glyphs;
    std::vector<Watch> watch;
    std::vector<KeyNote> keys;
    std::string move_axis;
    std::string primary_key, primary_control, primary_does;
    bool latch = false;
    // Faults are collected here rather than thrown, so one bad entry costs itself and the rest of
    // the section is still read.
    std::vector<std::string> errors;
};

// Checks one JSON section and writes it into a Legend it holds by reference, so that Legend must
// outlive it. legend_of runs two of these over the same Legend, the second on top of the first.
class Reader {
public:
    Reader(std::string file, Legend& out) : file_(std::move(file)), out_(out) {}

    // Reads a section over what the Legend already holds: single values replace earlier ones,
    // watched facts and key notes are appended, and `scene` decides at which end the glyphs go in.
    // Empty text means no section and is no fault. The parse is the non-throwing kind; text that
    // is not JSON gives a discarded value, which is not an object and so ends in the same fault.
    void read(const std::string& text, bool scene) {
        if (text.empty()) return;
        json doc = json::parse(text, nullptr, false);
        if (!doc.is_object()) return fault("/map", "\"map\" must be an object");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string k = it.key(), p = "/map/" + k;
            const json& v = *it;
            if (k == "rows" || k == "cols") {
                // is_number_integer turns down 21.0 as well as "21". The range is tested as long
                // long before the value is narrowed to int, so a huge number cannot wrap into
                // range.
                if (!v.is_number_integer() || v.get<long long>() < 3 || v.get<long long>() > 200)
                    fault(p, "a whole number from 3 to 200");
                else
                    (k == "rows" ? out_.rows : out_.cols) = v.get<int>();
            } else if (k == "cell") {
                // Zero has to be kept out because world_parts divides by the cell size.
                if (!v.is_number() || !(v.get<double>() > 0.0) || v.get<double>() > 1000.0)
                    fault(p, "metres per row, above 0");
                else
                    out_.cell = v.get<double>();
            } else if (k == "follow") {
                if (!v.is_string() || v.get<std::string>().empty())
                    fault(p, "an object's path or name");
                else
                    out_.follow = v.get<std::string>();
            } else if (k == "center" || k == "offset") {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                    fault(p, "[X, Z] in metres");
                else if (k == "center")
                    out_.center = std::pair{v[0].get<double>(), v[1].get<double>()};
                else
                    out_.offset = {v[0].get<double>(), v[1].get<double>()};
            } else if (k == "walls") {
                if (!one_glyph(v))
                    fault(p, "one character");
                else
                    out_.wall = v.get<std::string>();
            } else if (k == "glyphs") {
                read_glyphs(v, p, scene);
            } else if (k == "watch") {
                read_watch(v, p);
            } else if (k == "controls") {
                read_controls(v, p);
            } else {
                fault(p, "unknown key \"" + k + "\"" +
                             did_you_mean(k, {"rows", "cols", "cell", "follow", "center", "offset", "walls",
                                              "glyphs", "watch", "controls"}));
            }
        }
    }

private:
    void fault(const std::string& place, const std::string& what) {
        out_.errors.push_back(file_ + ": " + place + ": " + what);
    }

    // One character by count of UTF-8 characters, not bytes. The first byte must be 0x20 or more,
    // since a newline or tab would break the grid's rows; the cast to unsigned matters because the
    // lead byte of a multi-byte character may be negative as a plain char and would then be
    // refused.
    static bool one_glyph(const json& v) {
        if (!v.is_string()) return false;
        const auto& s = v.get_ref<const std::string&>();
        return !s.empty() && host::utf8_length(s) == 1 && static_cast<unsigned char>(s[0]) >= 0x20;
    }

    // Gives nothing both for a missing key and for one of the wrong type, but records a fault for
    // the second. A caller that needs the key may therefore add a fault of its own about the same
    // entry.
    std::optional<std::string> text(const json& o, const char* key, const std::string& p) {
        auto it = o.find(key);
        if (it == o.end()) return std::nullopt;
        if (!it->is_string()) {
            fault(p + "/" + key, "a string");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // A missing flag is false, and so is one of the wrong type, which is also reported.
    bool flag(const json& o, const char* key, const std::string& p) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_boolean()) {
            fault(p + "/" + key, "true or false");
            return false;
        }
        return it->get<bool>();
    }

    // Appends the conditions under "when" to `out`. One that does not parse is reported and left
    // out while the others are kept, so the rule or count it belongs to stays in use with the
    // conditions that remain.
    void read_conditions(const json& o, const std::string& p, std::vector<Condition>& out) {
        auto it = o.find("when");
        if (it == o.end()) return;
        // A lone string is wrapped into a list of one, so the loop below serves both forms; the
        // place named in a fault still follows what was written, "/when" for a string and
        // "/when/0" for the first of a list.
        const json list = it->is_string() ? json::array({*it}) : *it;
        if (!list.is_array()) return fault(p + "/when", "\"CLASS.FIELD OP VALUE\", or a list of them");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string cp = p + "/when" + (it->is_string() ? "" : "/" + std::to_string(i));
            if (!list[i].is_string()) {
                fault(cp, "\"CLASS.FIELD OP VALUE\"");
                continue;
            }
            std::vector<Token> t;
            std::string err;
            // Exactly three tokens are needed: the member, the comparison and the value.
            if (!tokenize(list[i].get<std::string>(), t, err) || t.size() != 3) {
                fault(cp, "\"CLASS.FIELD OP VALUE\", not " + quote(list[i].get<std::string>()));
                continue;
            }
            try {
                Condition c;
                c.member = parse_class_member(t[0], false);
                const auto op = parse_compare_op(t[1].text);
                // Thrown to the handler below so that an unknown comparison is reported the same
                // way as a bad class member.
                if (!op) throw StepError("no comparison " + quote(t[1].text) + " (== != < <= > >= ~)");
                c.op = *op;
                c.value = t[2];
                check_expected(c.op, c.value);
                out.push_back(std::move(c));
            } catch (const StepError& e) {
                fault(cp, e.what());
            }
        }
    }

    // Reads the drawing rules in order. An unknown key is reported but does not drop its entry; a
    // missing selector, an unknown class or a bad glyph does.
    void read_glyphs(const json& v, const std::string& p, bool scene) {
        if (!v.is_array()) return fault(p, "a list of {\"tag\"|\"class\"|\"name\": …, \"glyph\": …}");
        // Gathered here first and inserted as a block: putting them at the front of the list one
        // by one would reverse their order, and order decides which rule wins.
        std::vector<Glyph> read;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string gp = p + "/" + std::to_string(i);
            const json& e = v[i];
            if (!e.is_object()) {
                fault(gp, "an object");
                continue;
            }
            for (auto k = e.begin(); k != e.end(); ++k) {
                static const std::vector<std::string> keys{"tag",   "class",     "name",    "when",
                                                           "glyph", "what",      "heading", "extent",
                                                           "skip",  "character", "control"};
                if (std::find(keys.begin(), keys.end(), k.key()) == keys.end())
                    fault(gp + "/" + k.key(),
                          "unknown key \"" + k.key() + "\"" + did_you_mean(k.key(), keys));
            }
            Glyph g;
            g.tag = text(e, "tag", gp).value_or("");
            g.name = text(e, "name", gp).value_or("");
            if (auto c = text(e, "class", gp)) {
                g.cls = host::Registry::get().find(*c);
                if (!g.cls) {
                    fault(gp + "/class", "no class " + quote(*c) + did_you_mean(*c, class_list()));
                    // Dropped rather than kept without its class, since a rule that also has a tag
                    // would then fit more objects than it was written for.
                    continue;
                }
            }
            if (g.tag.empty() && g.name.empty() && !g.cls) {
                fault(gp, "says which objects it draws: \"tag\", \"class\" or \"name\"");
                continue;
            }
            // Read before the glyph, because it decides whether a missing glyph is a fault.
            g.skip = flag(e, "skip", gp);
            if (auto it = e.find("glyph"); it != e.end()) {
                if (!one_glyph(*it)) {
                    fault(gp + "/glyph", "one character");
                    continue;
                }
                g.glyph = it->get<std::string>();
            } else if (!g.skip) {
                fault(gp, "needs a \"glyph\" (or \"skip\": true)");
                continue;
            }
            g.what = text(e, "what", gp).value_or("");
            g.heading = flag(e, "heading", gp);
            g.extent = flag(e, "extent", gp);
            g.character = flag(e, "character", gp);
            g.control = flag(e, "control", gp);
            read_conditions(e, gp, g.when);
            read.push_back(std::move(g));
        }
        // A scene's own glyphs come before the defaults: the first that fits an object draws it.
        out_.glyphs.insert(scene ? out_.glyphs.begin() : out_.glyphs.end(), read.begin(), read.end());
    }

    // Reads the watched facts. If an entry gives more than one of field, distance and count, the
    // first in that order is taken and the others are not looked at.
    void read_watch(const json& v, const std::string& p) {
        if (!v.is_array()) return fault(p, "a list of watched facts");
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string wp = p + "/" + std::to_string(i);
            const json& e = v[i];
            if (!e.is_object()) {
                fault(wp, "an object");
                continue;
            }
            Watch w;
            w.label = text(e, "label", wp).value_or("");
            if (w.label.empty()) {
                fault(wp + "/label", "a watched fact needs a \"label\"");
                continue;
            }
            if (auto f = text(e, "field", wp)) {
                w.kind = Watch::Kind::Field;
                w.field = *f;
                try {
                    std::vector<Token> t;
                    std::string err;
                    if (!tokenize(*f, t, err) || t.empty() || t.size() > 2)
                        throw StepError("\"[PATH] CLASS.FIELD\", not " + quote(*f));
                    // Parsed just to find mistakes while the legend is read; the result is thrown
                    // away and watched_value parses the same text again when it needs the value.
                    Args a("watch", "[PATH] CLASS.FIELD", t, ".");
                    ComponentTarget::parse(a, 0);
                } catch (const StepError& ex) {
                    fault(wp + "/field", ex.what());
                    continue;
                }
                // A fault in here costs the single mapping, or the whole table when it is not an
                // object, but the watched fact itself stays.
                if (auto vals = e.find("values"); vals != e.end()) {
                    if (!vals->is_object()) {
                        fault(wp + "/values", "{\"VALUE\": \"what it shows\", …}");
                    } else {
                        for (auto k = vals->begin(); k != vals->end(); ++k)
                            if (k->is_string())
                                w.values[k.key()] = k->get<std::string>();
                            else
                                fault(wp + "/values/" + k.key(), "a string");
                    }
                }
            } else if (auto d = e.find("distance"); d != e.end()) {
                w.kind = Watch::Kind::Distance;
                if (!d->is_array() || d->size() != 2 || !(*d)[0].is_string() || !(*d)[1].is_string()) {
                    fault(wp + "/distance", "[FROM, TO]: two objects' paths or names");
                    continue;
                }
                w.from = (*d)[0].get<std::string>();
                w.to = (*d)[1].get<std::string>();
                w.axis = text(e, "axis", wp).value_or("");
                if (!w.axis.empty() && w.axis != "x" && w.axis != "z") {
                    fault(wp + "/axis", "\"x\" or \"z\" (or none: straight-line distance)");
                    continue;
                }
            } else if (auto c = text(e, "count", wp)) {
                w.kind = Watch::Kind::Count;
                w.count = *c;
                // rfind with position 0 is a test for the prefix. A tag is taken as given, but a
                // class must be known here, because watched_value uses the registry's answer
                // without testing it for null.
                if (w.count.rfind("tag:", 0) != 0 && !host::Registry::get().find(w.count)) {
                    fault(wp + "/count", "a class, or tag:NAME; no class " + quote(w.count) +
                                             did_you_mean(w.count, class_list()));
                    continue;
                }
                read_conditions(e, wp, w.when);
            } else {
                fault(wp, "says what it watches: \"field\", \"distance\" or \"count\"");
                continue;
            }
            out_.watch.push_back(std::move(w));
        }
    }

    // Reads how the scene is played: the movement axis, the primary action and further keys. The
    // names stay unresolved, since the component a CLASS.FIELD speaks of belongs to the running
    // scene and not to the text.
    void read_controls(const json& v, const std::string& p) {
        if (!v.is_object()) return fault(p, "an object: move, primary, keys");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string k = it.key(), cp = p + "/" + k;
            const json& e = *it;
            if (k == "move") {
                if (!e.is_string() || e.get<std::string>().empty())
                    fault(cp, "the movement axis: a name, or CLASS.FIELD holding it");
                else
                    out_.move_axis = e.get<std::string>();
            } else if (k == "primary") {
                if (!e.is_object()) {
                    fault(cp, "{\"key\": …} or {\"control\": PATH}, with \"does\"");
                    continue;
                }
                const auto key = text(e, "key", cp), control = text(e, "control", cp);
                // True when both are given or neither is; exactly one must be.
                if (!key == !control) {
                    fault(cp, "one of \"key\" (a name, or CLASS.FIELD holding it) or \"control\" (a path)");
                    continue;
                }
                // All four are written together, so a scene's own primary replaces the default one
                // completely: giving a control clears a default key, and leaving out "does" clears
                // the default wording.
                out_.primary_key = key.value_or("");
                out_.primary_control = control.value_or("");
                out_.primary_does = text(e, "does", cp).value_or("");
                out_.latch = flag(e, "latch", cp);
            } else if (k == "keys") {
                if (!e.is_array()) {
                    fault(cp, "a list of {\"key\"|\"axis\": NAME, \"does\": …}");
                    continue;
                }
                for (std::size_t i = 0; i < e.size(); ++i) {
                    const std::string kp = cp + "/" + std::to_string(i);
                    if (!e[i].is_object()) {
                        fault(kp, "an object");
                        continue;
                    }
                    KeyNote n;
                    const auto key = text(e[i], "key", kp), axis = text(e[i], "axis", kp);
                    // The first half has already let through the case where exactly one is set, so
                    // the dereference in the second half has a value to read.
                    if (!key == !axis || (key ? *key : *axis).empty()) {
                        fault(kp, "one of \"key\" or \"axis\"");
                        continue;
                    }
                    n.kind = key ? "key" : "axis";
                    n.name = key ? *key : *axis;
                    n.does = text(e[i], "does", kp).value_or("");
                    out_.keys.push_back(std::move(n));
                }
            } else {
                fault(cp, "unknown key \"" + k + "\"" + did_you_mean(k, {"move", "primary", "keys"}));
            }
        }
    }

    // The names did_you_mean chooses from when a class is not found.
    static std::vector<std::string> class_list() {
        std::vector<std::string> out;
        for (const host::ClassInfo* c : host::Registry::get().classes()) out.push_back(c->name);
        return out;
    }

    std::string file_;
    Legend& out_;
};

// The legend for the active scene: the defaults of assets.json under the scene's own section. Read again
// only when either text changes.
const Legend& legend_of(Session& s) {
    // The two texts the legend was read from, kept to tell when it has to be read again.
    struct Cache {
        std::string assets, scene;
        Legend legend;
    };
    // One cache for the whole process, so a call for a session with other texts replaces it. The
    // returned reference, and pointers to glyphs inside it, hold until a call that finds changed
    // text.
    static Cache cache;
    const host::SceneLibrary& lib = s.world().library();
    const host::MapSection& a = lib.assets_map_section();
    const host::MapSection sc = lib.scene_map_section(s.world().active_scene_name());
    // The file's name is part of the key because faults carry it: the same text from another file
    // has to be read again for them to name the right place.
    const std::string ka = a.file + '\n' + a.json, ks = sc.file + '\n' + sc.json;
    static bool ready = false;
    if (!ready || ka != cache.assets || ks != cache.scene) {
        cache.assets = ka;
        cache.scene = ks;
        // Starts from an empty Legend, since Reader appends glyphs, watched facts, keys and errors
        // and would otherwise double them.
        cache.legend = Legend{};
        // The defaults must be read first, so that the scene's single values overwrite them and
        // not the other way round.
        Reader(a.file, cache.legend).read(a.json, false);
        Reader(sc.file, cache.legend).read(sc.json, true);
        ready = true;
    }
    return cache.legend;
}

// The first component of the class, or of one derived from it, that is not removed; null when
// there is none. A disabled component still counts.
host::Component* component_of(const host::Object& o, const host::ClassInfo& cls) {
    for (const auto& c : o.components())
        if (!c->removed() && c->class_info().is_a(cls)) return c.get();
    return nullptr;
}

// Whether the object meets all the conditions; an empty list is met. A missing component or a
// comparison that throws StepError counts as not met, so drawing goes on. With several components
// of one class, the first alone is compared.
bool holds(Session& s, const host::Object& o, const std::vector<Condition>& when) {
    for (const Condition& c : when) {
        host::Component* comp = component_of(o, *c.member.cls);
        if (!comp) return false;
        try {
            if (!compare_field(s, locate(*comp, c.member.member), c.op, c.value).ok) return false;
        } catch (const StepError&) {
            return false;
        }
    }
    return true;
}

// The first rule that fits wins, which is why a scene's rules sit before the defaults. The
// conditions are tested last, after the cheaper tag, name and class checks. Null means the object
// is not drawn by a glyph.
const Glyph* glyph_for(Session& s, const Legend& l, const host::Object& o) {
    for (const Glyph& g : l.glyphs) {
        if (!g.tag.empty() && o.tag() != g.tag) continue;
        // A rule's name may be the bare name, which can fit several objects, or the full path.
        if (!g.name.empty() && o.name() != g.name && o.path() != g.name) continue;
        if (g.cls && !component_of(o, *g.cls)) continue;
        if (!holds(s, o, g.when)) continue;
        return &g;
    }
    return nullptr;
}

// A UI object is one on a canvas.
bool on_canvas(const host::Object& o) {
    for (const host::Object* p = &o; p; p = p->parent())
        if (p->get_component<host::Canvas>()) return true;
    return false;
}

// What a person would call the control: its own text, else a text found among its children, else
// the object's name.
std::string label_of(const host::Object& o) {
    if (const auto* t = o.get_component<host::Text>()) return t->text;
    if (const auto* t = o.get_component_in_children<host::Text>()) return t->text;
    return o.name();
}

// Whether an enabled component takes pointer events, found by the PointerHandler interface rather
// than by a particular class.
bool pointer_driven(const host::Object& o) {
    for (const auto& c : o.components())
        if (!c->removed() && c->enabled() && dynamic_cast<const host::PointerHandler*>(c.get())) return true;
    return false;
}

// The path as one word of a step. A space would split it in two, so such a path is quoted.
std::string step_name(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : quote(path);
}

// A name in the legend's controls: a literal, or CLASS.FIELD naming the scene's single component whose
// field holds it.
std::string name_in(Session& s, const std::string& given) {
    const Token t{given, false, 1};
    // Text that does not have the shape of CLASS.FIELD is the name itself.
    if (!looks_like_class_member(t, false)) return given;
    try {
        std::vector<Token> toks{t};
        Args a("controls", "CLASS.FIELD", toks, ".");
        const ComponentTarget target = ComponentTarget::parse(a, 0);
        host::Component& c = target.resolve(s);
        const FieldRef f = locate(c, target.member.member);
        // A string is read straight from the field, because format_value writes strings for
        // display, in quotes, and those would become part of the key's name.
        if (f.type && f.type->kind == host::Kind::String) return *static_cast<const std::string*>(f.addr);
        return format_value(*f.type, f.addr);
    } catch (const StepError&) {
        // Empty stands for "cannot be told now"; shown_controls leaves such an entry out.
        return "";
    }
}

// Looks an object up by path or name, turning a StepError into null so that a legend naming
// something absent from the scene does not stop the map.
host::Object* find_object(Session& s, const std::string& name) {
    try {
        return ObjectName::parse(Token{name, false, 1}).find(s);
    } catch (const StepError&) {
        return nullptr;
    }
}

// One decimal: 12.34 becomes "12.3m". The sign is kept, which the distances along one axis rely
// on.
std::string metres(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fm", m);
    return buf;
}

// The angle to a point, clockwise from the viewer's forward, as a person says it.
std::string bearing(const host::Transform& from, host::Vec3 to) {
    const host::Vec3 d = to - from.position();
    host::Vec3 fwd = from.forward();
    const double yaw = std::atan2(fwd.x, fwd.z), dir = std::atan2(d.x, d.z);
    // The difference of two angles can leave the half circle, so it is brought into -180
    // (excluded) to 180. Facing 170 with the point at -170 gives -340, which becomes 20: "20 deg
    // right" and not nearly a full turn left.
    double a = (dir - yaw) * 180.0 / M_PI;
    while (a > 180.0) a -= 360.0;
    while (a <= -180.0) a += 360.0;
    const long deg = std::lround(std::fabs(a));
    // Ten degrees to either side pass as straight ahead, and likewise as straight behind.
    if (deg <= 10) return "ahead";
    if (deg >= 170) return "behind";
    return std::to_string(deg) + " deg " + (a > 0 ? "right" : "left");
}

// Ten marks and the numbers: 35 of 80 gives 4.375, rounded to 4, so "[####......] 35/80". Empty
// for an object without a HealthController, which callers take as nothing to show.
std::string health_bar(const host::Object& o) {
    const auto* hc = o.get_component<pkg::shooter::HealthController>();
    if (!hc) return "";
    if (hc->is_dead()) return "down";
    // A maximum below 1 is raised to 1 to keep the division defined, and health is held between 0
    // and the maximum so that `10 - filled` cannot go negative.
    const int max = std::max(1, hc->max_health), hp = std::clamp(hc->health(), 0, max);
    const int filled = static_cast<int>(std::lround(10.0 * hp / max));
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(10 - filled), '.') + "] " + std::to_string(hp) + "/" +
           std::to_string(max);
}

bool is_down(const host::Object& o) {
    const auto* hc = o.get_component<pkg::shooter::HealthController>();
    return hc && hc->is_dead();
}

// An object with the rule that draws it. Neither pointer is owned: one points into the world, the
// other into the cached legend, so a list of these must be used up before the scene or the legend
// changes.
struct Placed {
    const host::Object* object;
    const Glyph* glyph;
};

// Objects the legend draws, in scene order; an object inside a drawn (or skipped) one is part of it.
std::vector<Placed> placed_objects(Session& s, const Legend& l) {
    std::vector<Placed> out;
    // Objects already claimed by a rule, skipped ones included. A child is recognised by finding
    // an ancestor in here, which counts on parents being visited before their children.
    std::set<const host::Object*> taken;
    s.world().for_each_shown_object([&](const host::Object& o) {
        if (o.pending_removal() || on_canvas(o)) return;
        for (const host::Object* p = o.parent(); p; p = p->parent())
            if (taken.count(p)) return;
        // An object with no rule is not taken, so its children are still looked at on their own.
        const Glyph* g = glyph_for(s, l, o);
        if (!g) return;
        taken.insert(&o);
        if (!g->skip) out.push_back({&o, g});
    });
    return out;
}

// The object the map is centred on and distances are measured from: the one the legend follows,
// else a shown "Player", else a shown "MainCamera". A `follow` that finds nothing gives null and
// does not fall back to the tags.
const host::Object* viewer(Session& s, const Legend& l) {
    if (!l.follow.empty()) return find_object(s, l.follow);
    std::vector<host::Object*> found;
    s.world().find_all_with_tag("Player", found);
    for (const host::Object* o : found)
        if (o->shown() && !o->pending_removal()) return o;
    found.clear();
    s.world().find_all_with_tag("MainCamera", found);
    for (const host::Object* o : found)
        if (o->shown() && !o->pending_removal()) return o;
    return nullptr;
}

// The value as shown after the label. Whatever cannot be read at the moment, such as an object
// that is not there or a lookup that throws, comes out as "-", so one failing fact leaves the
// others in place.
std::string watched_value(Session& s, const Watch& w) {
    try {
        switch (w.kind) {
            case Watch::Kind::Field: {
                std::vector<Token> t;
                std::string err;
                tokenize(w.field, t, err);
                Args a("watch", "[PATH] CLASS.FIELD", t, ".");
                const ComponentTarget target = ComponentTarget::parse(a, 0);
                host::Component& c = target.resolve(s);
                const FieldRef f = locate(c, target.member.member);
                std::string v;
                // A component's on/off switch is read through the component itself; other members
                // go through their type and address.
                if (f.switch_of)
                    v = f.switch_of->enabled() ? "true" : "false";
                else
                    v = format_value(*f.type, f.addr);
                // The quotes of a formatted string are taken off for the lookup alone, so "values"
                // is written with plain keys: a field shown as "open" in quotes is looked up as
                // open. With no entry, the quoted form is shown.
                std::string bare = v;
                if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"')
                    bare = bare.substr(1, bare.size() - 2);
                if (auto it = w.values.find(bare); it != w.values.end()) return it->second;
                return v;
            }
            case Watch::Kind::Distance: {
                const host::Object* a = find_object(s, w.from);
                const host::Object* b = find_object(s, w.to);
                if (!a || !b) return "-";
                // From `from` to `to`, so a distance along one axis has a sign: from x = 2 to x =
                // -1 is "-3.0m". The straight-line form includes height and has none.
                const host::Vec3 d = b->transform().position() - a->transform().position();
                if (w.axis == "x") return metres(d.x);
                if (w.axis == "z") return metres(d.z);
                return metres(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            }
            case Watch::Kind::Count: {
                int n = 0;
                const bool by_tag = w.count.rfind("tag:", 0) == 0;
                const host::ClassInfo* cls = by_tag ? nullptr : host::Registry::get().find(w.count);
                s.world().for_each_shown_object([&](const host::Object& o) {
                    if (o.pending_removal()) return;
                    // substr(4) drops the "tag:" prefix. For a class, `cls` is not null here
                    // because read_watch refused unknown ones.
                    if (by_tag ? o.tag() != w.count.substr(4) : !component_of(o, *cls)) return;
                    // A tagged object inside one of the same tag is part of it (an enemy's head).
                    if (by_tag && o.parent() && o.parent()->tag() == o.tag()) return;
                    if (holds(s, o, w.when)) ++n;
                });
                return std::to_string(n);
            }
        }
    } catch (const StepError&) {
    }
    return "-";
}

// Walls and cover: static solids standing on the floor (the floor itself lies below it); and triggers, which
// only a picture of the map draws.
enum class Solid { none, wall, trigger };
// Sorts a collider for the maps. Objects with a glyph of their own, and whatever is inside them,
// are passed over so they are not drawn twice. The trigger test comes before the one for a body,
// so a trigger attached to a body still counts; a solid with a body does not, as it is not a fixed
// wall.
Solid standing_solid(const host::Collider& col, const std::set<const host::Object*>& drawn) {
    if (col.removed() || !col.is_active()) return Solid::none;
    if (col.object().pending_removal() || on_canvas(col.object())) return Solid::none;
    for (const host::Object* o = &col.object(); o; o = o->parent())
        if (drawn.count(o)) return Solid::none;
    if (col.is_trigger) return Solid::trigger;
    if (col.attached_body()) return Solid::none;
    const host::Bounds b = col.bounds();
    // Keeps what crosses the band from 0.3 to 2.5 in height. A slab whose top is at 0 is floor and
    // a beam starting at 3 is overhead, so both are left out; a crate from 0 to 1 is a wall.
    if (b.max().y <= 0.3f || b.min().y >= 2.5f) return Solid::none;
    return Solid::wall;
}

// Pads by characters rather than bytes, so columns line up with multi-byte names. Text already
// wider is left uncut and pushes the rest of its line along.
std::string pad(std::string s, std::size_t width) {
    const std::size_t n = host::utf8_length(s);
    if (n < width) s += std::string(width - n, ' ');
    return s;
}

}  // namespace

std::vector<std::string> map_errors(Session& s) {
    return legend_of(s).errors;
}

// What a person can do now, with the step that does it. The order is buttons and toggles, other
// controls on a canvas, marked things in the world, then axes and keys; world_parts numbers the
// entries in this order.
std::vector<Control> shown_controls(Session& s) {
    const Legend& l = legend_of(s);
    std::vector<Control> out, pointers;
    s.world().for_each_shown_object([&](const host::Object& o) {
        if (o.pending_removal() || !host::ui_visible(o)) return;
        const std::string path = o.path();
        // The legend's wording goes to the object whose full path equals the primary control; a
        // bare name there does not match.
        std::string does = path == l.primary_control && !l.primary_does.empty() ? l.primary_does : "";
        if (const auto* b = o.get_component<host::Button>(); b && b->is_active() && b->can_press()) {
            out.push_back({"button", b->label(), "press " + step_name(path), does});
        } else if (const auto* t = o.get_component<host::Toggle>(); t && t->is_active() && t->can_press()) {
            out.push_back({"button", label_of(o), "press " + step_name(path), does});
        } else if (on_canvas(o) && pointer_driven(o)) {
            // Held back in a list of their own so that they follow the buttons wherever they stand
            // in the scene.
            pointers.push_back({"control", label_of(o), "press " + step_name(path), does});
        }
    });
    out.insert(out.end(), pointers.begin(), pointers.end());
    // Things in the world a finger acts on, as the legend marks them.
    for (const Placed& p : placed_objects(s, l))
        if (p.glyph->control)
            out.push_back({"target", p.glyph->glyph + " " + p.object->name(),
                           "press " + step_name(p.object->path()), p.glyph->what});
    // Adds an axis or key under its resolved name. The first of the same kind and name stays, so
    // the calls below let the movement axis and the primary key keep their wording when the list
    // of keys repeats them.
    auto add_key = [&](const std::string& kind, const std::string& given, const std::string& does) {
        const std::string name = name_in(s, given);
        if (name.empty()) return;
        for (const Control& c : out)
            if (c.kind == kind && c.label == name) return;
        out.push_back({kind, name, kind == "axis" ? "axis " + name + " X Y" : "key tap " + name, does});
    };
    if (!l.move_axis.empty()) add_key("axis", l.move_axis, "move");
    if (!l.primary_key.empty()) add_key("key", l.primary_key, l.primary_does);
    for (const KeyNote& k : l.keys) add_key(k.kind, k.name, k.does);
    return out;
}

// The legend's controls with the names resolved as they stand now. Fields can change during play,
// so the result should be fetched again rather than kept. A name that cannot be resolved comes out
// empty.
LiveBindings live_bindings(Session& s) {
    const Legend& l = legend_of(s);
    LiveBindings b;
    if (!l.move_axis.empty()) b.move_axis = name_in(s, l.move_axis);
    if (!l.primary_key.empty()) b.primary_key = name_in(s, l.primary_key);
    b.primary_control = l.primary_control;
    b.primary_does = l.primary_does;
    b.latch = l.latch;
    return b;
}

// Builds the text view in separate parts. A positive `rows` or `cols` can shrink the legend's size
// but not enlarge it; zero or less takes the legend's own.
WorldParts world_parts(Session& s, int rows, int cols) {
    const Legend& l = legend_of(s);
    WorldParts parts;
    std::string out;
    // Faults of the legend head the map part, and appear even where no map is drawn.
    for (const auto& e : l.errors) out += "map: error: " + e + "\n";
    rows = rows > 0 ? std::min(rows, l.rows) : l.rows;
    cols = cols > 0 ? std::min(cols, l.cols) : l.cols;
    const host::Object* me = viewer(s, l);
    double cx = 0.0, cz = 0.0;
    if (l.center) {
        cx = l.center->first;
        cz = l.center->second;
    } else if (me) {
        cx = me->transform().position().x;
        cz = me->transform().position().z;
    }
    // Added after the centre is chosen, so it shifts a followed viewer as well as a fixed centre.
    cx += l.offset.first;
    cz += l.offset.second;
    // Half as wide as a row is deep, which keeps shapes in proportion in tall terminal cells.
    const double row_m = l.cell, col_m = l.cell / 2.0;
    // Cells hold strings and not chars because a glyph may take several bytes. A blank cell is
    // exactly " ", which the facing arrows test for.
    std::vector<std::vector<std::string>> grid(static_cast<std::size_t>(rows),
                                               std::vector<std::string>(static_cast<std::size_t>(cols), " "));
    // From world metres to a cell. With 21 rows, 41 columns and 2 m a row, a point 3 m right and 4
    // m up from the centre is column 20 + 3 = 23 and row 10 - 2 = 8; z grows upward while rows
    // count down. The cell is written even when it lies outside, and `fill` depends on that.
    auto cell_of = [&](double x, double z, int& r, int& c) {
        c = static_cast<int>(std::lround((x - cx) / col_m)) + cols / 2;
        r = rows / 2 - static_cast<int>(std::lround((z - cz) / row_m));
        return r >= 0 && r < rows && c >= 0 && c < cols;
    };
    auto put = [&](double x, double z, const std::string& g) {
        int r = 0, c = 0;
        if (cell_of(x, z, r, c)) grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = g;
    };
    // Covers a box seen from above. Its top left corner pairs the smallest x with the largest z,
    // because rows run downward. Corners off the map are clamped, so a wall longer than the map is
    // still drawn across it.
    auto fill = [&](const host::Bounds& b, const std::string& g) {
        int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        cell_of(b.min().x, b.max().z, r0, c0);
        cell_of(b.max().x, b.min().z, r1, c1);
        for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r)
            for (int c = std::max(0, c0); c <= std::min(cols - 1, c1); ++c)
                grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = g;
    };

    const std::vector<Placed> placed = placed_objects(s, l);
    bool walls = false;
    // Just the objects drawn with a glyph: a skipped one is not in here, so its standing solids
    // are still drawn as walls.
    std::set<const host::Object*> drawn;
    for (const Placed& p : placed) drawn.insert(p.object);
    // Walls and cover: static solids standing on the floor (the floor itself lies below it).
    for (const host::Component* c : s.world().all_of_type(host::Collider::static_class())) {
        const auto* col = static_cast<const host::Collider*>(c);
        if (standing_solid(*col, drawn) != Solid::wall) continue;
        fill(col->bounds(), l.wall);
        walls = true;
    }
    // Lines and areas first, then things, then characters, then the viewer on top.
    auto rank = [&](const Placed& p) {
        return p.object == me ? 3 : p.glyph->extent ? 0 : p.glyph->character ? 2 : 1;
    };
    std::vector<Placed> order = placed;
    // Later entries overwrite earlier ones in the grid, so the rank is the painting order. The
    // sort is stable to keep scene order among equals, and so the same picture from the same
    // state.
    std::stable_sort(order.begin(), order.end(),
                     [&](const Placed& a, const Placed& b) { return rank(a) < rank(b); });
    for (const Placed& p : order) {
        const host::Transform& t = p.object->transform();
        if (p.glyph->extent) {
            // Colliders are filled one by one, so a gap between two of them stays open. Without a
            // collider, the area shrinks to the single cell at its position.
            bool any = false;
            for (const auto& c : p.object->components())
                if (const auto* col = dynamic_cast<const host::Collider*>(c.get()); col && !col->removed()) {
                    fill(col->bounds(), p.glyph->glyph);
                    any = true;
                }
            if (!any) put(t.position().x, t.position().z, p.glyph->glyph);
            continue;
        }
        // Tested before the facing arrow, so something that is down shows its "x" and no
        // direction.
        if (is_down(*p.object)) {
            put(t.position().x, t.position().z, "x");
            continue;
        }
        put(t.position().x, t.position().z, p.glyph->glyph);
        if (p.glyph->heading) {
            host::Vec3 f = t.forward();
            const double yaw = std::atan2(f.x, f.z) * 180.0 / M_PI;  // 0 up the map, 90 right
            // Rounded to quarter turns and masked to 0 to 3, which also folds negative angles: -90
            // gives -1, and -1 & 3 is 3, the arrow to the left. -180 and 180 both give 2.
            const int q = static_cast<int>(std::lround(yaw / 90.0)) & 3;
            static const char* arrows[] = {"^", ">", "v", "<"};
            static const int dr[] = {-1, 0, 1, 0}, dc[] = {0, 1, 0, -1};
            int r = 0, c = 0;
            if (cell_of(t.position().x, t.position().z, r, c)) {
                // The arrow goes into the neighbouring cell on the side faced, and only if that
                // cell is on the map and blank, so it hides no wall or object.
                r += dr[q];
                c += dc[q];
                if (r >= 0 && r < rows && c >= 0 && c < cols &&
                    grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == " ")
                    grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = arrows[q];
            }
        }
    }

    // A menu has nothing in the world to show.
    if (!placed.empty() || me) {
        char scale[96];
        std::snprintf(scale, sizeof scale, "map  %gm a row, %gm a column, up is +z; centre %.1f, %.1f", row_m,
                      col_m, cx, cz);
        out += scale;
        out += "\n+" + std::string(static_cast<std::size_t>(cols), '-') + "+\n";
        for (const auto& row : grid) {
            out += "|";
            for (const auto& g : row) out += g;
            out += "|\n";
        }
        out += "+" + std::string(static_cast<std::size_t>(cols), '-') + "+\n";
    }
    // The swap hands the text over and leaves `out` empty for the next part.
    parts.map.swap(out);

    // The legend of what is on the map now.
    std::vector<std::string> legend;
    // Entries are told apart by their text, so ten objects of one rule with a "what" make one
    // entry, and everything that is down shares "x down".
    std::set<std::string> seen;
    for (const Placed& p : placed) {
        const std::string what = p.glyph->what.empty() ? p.object->name() : p.glyph->what;
        const std::string item = is_down(*p.object) ? "x down" : p.glyph->glyph + " " + what;
        if (seen.insert(item).second) legend.push_back(item);
    }
    if (!legend.empty()) {
        std::string line = "legend:";
        for (const auto& item : legend) line += "  " + item;
        if (walls) line += "  " + l.wall + " wall";
        if (std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return p.glyph->heading; }))
            line += "  ^>v< facing";
        out += line + "\n";
    }
    parts.legend.swap(out);

    // The nearest characters, from the viewer.
    if (me) {
        struct Near {
            double d;
            const Placed* p;
        };
        // Points into `placed`, which must stay unchanged while this list is in use.
        std::vector<Near> near;
        for (const Placed& p : placed) {
            if (!p.glyph->character || p.object == me) continue;
            // Measured on the ground plane, as the map shows it, so a character on a floor above
            // counts as near.
            const host::Vec3 d = p.object->transform().position() - me->transform().position();
            near.push_back({std::sqrt(d.x * d.x + d.z * d.z), &p});
        }
        std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
        if (!near.empty()) out += "nearest:\n";
        // Five at most, to keep the list short in a crowd.
        for (std::size_t i = 0; i < near.size() && i < 5; ++i) {
            const host::Object& o = *near[i].p->object;
            std::string line = "  " + (is_down(o) ? std::string("x") : near[i].p->glyph->glyph) + " " +
                               pad(o.path(), 22) + " " + pad(metres(near[i].d), 7) + " " +
                               pad(bearing(me->transform(), o.transform().position()), 11);
            const std::string hb = health_bar(o);
            if (!hb.empty()) line += " " + hb;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        if (const std::string hb = health_bar(*me); !hb.empty()) out += "you: " + hb + "\n";
    }
    parts.nearest.swap(out);

    if (!l.watch.empty()) {
        out += "watch:\n";
        for (const Watch& w : l.watch) out += "  " + w.label + ": " + watched_value(s, w) + "\n";
    }
    parts.watch.swap(out);

    const std::vector<Control> controls = shown_controls(s);
    if (!controls.empty()) {
        out += "controls:\n";
        int n = 0;
        for (const Control& c : controls) {
            std::string line;
            if (c.kind == "button" || c.kind == "control" || c.kind == "target") {
                // Numbers entries that can be pressed. Those past the ninth are still listed, but
                // with a blank in place of the digit.
                ++n;
                line = "  " + (n <= 9 ? std::to_string(n) : std::string(" ")) + " " + pad(c.kind, 7) + " " +
                       pad(quote(c.label), 18) + " " + c.step;
                if (c.kind == "control") line += " | hold " + quote(c.label) + " 2s";
            } else if (c.kind == "axis") {
                line = "    axis    " + pad(c.label, 18) + " axis " + c.label + " X Y";
            } else {
                line = "    key     " + pad(c.label, 18) + " hold " + c.label + " 1s | key tap " + c.label;
            }
            if (!c.does.empty()) line += "  (" + c.does + ")";
            out += line + "\n";
        }
    }
    parts.controls.swap(out);
    return parts;
}

// The whole text view. The parts already end in newlines or are empty, so they join without
// separators.
std::string world_view(Session& s, int rows, int cols) {
    const WorldParts p = world_parts(s, rows, cols);
    return p.map + p.legend + p.nearest + p.watch + p.controls;
}

// The same scene as world_parts, as shapes in world metres and not in cells. Shapes are in
// painting order, with walls and triggers first, then lines, then objects by rank, so drawing them
// in sequence puts the viewer on top.
MapModel map_model(Session& s) {
    const Legend& l = legend_of(s);
    MapModel m;
    const host::Object* me = viewer(s, l);
    if (me) {
        m.has_viewer = true;
        m.viewer_x = me->transform().position().x;
        m.viewer_z = me->transform().position().z;
    }
    if (l.center) {
        m.centre_x = l.center->first;
        m.centre_z = l.center->second;
    } else {
        m.centre_x = m.viewer_x;
        m.centre_z = m.viewer_z;
    }
    m.centre_x += l.offset.first;
    m.centre_z += l.offset.second;
    // The height in metres that the text map would cover: 2 m by 21 rows is 42 m.
    m.span = l.cell * l.rows;

    const std::vector<Placed> placed = placed_objects(s, l);
    std::set<const host::Object*> drawn;
    for (const Placed& p : placed) drawn.insert(p.object);
    // Sets the shape's own point to the middle of the box too, replacing a position set earlier.
    auto box = [](MapShape& sh, const host::Bounds& b) {
        sh.min_x = b.min().x;
        sh.min_z = b.min().z;
        sh.max_x = b.max().x;
        sh.max_z = b.max().z;
        sh.x = b.center.x;
        sh.z = b.center.z;
    };
    for (const host::Component* c : s.world().all_of_type(host::Collider::static_class())) {
        const auto* col = static_cast<const host::Collider*>(c);
        const Solid kind = standing_solid(*col, drawn);
        if (kind == Solid::none) continue;
        MapShape sh;
        sh.form = kind == Solid::wall ? MapShape::Form::wall : MapShape::Form::trigger;
        sh.kind = kind == Solid::wall ? "wall" : "trigger";
        sh.glyph = kind == Solid::wall ? l.wall : "";
        sh.path = col->object().path();
        box(sh, col->bounds());
        m.shapes.push_back(std::move(sh));
    }
    for (const host::Component* c : s.world().all_of_type(host::LineDrawer::static_class())) {
        const auto* line = static_cast<const host::LineDrawer*>(c);
        // A line with no points is passed over here, which is what lets front() below be called.
        if (line->removed() || !line->is_active() || line->object().pending_removal() || line->points.empty())
            continue;
        MapShape sh;
        sh.form = MapShape::Form::line;
        sh.kind = "line";
        sh.path = line->object().path();
        for (const host::Vec3& p : line->points) sh.points.emplace_back(p.x, p.z);
        sh.x = sh.points.front().first;
        sh.z = sh.points.front().second;
        m.shapes.push_back(std::move(sh));
    }
    // The same ranking as in world_parts; the two have to be changed together for both maps to
    // stack objects alike.
    auto rank = [&](const Placed& p) {
        return p.object == me ? 3 : p.glyph->extent ? 0 : p.glyph->character ? 2 : 1;
    };
    std::vector<Placed> order = placed;
    std::stable_sort(order.begin(), order.end(),
                     [&](const Placed& a, const Placed& b) { return rank(a) < rank(b); });
    for (const Placed& p : order) {
        const host::Transform& t = p.object->transform();
        MapShape sh;
        sh.kind = p.glyph->what.empty() ? p.object->name() : p.glyph->what;
        sh.glyph = p.glyph->glyph;
        sh.path = p.object->path();
        sh.x = t.position().x;
        sh.z = t.position().z;
        sh.viewer = p.object == me;
        sh.character = p.glyph->character;
        sh.control = p.glyph->control;
        sh.down = is_down(*p.object);
        if (const auto* hc = p.object->get_component<pkg::shooter::HealthController>()) {
            const int max = std::max(1, hc->max_health);
            // A share from 0 to 1, with the same guards as health_bar. An object without a
            // HealthController keeps the shape's default.
            sh.health = static_cast<float>(std::clamp(hc->health(), 0, max)) / static_cast<float>(max);
        }
        if (p.glyph->heading) {
            const host::Vec3 f = t.forward();
            sh.faces = true;
            // In degrees, 0 toward +z and 90 toward +x, not rounded to quarter turns as in the
            // text map.
            sh.heading = std::atan2(f.x, f.z) * 180.0 / M_PI;
        }
        if (p.glyph->extent) {
            sh.form = MapShape::Form::area;
            bool any = false;
            // One box around all the colliders, so unlike the text map it also covers a gap
            // between them.
            host::Bounds all;
            for (const auto& c : p.object->components())
                if (const auto* col = dynamic_cast<const host::Collider*>(c.get()); col && !col->removed()) {
                    // The first box is copied instead of joined, since growing the default one
                    // would pull its own place into the area.
                    if (!any)
                        all = col->bounds();
                    else
                        all.encapsulate(col->bounds());
                    any = true;
                }
            if (any)
                box(sh, all);
            else
                sh.form = MapShape::Form::thing;
        }
        m.shapes.push_back(std::move(sh));
    }
    // False for a scene with neither placed objects nor a viewer, such as a menu; walls or lines
    // alone do not make it a world.
    m.world = !placed.empty() || me;
    return m;
}

}  // namespace moxie::app
