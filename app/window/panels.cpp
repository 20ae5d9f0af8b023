// The game's UI as a person sees it: a panel per shown child of each drawn canvas, placed at its screen
// rectangle when the scene gives one, else side by side as columns. A press, a drag or typing becomes the
// step the prompt would run (`press`, `pointer down|up`, `drag`, `type`).
#include <algorithm>
#include <set>

#include "app/session.h"
#include "app/snapshot.h"
#include "app/text.h"
#include "app/window/window_impl.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

const host::Text* label_text(const host::Button& b) {
    if (const auto* t = b.object().get_component<host::Text>()) return t;
    return b.object().get_component_in_children<host::Text>(true);
}

bool has_canvas_above(const host::Object& o) {
    for (const host::Object* p = o.parent(); p; p = p->parent())
        if (p->get_component<host::Canvas>()) return true;
    return false;
}

// Whether a panel would show anything: a widget below it that is drawn.
bool shows_something(const host::Object& root) {
    std::vector<const host::Object*> todo{&root};
    while (!todo.empty()) {
        const host::Object* o = todo.back();
        todo.pop_back();
        if (!o->shown() || o->pending_removal()) continue;
        if (pointer_control(*o)) return true;
        for (const auto& c : o->components()) {
            if (c->removed() || !c->is_active()) continue;
            if (const auto* t = dynamic_cast<const host::Text*>(c.get()); t && !t->text.empty()) return true;
            if (const auto* im = dynamic_cast<const host::Image*>(c.get()); im && im->fill_amount() < 1.0f)
                return true;
            if (dynamic_cast<const host::Button*>(c.get()) || dynamic_cast<const host::Slider*>(c.get()) ||
                dynamic_cast<const host::Toggle*>(c.get()) || dynamic_cast<const host::InputField*>(c.get()))
                return true;
        }
        for (const host::Object* c : o->children()) todo.push_back(c);
    }
    return false;
}

// The panels of the screen: each shown child of a drawn top-level canvas.
struct Panel {
    const host::Object* root;
    const host::ScreenRect* rect;  // null: laid out as a column
};

}  // namespace

