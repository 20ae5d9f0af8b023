// The inspector: the scene tree, the selected object's components with every registered field (written
// with the `set` step where a step can write it), the log and the profile.
#include <algorithm>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/text.h"
#include "app/values.h"
#include "app/window/window_impl.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Registry.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

// False sends the inspector's field row an empty step, so the value is drawn as plain wrapped text
// and cannot be clicked into an editor.
bool settable(host::Kind k) {
    return k != host::Kind::Curve && k != host::Kind::Event && k != host::Kind::Map &&
           k != host::Kind::Binding;
}

// The limit counts bytes and the ellipsis comes on top of it, so a shortened string can be
// slightly longer than n. Text of exactly n bytes is returned whole.
std::string shorten(const std::string& s, std::size_t n = 160) {
    return s.size() <= n ? s : host::utf8_prefix(s, n) + "…";
}

}  // namespace

// Runs once per drawn frame and reads the live world without writing to it. Edits leave as step
// text through queue, and the values on screen change when a later frame reads the new state back.
void Window::Impl::draw_inspector(float x, float y, float w, float h) {
    Session& s = run->session();
    host::World& world = s.world();
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("Inspector", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    // The three pages as buttons of our own: ImGui's tab bar missed the first click on a page after a
    // click elsewhere in the window.
    static const char* const pages[] = {"Objects", "Log", "Profile"};
    for (int i = 0; i < 3; ++i) {
        if (i) ImGui::SameLine();
        // Taken before the button can change inspector_page, so the style push and pop still match
        // on the frame where the page switches.
        const bool on = inspector_page == i;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(pages[i])) inspector_page = i;
        if (on) ImGui::PopStyleColor();
        remember(std::string("Inspector/") + pages[i]);
    }
    ImGui::Separator();

    // A value shown as text; a click makes it editable and Enter runs `step VALUE`.
    auto editable = [&](const std::string& key, const std::string& value, const std::string& step) {
        // One key is held for the whole window, so at most one row is an input box at a time. The
        // key has to identify the row uniquely and stay the same from frame to frame, or the box
        // would vanish or show up on another row.
        if (edit_key == key) {
            ImGui::SetNextItemWidth(-1);
            // Focus is requested only on the first frame of an edit. Asking again each frame would
            // pull the keyboard back and a click elsewhere could not end the edit.
            if (edit_focus) {
                ImGui::SetKeyboardFocusHere();
                edit_focus = false;
            }
            if (ImGui::InputText("##edit", edit_buf, sizeof edit_buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
                // Uses the step stored when the edit began, followed by the text as typed. Nothing
                // is parsed here, so whatever runs the step has to judge the value.
                queue(edit_step + " " + edit_buf);
                edit_key.clear();
            } else if (ImGui::IsItemDeactivated()) {
                edit_key.clear();  // Escape, or a click elsewhere: nothing written
            }
            return;
        }
        if (step.empty()) {
            // The value goes through "%s" because it may itself contain percent signs, which ImGui
            // would otherwise read as a format.
            ImGui::TextWrapped("%s", shorten(value).c_str());
        } else if (ImGui::Selectable(shorten(value).c_str())) {
            edit_key = key;
            edit_step = step;
            // Filled from the full value, not the shortened text on screen, so pressing Enter does
            // not write the ellipsis back. The copy is bounded by the size of edit_buf.
            std::snprintf(edit_buf, sizeof edit_buf, "%s", value.c_str());
            edit_focus = true;
        }
        remember(key);
        // 160 matches the default limit of shorten: a longer value was cut in the row, so hovering
        // shows up to 2000 bytes of it. Editable rows get the tooltip at any length, for the hint.
        if (ImGui::IsItemHovered() && (value.size() > 160 || !step.empty()))
            ImGui::SetTooltip("%s%s", shorten(value, 2000).c_str(),
                              step.empty() ? "" : ("\nclick to edit: " + step + " VALUE").c_str());
    };

    if (inspector_page == 0) {
        // The tree takes 42% of the height that is left, and the components below fill the rest,
        // each scrolling on its own.
        const float tree_h = std::floor(ImGui::GetContentRegionAvail().y * 0.42f);
        ImGui::BeginChild("##tree", ImVec2(0, tree_h), true);
        // The lambda receives itself as self because a lambda has no name to call itself by.
        auto node = [&](auto&& self, const host::Object& o) -> void {
            if (o.pending_removal()) return;
            const std::string path = o.path();
            ImGuiTreeNodeFlags f = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
            // A leaf reports itself open but pushes nothing, so it must not be popped. The test
            // for children before TreePop below is the other half of this rule.
            if (o.children().empty()) f |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
            if (path == selected_path) f |= ImGuiTreeNodeFlags_Selected;
            // Opens the ancestors of the selected object. The added slash keeps similar names
            // apart: with "Town/Cars/Van" selected, "Town" and "Town/Cars" open, but "Town/Car"
            // does not, since "Town/Car/" is no prefix.
            if (reveal && selected_path.rfind(path + "/", 0) == 0) ImGui::SetNextItemOpen(true);
            if (!o.shown())
                ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
            const std::string label = o.name() + (!o.shown_self() ? "  (hidden)" : "");
            // The path is the ImGui id and the label is only display text, so a node keeps its
            // open state when "(hidden)" comes or goes.
            const bool open = ImGui::TreeNodeEx(path.c_str(), f, "%s", label.c_str());
            if (!o.shown()) ImGui::PopStyleColor();
            // A click that opened or closed the node through its arrow does not change the
            // selection.
            if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_path = path;
            if (reveal && path == selected_path) ImGui::SetScrollHereY();
            if (open && !o.children().empty()) {
                for (const host::Object* c : o.children()) self(self, *c);
                ImGui::TreePop();
            }
        };
        for (const host::Object* r : world.roots()) node(node, *r);
        // Cleared after one full walk of the tree; left set, it would reopen the ancestors and
        // scroll back every frame. While another page is open this is not reached, so the request
        // waits for the Objects page.
        reveal = false;
        ImGui::EndChild();

        ImGui::BeginChild("##components", ImVec2(0, 0), false);
        // Looked up by path each frame rather than kept as a pointer, so an object that has gone
        // away gives null here instead of a dangling pointer.
        host::Object* o = selected_path.empty() ? nullptr : world.find_path(selected_path);
        if (!o) {
            ImGui::TextDisabled(selected_path.empty() ? "pick an object in the tree or on the map"
                                                      : "the object is gone");
        } else {
            const std::string pw = path_word(selected_path);
            ImGui::Text("%s%s", selected_path.c_str(), o->shown() ? "" : "  (not shown)");
            if (!o->tag().empty() && o->tag() != "Untagged") ImGui::TextDisabled("tag %s", o->tag().c_str());
            const host::Vec3 p = o->transform().position();
            char pos[96];
            std::snprintf(pos, sizeof pos, "%s %s %s", host::str(p.x).c_str(), host::str(p.y).c_str(),
                          host::str(p.z).c_str());
            ImGui::TextUnformatted("position");
            ImGui::SameLine(110);
            // The three numbers are edited as one text: typing "1 0 2.5" queues the move step with
            // the object's path word and then those numbers.
            editable(selected_path + "#position", pos, "move " + pw);
            int index = 0;
            for (const auto& cp : o->components()) {
                host::Component& c = *cp;
                if (c.removed()) continue;
                // Separates the ids of two components of the same class, whose headers and
                // checkboxes have equal labels. Removed components use up no index.
                ImGui::PushID(index++);
                const host::ClassInfo& cls = c.class_info();
                if (ImGui::CollapsingHeader(cls.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    // The checkbox flips this local copy, and the component itself is left to the
                    // queued step. The next frame reads enabled() afresh, so the box shows what
                    // the component really holds.
                    bool on = c.enabled();
                    if (ImGui::Checkbox("enabled", &on))
                        queue("set " + pw + " " + cls.name + ".enabled " + (on ? "true" : "false"));
                    // Collected from the object's own class up to its root base, then reversed:
                    // for C derived from B derived from A, the fields of A come first and those of
                    // C last.
                    std::vector<const host::ClassInfo*> chain;
                    for (const host::ClassInfo* k = &cls; k; k = k->base) chain.push_back(k);
                    std::reverse(chain.begin(), chain.end());
                    if (ImGui::BeginTable("##fields", 2,
                                          ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
                        for (const host::ClassInfo* k : chain)
                            for (const host::FieldInfo& f : k->fields) {
                                ImGui::TableNextRow();
                                ImGui::TableNextColumn();
                                if (f.run_time)
                                    ImGui::TextDisabled("%s", f.key.c_str());
                                else
                                    ImGui::TextUnformatted(f.key.c_str());
                                // The hover test refers to the last item, the field's name, so it
                                // has to come before the value is drawn.
                                if (f.run_time && ImGui::IsItemHovered()) ImGui::SetTooltip("run-time state");
                                ImGui::TableNextColumn();
                                const std::string value = format_value(*f.type, f.addr(&c));
                                // The index was already advanced by PushID above, so the first
                                // component's keys carry 1. It keeps equal field names in
                                // different components from sharing one editor.
                                const std::string key =
                                    selected_path + "#" + std::to_string(index) + "." + f.key;
                                // An editable value is its own ImGui label, so two fields that
                                // both read "0" would share an id without this.
                                ImGui::PushID(f.key.c_str());
                                // The step names the object's own class even for a field declared
                                // in a base class.
                                editable(
                                    key, value,
                                    settable(f.type->kind) ? "set " + pw + " " + cls.name + "." + f.key : "");
                                ImGui::PopID();
                            }
                        ImGui::EndTable();
                    }
                }
                ImGui::PopID();
            }
        }
        ImGui::EndChild();
    }

    if (inspector_page == 1) {
        const auto& log = host::the_log().entries();
        ImGui::BeginChild("##log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        // Only the rows in view are formatted and drawn, which keeps a long log cheap. The clipper
        // assumes rows of equal height, so these lines must not wrap.
        ImGuiListClipper clip;
        clip.Begin(static_cast<int>(log.size()));
        while (clip.Step())
            for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) {
                const auto& e = log[static_cast<std::size_t>(i)];
                const ImVec4 col = e.level == host::LogLevel::error ? ImVec4(1, 0.45f, 0.4f, 1)
                                   : e.level == host::LogLevel::warning
                                       ? ImVec4(1, 0.85f, 0.4f, 1)
                                       : ImGui::GetStyleColorVec4(ImGuiCol_Text);
                ImGui::TextColored(col, "%s", log_line_text(static_cast<std::size_t>(i)).c_str());
            }
        // Follows new entries only while the view is within 4 pixels of the end, so scrolling up
        // to read holds its place.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
    }

    if (inspector_page == 2) {
        const auto entries = s.prefs().entries();
        if (entries.empty()) ImGui::TextDisabled("the profile is empty");
        if (ImGui::BeginTable("##prefs", 3, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            for (const auto& e : entries) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                // These words are also the type argument of the "pref set" step below, so changing
                // one changes the step.
                const char* type = e.type == host::Prefs::Entry::Type::Int     ? "int"
                                   : e.type == host::Prefs::Entry::Type::Float ? "float"
                                                                               : "string";
                ImGui::TextDisabled("%s", type);
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(e.key.c_str());
                ImGui::TableNextColumn();
                // Strings are shown quoted because the edited text is appended to the step
                // unchanged; the key is quoted for the same step.
                const std::string value = e.type == host::Prefs::Entry::Type::Int     ? std::to_string(e.i)
                                          : e.type == host::Prefs::Entry::Type::Float ? host::str(e.f)
                                                                                      : quote(e.s);
                ImGui::PushID(e.key.c_str());
                editable("pref#" + e.key, value, std::string("pref set ") + type + " " + quote(e.key));
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

}  // namespace moxie::app
