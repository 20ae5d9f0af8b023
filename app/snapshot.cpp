/*
 * Reads a world and writes it out as text in three depths: what the screen shows, the object tree,
 * and a full dump of the state. The screen text and the tree leave out what is hidden, removed or
 * repeated, each by its own rules, while the dump keeps removed and pending things and marks them.
 * state_hash condenses the dump, so a change to the dump's wording, order or number format changes
 * every hash and breaks comparison with hashes recorded before.
 */
#include "app/snapshot.h"

#include <cinttypes>
#include <cstdio>
#include <set>

#include "app/text.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/input.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

// A text on the button's own object wins over one below it; null when there is neither.
const host::Text* label_text(const host::Button& b) {
    if (const auto* t = b.object().get_component<host::Text>()) return t;
    return b.object().get_component_in_children<host::Text>(true);
}

}  // namespace

// Buttons and toggles are ruled out first, even if they also handle pointers, because the snapshot
// has lines of its own for them.
bool pointer_control(const host::Object& o) {
    if (o.get_component<host::Button>() || o.get_component<host::Toggle>()) return false;
    bool handles = false;
    // PointerHandler is looked for with dynamic_cast on each component; a removed or disabled
    // handler does not count.
    for (const auto& c : o.components())
        if (!c->removed() && c->enabled() && dynamic_cast<const host::PointerHandler*>(c.get()))
            handles = true;
    if (!handles) return false;
    // The search starts at the object itself, so a canvas on the same object is enough. Running
    // out of parents means it is not on a canvas.
    for (const host::Object* p = &o; p; p = p->parent())
        if (p->get_component<host::Canvas>()) return true;
    return false;
}

std::string control_label(const host::Object& o) {
    const host::Text* t = o.get_component<host::Text>();
    if (!t) t = o.get_component_in_children<host::Text>();
    return t ? t->text : o.name();
}

namespace {

// Writes the lines for one object only; the walk over the objects is the caller's. The labels set
// holds texts already shown as part of a button or control, and texts found in it are skipped.
void snapshot_object(const host::Object& o, std::set<const host::Component*>& labels, std::string& out) {
    if (!host::ui_visible(o)) return;
    const std::string path = o.path();
    const bool control = pointer_control(o);
    if (control) {
        out += path + "  control " + quote(control_label(o)) + "\n";
        // Repeats the lookup in control_label to get the text itself, not its string. The two must
        // agree, or the label would be listed a second time as a text.
        const host::Text* t = o.get_component<host::Text>();
        if (!t) t = o.get_component_in_children<host::Text>();
        if (t) labels.insert(t);
    }
    for (const auto& cp : o.components()) {
        const host::Component* c = cp.get();
        if (c->removed()) continue;
        // ref_cast is given a non-const pointer here, hence the const_cast; the component is only
        // read. The chain gives each component at most one line, by the first type that matches.
        if (const auto* b = host::ref_cast<host::Button>(const_cast<host::Component*>(c))) {
            if (!b->is_active()) continue;
            out += path + "  button " + quote(b->label());
            if (!b->can_press()) out += " (not interactable)";
            out += "\n";
        } else if (const auto* t = host::ref_cast<host::Text>(const_cast<host::Component*>(c))) {
            if (!t->is_active() || labels.count(t)) continue;
            out += path + "  text " + quote(t->text) + "\n";
        } else if (const auto* im = host::ref_cast<host::Image>(const_cast<host::Component*>(c))) {
            // Only a partly filled image says something, such as a progress bar at 0.4; a fill of
            // 1 or more is left out.
            if (!im->is_active() || im->fill_amount() >= 1.0f) continue;
            out += path + "  image fill " + host::str(im->fill_amount()) + "\n";
        } else if (const auto* s = host::ref_cast<host::Slider>(const_cast<host::Component*>(c))) {
            if (!s->is_active()) continue;
            out += path + "  slider " + host::str(s->value()) + " (" + host::str(s->min_value) + ".." +
                   host::str(s->max_value) + ")" + (s->can_drag() ? "" : " (not interactable)") + "\n";
        } else if (const auto* g = host::ref_cast<host::Toggle>(const_cast<host::Component*>(c))) {
            if (!g->is_active()) continue;
            out += path + "  toggle " + (g->is_on() ? "on" : "off") +
                   (g->can_press() ? "" : " (not interactable)") + "\n";
        } else if (const auto* f = host::ref_cast<host::InputField>(const_cast<host::Component*>(c))) {
            if (!f->is_active()) continue;
            out += path + "  input " + quote(f->text()) + (f->can_type() ? "" : " (not interactable)") + "\n";
        }
    }
}

const char* level_prefix(host::LogLevel l) {
    switch (l) {
        case host::LogLevel::info:
            return "";
        case host::LogLevel::warning:
            return "warning: ";
        case host::LogLevel::error:
            return "error: ";
    }
    // Reached only by a value outside the cases above, which then prints without a prefix.
    return "";
}

}  // namespace