void Window::Impl::draw_screen(float x, float y, float w, float h) {
    const host::World& world = run->session().world();
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("Screen", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_HorizontalScrollbar);

    std::set<const host::Component*> labels;
    for (const host::Component* c : world.all_of_type(host::Button::static_class()))
        if (const host::Text* t = label_text(*static_cast<const host::Button*>(c))) labels.insert(t);

    std::vector<Panel> panels;
    const host::ScreenRect* reference = nullptr;  // the canvas's own rectangle: the screen's size
    for (const host::Component* c : world.all_of_type(host::Canvas::static_class())) {
        const auto* canvas = static_cast<const host::Canvas*>(c);
        const host::Object& o = canvas->object();
        if (canvas->removed() || !canvas->is_active() || o.pending_removal() || !host::ui_visible(o) ||
            has_canvas_above(o))
            continue;
        if (!reference) reference = o.get_component<host::ScreenRect>();
        bool own = false;  // widgets on the canvas object itself
        for (const auto& comp : o.components())
            if (dynamic_cast<const host::Text*>(comp.get()) || dynamic_cast<const host::Button*>(comp.get()))
                own = true;
        if (own) panels.push_back({&o, nullptr});
        for (const host::Object* child : o.children())
            if (child->shown() && !child->pending_removal() && host::ui_visible(*child) &&
                shows_something(*child))
                panels.push_back({child, child->get_component<host::ScreenRect>()});
    }

    auto widgets = [&](const host::Object& o) {
        if (!host::ui_visible(o) || o.pending_removal()) return;
        const std::string path = o.path();
        ImGui::PushID(path.c_str());
        if (pointer_control(o)) {
            // Its label is on the control itself: not listed again as a text.
            if (const auto* t = o.get_component<host::Text>())
                labels.insert(t);
            else if (const auto* ct = o.get_component_in_children<host::Text>(true))
                labels.insert(ct);
            // Held while the mouse button is: a pointer down when pressed, a pointer up when let go.
            ImGui::Button(control_label(o).c_str(), ImVec2(-1, 0));
            remember(path);
            if (ImGui::IsItemActivated()) queue("pointer down " + path_word(path));
            if (ImGui::IsItemDeactivated()) queue("pointer up " + path_word(path));
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s: held while the button is down", path.c_str());
        }
        for (const auto& cp : o.components()) {
            const host::Component* c = cp.get();
            if (c->removed() || !c->is_active()) continue;
            if (const auto* b = dynamic_cast<const host::Button*>(c)) {
                std::string label = b->label();
                if (label.empty()) label = o.name();
                ImGui::BeginDisabled(!b->can_press());
                if (ImGui::Button(label.c_str(), ImVec2(-1, 0))) queue("press " + path_word(path));
                ImGui::EndDisabled();
                remember(path);
                if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                    ImGui::SetTooltip("%s%s", path.c_str(), b->can_press() ? "" : " (not interactable)");
            } else if (const auto* t = dynamic_cast<const host::Text*>(c)) {
                if (labels.count(t) || t->text.empty()) continue;
                ImGui::TextDisabled("%s", o.name().c_str());
                // Beside its name when both fit the column; below it otherwise, not broken mid-word.
                const float both = ImGui::CalcTextSize(o.name().c_str()).x + ImGui::GetStyle().ItemSpacing.x +
                                   ImGui::CalcTextSize(t->text.c_str()).x;
                if (both <= ImGui::GetContentRegionAvail().x) ImGui::SameLine();
                ImGui::TextWrapped("%s", t->text.c_str());
                if (!boxes.count(path)) remember(path);
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path.c_str());
            } else if (const auto* im = dynamic_cast<const host::Image*>(c)) {
                if (im->fill_amount() >= 1.0f) continue;
                // The name beside the bar, as texts have theirs: inside it, a narrow column cut it off.
                ImGui::TextDisabled("%s", o.name().c_str());
                ImGui::SameLine();
                ImGui::ProgressBar(im->fill_amount(), ImVec2(-1, 0), host::str(im->fill_amount()).c_str());
                remember(path);
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path.c_str());
            } else if (const auto* s = dynamic_cast<const host::Slider*>(c)) {
                auto it = slider_edit.find(path);
                float v = it != slider_edit.end() ? it->second : s->value();
                ImGui::BeginDisabled(!s->can_drag());
                ImGui::SetNextItemWidth(-1);
                ImGui::SliderFloat("##slider", &v, s->min_value, s->max_value,
                                   s->whole_numbers ? "%.0f" : "%.2f");
                ImGui::EndDisabled();
                remember(path);
                if (ImGui::IsItemActive()) slider_edit[path] = v;
                if (ImGui::IsItemDeactivatedAfterEdit())
                    queue("drag " + path_word(path) + " " + host::str(v));
                if (!ImGui::IsItemActive()) slider_edit.erase(path);
            } else if (const auto* g = dynamic_cast<const host::Toggle*>(c)) {
                bool on = g->is_on();
                ImGui::BeginDisabled(!g->can_press());
                if (ImGui::Checkbox(control_label(o).c_str(), &on)) queue("press " + path_word(path));
                ImGui::EndDisabled();
                remember(path);
            } else if (const auto* f = dynamic_cast<const host::InputField*>(c)) {
                auto it = input_edit.find(path);
                std::string text = it != input_edit.end() ? it->second : f->text();
                char buf[1024];
                std::snprintf(buf, sizeof buf, "%s", text.c_str());
                ImGui::BeginDisabled(!f->can_type());
                ImGui::SetNextItemWidth(-1);
                const bool enter =
                    ImGui::InputText("##input", buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue);
                ImGui::EndDisabled();
                remember(path);
                if (ImGui::IsItemActive()) input_edit[path] = buf;
                if (enter) {
                    queue("type " + path_word(path) + " " + quote(buf));
                    input_edit.erase(path);
                } else if (!ImGui::IsItemActive()) {
                    input_edit.erase(path);
                }
            }
        }
        ImGui::PopID();
    };
    auto subtree = [&](const host::Object& root) {
        std::vector<const host::Object*> todo{&root};
        while (!todo.empty()) {
            const host::Object* o = todo.back();
            todo.pop_back();
            if (!o->shown() || o->pending_removal()) continue;
            widgets(*o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(*it);
        }
    };

    if (panels.empty()) ImGui::TextDisabled("nothing on the screen");
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // Screen rectangles: the canvas's own size is the screen's, else the rectangles' bounds.
    float ref_w = 1920, ref_h = 1080, ref_left = 0, ref_top = 1080;
    if (reference) {
        ref_w = std::max(1.0f, reference->size.x);
        ref_h = std::max(1.0f, reference->size.y);
        ref_left = reference->corners()[1].x;
        ref_top = reference->corners()[1].y;
    }
    // Columns first: a panel at its rectangle sets the place it is drawn at itself.
    std::stable_partition(panels.begin(), panels.end(), [](const Panel& p) { return !p.rect; });
    const float sx = avail.x / ref_w, sy = avail.y / ref_h;
    std::size_t columns = 0;
    for (const Panel& p : panels)
        if (!p.rect) ++columns;
    // As many columns to a row as fit at their narrowest; more go on further rows while the rows stay
    // tall enough to read, else the one row scrolls sideways.
    constexpr float narrowest = 110.0f, lowest = 140.0f, gap = 8.0f;
    std::size_t per_row =
        std::max<std::size_t>(1, static_cast<std::size_t>((avail.x + gap) / (narrowest + gap)));
    std::size_t rows = columns ? (columns + per_row - 1) / per_row : 1;
    float row_h = (avail.y - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    if (rows > 1 && row_h < lowest) {
        per_row = columns;
        rows = 1;
        row_h = avail.y;
    }
    per_row = std::min(per_row, std::max<std::size_t>(1, columns));
    const float col_w =
        std::max(narrowest, (avail.x - gap * static_cast<float>(per_row - 1)) / static_cast<float>(per_row));
    std::size_t column = 0;
    for (const Panel& p : panels) {
        const std::string id = p.root->path();
        if (p.rect) {
            // Screen units have y up from the bottom left; the picture's go down from the top left.
            const auto corners = p.rect->corners();
            const float left = (corners[1].x - ref_left) * sx, top = (ref_top - corners[1].y) * sy;
            const float pw = std::max(60.0f, p.rect->size.x * sx), ph = std::max(30.0f, p.rect->size.y * sy);
            ImGui::SetCursorScreenPos(ImVec2(origin.x + left, origin.y + top));
            ImGui::BeginChild(id.c_str(), ImVec2(pw, ph), true);
        } else {
            if (column % per_row != 0) ImGui::SameLine();
            ++column;
            ImGui::BeginChild(id.c_str(), ImVec2(col_w, row_h), true);
        }
        ImGui::TextDisabled("%s", p.root->name().c_str());
        ImGui::Separator();
        subtree(*p.root);
        ImGui::EndChild();
    }
    ImGui::End();
}

}  // namespace moxie::app