// An info entry has no prefix, so "ready" logged at frame 12 reads "[12] ready", and the same text
// as an error reads "[12] error: ready".
std::string log_line_text(std::size_t i) {
    const auto& e = host::the_log().entries().at(i);
    std::string out = "[";
    out += std::to_string(e.frame);
    out += "] ";
    out += level_prefix(e.level);
    out += e.text;
    return out;
}

std::string screen_snapshot(const host::World& w, std::size_t log_lines) {
    std::string out = "scene " +
                      (w.active_scene_name().empty() ? std::string("(none)") : w.active_scene_name()) +
                      "  frame " + std::to_string(w.frame()) + "  time " + seconds_text(w.unscaled_now_us());
    // The scaled clock appears only once it has drifted from the unscaled one, which keeps the
    // usual header short.
    if (w.now_us() != w.unscaled_now_us()) out += " (scaled " + seconds_text(w.now_us()) + ")";
    out += "  timescale " + host::str(w.time_scale()) + "\n";
    // A button shows its label; the text that makes the label is not listed again.
    std::set<const host::Component*> labels;
    // Gathered in full before the walk, so a label is left out even if its text is visited before
    // its button.
    for (const host::Component* c : w.all_of_type(host::Button::static_class()))
        if (const host::Text* t = label_text(*static_cast<const host::Button*>(c))) labels.insert(t);
    w.for_each_shown_object([&](const host::Object& o) { snapshot_object(o, labels, out); });
    const auto& log = host::the_log().entries();
    if (!log.empty() && log_lines > 0) {
        // With 12 entries and 5 wanted it starts at 7 and prints 7 to 11. The comparison comes
        // first because the sizes are unsigned: 3 - 5 would wrap to a huge index.
        const std::size_t from = log.size() > log_lines ? log.size() - log_lines : 0;
        out += "log:\n";
        for (std::size_t i = from; i < log.size(); ++i) out += "  " + log_line_text(i) + "\n";
    }
    return out;
}

namespace {

// An object about to be removed is left out together with everything below it. Each level indents
// by two spaces.
void tree_object(const host::Object& o, int depth, std::string& out) {
    if (o.pending_removal()) return;
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name();
    // The object's own switch is tested first, so "hidden by a parent" means that it is on itself
    // and something above it is off.
    if (!o.shown_self())
        out += " (hidden)";
    else if (!o.shown())
        out += " (hidden by a parent)";
    if (!o.components().empty()) {
        out += "  [";
        // A flag and not an index, since removed components are skipped and the first one printed
        // may not be the first in the list.
        bool first = true;
        for (const auto& c : o.components()) {
            if (c->removed()) continue;
            out += (first ? "" : ", ") + c->class_info().name + (c->enabled() ? "" : " (off)");
            first = false;
        }
        out += "]";
    }
    out += "\n";
    for (const host::Object* ch : o.children()) tree_object(*ch, depth + 1, out);
}

// Calls itself for the base class, so the root's fields come first and the most derived ones last.
// Only fields listed in the class info are written here; a difference in some other member does
// not show in these lines.
void dump_fields(const host::ClassInfo& cls, const host::Component& c, std::string& out) {
    // Base classes first, so a field's place does not depend on how deep the class is.
    if (cls.base) dump_fields(*cls.base, c, out);
    for (const auto& f : cls.fields) {
        out += "    ";
        out += f.key;
        out += " = ";
        out += format_value(*f.type, f.addr(const_cast<host::Component*>(&c)));
        out += '\n';
    }
}

// Unlike the tree, this keeps objects pending removal and removed components, each marked, because
// they are still part of the state being compared. The pose is local, so moving a parent changes
// the pose on the parent's line and not on its children's.
void dump_object(const host::Object& o, std::string& out) {
    const auto& t = o.transform();
    const host::Vec3 p = t.local_position(), s = t.local_scale();
    const host::Quat q = t.local_rotation();
    out += "object " + o.path() + " shown " + (o.shown_self() ? "1" : "0") +
           (o.pending_removal() ? " pending" : "") + " tag " + quote(o.tag()) + " layer " +
           std::to_string(o.layer()) + " pos [" + host::str(p.x) + ", " + host::str(p.y) + ", " +
           host::str(p.z) + "] rot [" + host::str(q.x) + ", " + host::str(q.y) + ", " + host::str(q.z) +
           ", " + host::str(q.w) + "] scale [" + host::str(s.x) + ", " + host::str(s.y) + ", " +
           host::str(s.z) + "]\n";
    for (const auto& c : o.components()) {
        out += "  ";
        out += c->class_info().name;
        out += c->enabled() ? " on" : " off";
        if (c->is_active()) out += " active";
        if (c->removed()) out += " removed";
        out += '\n';
        dump_fields(c->class_info(), *c, out);
    }
    for (const host::Object* ch : o.children()) dump_object(*ch, out);
}

}  // namespace

// Without a root, every root object is printed in turn; with one, the indentation starts from zero
// at that object.
std::string scene_tree(const host::World& w, const host::Object* root) {
    std::string out;
    if (root) {
        tree_object(*root, 0, out);
        return out;
    }
    for (const host::Object* r : w.roots()) tree_object(*r, 0, out);
    return out;
}

// Clocks are written as whole microseconds, not as the rounded-for-reading text of the snapshot,
// so a difference of one shows. With null prefs there are no pref lines, so both sides of a
// comparison must pass a store or both leave it out.
std::string state_dump(const host::World& w, const host::Prefs* prefs) {
    std::string out = "scene " + quote(w.active_scene_name()) + "\n";
    out += "frame " + std::to_string(w.frame()) + " unscaled " + std::to_string(w.unscaled_now_us()) +
           " scaled " + std::to_string(w.now_us()) + " timescale " + host::str(w.time_scale()) + " fixed " +
           host::str(w.fixed_delta()) + "\n";
    // The const_cast is needed to call app() through a const world; the state is only read.
    auto& app = const_cast<host::World&>(w).app();
    out += "app quit " + std::string(app.quit_requested ? "1" : "0") + " quality " +
           std::to_string(app.quality_level) + " orientation " + quote(app.orientation) + " sleep " +
           std::to_string(app.sleep_timeout) + " vibrations " + std::to_string(app.vibrations) + " memory " +
           std::to_string(app.device_memory_mb) + " online " + (app.internet_reachable ? "1" : "0") + "\n";
    // The random stream, read from a copy: two runs that drew different numbers differ from there on.
    host::Random stream = const_cast<host::World&>(w).random();
    // Drawing a number advances only the copy. Taking it from the world's own generator would make
    // hashing a frame change the game that follows.
    out += "random " + std::to_string(stream.next_u32()) + "\n";
    for (const auto& u : app.opened_urls) out += "url " + quote(u) + "\n";
    if (const auto* a = w.service<host::AudioService>())
        for (const auto& p : a->plays())
            out += "played " + quote(p.clip) + " on " + std::string(p.source_path) + " frame " +
                   std::to_string(p.frame) + " volume " + host::str(p.volume) + "\n";
    for (const host::Object* r : w.roots()) dump_object(*r, out);
    // Entries keep the order in which the store lists them, and the type is part of the line, so
    // int 1 and float 1 under one key differ.
    if (prefs)
        for (const auto& e : prefs->entries()) {
            switch (e.type) {
                case host::Prefs::Type::Int:
                    out += "pref int " + quote(e.key) + " " + std::to_string(e.i) + "\n";
                    break;
                case host::Prefs::Type::Float:
                    out += "pref float " + quote(e.key) + " " + host::str(e.f) + "\n";
                    break;
                case host::Prefs::Type::String:
                    out += "pref string " + quote(e.key) + " " + quote(e.s) + "\n";
                    break;
            }
        }
    return out;
}

// The whole dump is built for every call, so the cost grows with the scene and the profile.
std::string state_hash(const host::World& w, const host::Prefs* prefs) {
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned char so that a byte of 0x80 or more is not sign-extended, which would make
    // the hash depend on the platform's char.
    for (unsigned char c : state_dump(w, prefs)) {
        // XOR first, then multiply, with the product wrapping at 64 bits. Swapping the two or
        // changing a constant gives different hashes for the same state.
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the closing NUL. Leading zeros are kept, so hashes have one width and can
    // be compared as strings.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

}  // namespace moxie::app
