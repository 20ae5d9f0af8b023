// The world from above, as shapes coloured by kind, the camera on the player; and beside it what the text
// map says in words: the watched facts, the nearest characters and the controls, each control a button.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/session.h"
#include "app/text.h"
#include "app/window/window_impl.h"
#include "app/worldmap.h"
#include "host/World.h"

namespace moxie::app {

// The word may sit anywhere in the kind, so the table's order decides: "police car" reaches
// "police" before "car" and gets the police blue. A short word added near the top would take over
// every later kind containing it.
ImU32 kind_colour(const std::string& kind, int alpha) {
    struct Kind {
        const char* word;
        int r, g, b;
    };
    // Matched by a word in the legend's "what", so "piece to break" and "broken off" find theirs; the
    // first match wins ("your car" before "you").
    static const Kind kinds[] = {
        {"your car", 40, 170, 150}, {"mission", 180, 200, 255}, {"you", 90, 230, 110},
        {"player", 90, 230, 110},   {"enemy", 235, 70, 60},     {"ally", 80, 150, 245},
        {"bot", 240, 170, 50},      {"doll", 225, 80, 210},     {"police", 70, 90, 235},
        {"car", 60, 205, 215},      {"pick", 250, 225, 60},     {"finish", 235, 235, 235},
        {"line", 250, 210, 70},     {"wall", 112, 116, 126},    {"trigger", 170, 130, 255},
        {"broken", 95, 95, 95},     {"leave", 200, 60, 60},     {"break", 235, 205, 150},
        {"shape", 200, 60, 60},     {"guard", 190, 60, 120},
    };
    for (const Kind& k : kinds)
        if (kind.find(k.word) != std::string::npos) return IM_COL32(k.r, k.g, k.b, alpha);
    // Anything else: a steady colour of its own.
    std::uint32_t h = 2166136261u;
    // The hash depends on nothing but the text, so a kind keeps its colour between runs. Unsigned
    // bytes stop characters above 127 from being sign-extended, and the multiplication wraps at 32
    // bits by design.
    for (unsigned char c : kind) h = (h ^ c) * 16777619u;
    // Each channel falls between 110 and 239, so it fits a byte and stands out from the dark map
    // background.
    return IM_COL32(110 + static_cast<int>(h % 130), 110 + static_cast<int>((h >> 8) % 130),
                    110 + static_cast<int>((h >> 16) % 130), alpha);
}

// The order matters: the invisible button takes the mouse, zoom and camera are settled, shapes are
// drawn while the hovered one is found, and only then is a click acted on.
void Window::Impl::draw_map(float x, float y, float w, float h) {
    Session& s = run->session();
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("Map", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // Built again for each frame. The hover pointer below points into its shapes, so it must not
    // outlive this call; what has to last is copied out as a path.
    const MapModel m = map_model(s);
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::GetContentRegionAvail();
    // ImGui does not accept an invisible button of zero size, and a zero height would also make
    // the starting zoom zero.
    size.x = std::max(size.x, 10.0f);
    size.y = std::max(size.y, 10.0f);
    const ImVec2 p1(p0.x + size.x, p0.y + size.y);
    // Covers the whole map as one item. Accepting the right button too is what makes the item
    // active during a right-drag, which the panning below tests.
    ImGui::InvisibleButton("##map", size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    const ImGuiIO& io = ImGui::GetIO();

    // The scene's own view fits the height at first; the wheel zooms from there.
    const std::string scene = s.world().active_scene_name();
    if (zoom <= 0 || zoom_scene != scene) {
        // Zoom is in pixels per metre. The span gets a 40% margin and at least 4 metres are shown:
        // a span of 50 in a map 700 pixels high gives 700 / 70 = 10.
        zoom = size.y / static_cast<float>(std::max(4.0, m.span * 1.4));
        zoom_scene = scene;
        follow = true;
    }
    // Each wheel notch multiplies the zoom by 1.15, so two notches give about 1.32. The camera
    // does not move, so zooming is about the map's centre and not the pointer.
    if (hovered && io.MouseWheel != 0) zoom = std::clamp(zoom * std::pow(1.15f, io.MouseWheel), 0.5f, 400.0f);
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Right)) {
        // Without this the follow block below would put the camera back on the player in the same
        // frame.
        follow = false;
        // Dividing by the zoom turns pixels into metres, so the ground stays under the pointer.
        // The signs differ because +z is up on the map while screen y grows downwards.
        cam_x -= io.MouseDelta.x / zoom;
        cam_z += io.MouseDelta.y / zoom;
    }
    if (follow) {
        // Without a viewer the camera rests on the centre the model gives.
        cam_x = m.has_viewer ? m.viewer_x : m.centre_x;
        cam_z = m.has_viewer ? m.viewer_z : m.centre_z;
    }
    map_x0 = p0.x;
    map_y0 = p0.y;
    map_x1 = p1.x;
    map_y1 = p1.y;
    const float cx = (p0.x + p1.x) / 2, cy = (p0.y + p1.y) / 2;
    // World to screen, reading the camera and zoom settled above. With zoom 10 and the camera at
    // (5, 5), the point (7, 8) lands 20 pixels right of the map's centre and 30 above it.
    auto at = [&](double wx, double wz) {
        return ImVec2(cx + static_cast<float>((wx - cam_x) * zoom),
                      cy - static_cast<float>((wz - cam_z) * zoom));
    };

    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Keeps shapes that reach past the map's edge from being drawn over the neighbouring panels,
    // until the matching PopClipRect.
    dl->PushClipRect(p0, p1, true);
    dl->AddRectFilled(p0, p1, IM_COL32(28, 34, 33, 255));
    // A grid of round metres, a square at least 40 pixels wide.
    double grid = 1;
    // Takes the first step that is wide enough: at zoom 10, 1 and 2 metres give 10 and 20 pixels,
    // and 5 gives 50, so squares are 5 metres. The else branch leaves 500 when no step reaches 40
    // pixels, as can happen in a very large scene.
    for (double g : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0})
        if (g * zoom >= 40) {
            grid = g;
            break;
        } else {
            grid = g;
        }
    // The world coordinates of the map's edges, the inverse of at().
    const double wx0 = cam_x - (cx - p0.x) / zoom, wx1 = cam_x + (p1.x - cx) / zoom;
    const double wz0 = cam_z - (p1.y - cy) / zoom, wz1 = cam_z + (cy - p0.y) / zoom;
    // Starts at the multiple of the grid on or before the edge, so lines stay fixed to the world
    // while panning. These are whole numbers held exactly in a double, so comparing with 0 finds
    // the axis reliably.
    for (double gx = std::floor(wx0 / grid) * grid; gx <= wx1; gx += grid)
        dl->AddLine(at(gx, wz0), at(gx, wz1),
                    gx == 0 ? IM_COL32(60, 72, 70, 255) : IM_COL32(40, 48, 47, 255));
    for (double gz = std::floor(wz0 / grid) * grid; gz <= wz1; gz += grid)
        dl->AddLine(at(wx0, gz), at(wx1, gz),
                    gz == 0 ? IM_COL32(60, 72, 70, 255) : IM_COL32(40, 48, 47, 255));

    const MapShape* hover = nullptr;
    float hover_d = 1e9f;
    const ImVec2 mouse = io.MousePos;
    // Picks the shape whose centre is nearest the pointer, with 3 pixels of grace around its
    // radius. At equal distance the one drawn first stays.
    auto consider = [&](const MapShape& sh, ImVec2 c, float r) {
        const float d = std::hypot(mouse.x - c.x, mouse.y - c.y);
        if (hovered && d <= r + 3 && d < hover_d) {
            hover = &sh;
            hover_d = d;
        }
    };
    std::vector<std::string> kinds;
    for (const MapShape& sh : m.shapes) {
        // Gathers the legend's entries once each, in order of first appearance. Shapes that are
        // down share one grey entry whatever their kind.
        if (std::find(kinds.begin(), kinds.end(), sh.down ? std::string("down") : sh.kind) == kinds.end())
            kinds.push_back(sh.down ? "down" : sh.kind);
        switch (sh.form) {
            case MapShape::Form::wall:
                // The corner with the lowest x and highest z is the top left on screen, because z
                // is flipped.
                dl->AddRectFilled(at(sh.min_x, sh.max_z), at(sh.max_x, sh.min_z), kind_colour("wall"));
                // Continue goes on to the next shape, so only a thing reaches the code after the
                // switch. Walls, triggers and lines therefore never become the hovered shape.
                continue;
            case MapShape::Form::trigger:
                dl->AddRectFilled(at(sh.min_x, sh.max_z), at(sh.max_x, sh.min_z), kind_colour("trigger", 30));
                dl->AddRect(at(sh.min_x, sh.max_z), at(sh.max_x, sh.min_z), kind_colour("trigger", 150));
                continue;
            case MapShape::Form::area: {
                const ImVec2 a = at(sh.min_x, sh.max_z), b = at(sh.max_x, sh.min_z);
                dl->AddRectFilled(a, b, kind_colour(sh.kind, 110));
                dl->AddRect(a, b, kind_colour(sh.kind));
                // An area is hovered only when nothing was found before it. It leaves hover_d
                // untouched, so a thing drawn later under the pointer still replaces it: things
                // win over areas in either order.
                if (hovered && mouse.x >= a.x && mouse.x <= b.x && mouse.y >= a.y && mouse.y <= b.y && !hover)
                    hover = &sh;
                continue;
            }
            case MapShape::Form::line: {
                std::vector<ImVec2> pts;
                for (const auto& [px, pz] : sh.points) pts.push_back(at(px, pz));
                dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), kind_colour("line"), 0, 2.5f);
                continue;
            }
            case MapShape::Form::thing:
                break;
        }
        const ImVec2 c = at(sh.x, sh.z);
        const ImU32 col = sh.down ? IM_COL32(120, 120, 120, 255) : kind_colour(sh.kind);
        float r = 0;
        if (sh.character || sh.viewer) {
            // Half a metre in world size, with a floor that keeps characters visible when zoomed
            // out: at zoom 10 the 5 pixels become 6, or 7 for the viewer, and at zoom 40 the
            // radius is 20.
            r = std::max(sh.viewer ? 7.0f : 6.0f, 0.5f * zoom);
            dl->AddCircleFilled(c, r, col);
            if (sh.viewer) dl->AddCircle(c, r + 2, IM_COL32(255, 255, 255, 255), 0, 2);
            if (sh.down) {
                dl->AddLine(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), IM_COL32(20, 20, 20, 255), 2);
                dl->AddLine(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, c.y - r), IM_COL32(20, 20, 20, 255), 2);
            }
            // A negative health means there is none to show. Otherwise it is a fraction of the
            // bar's width, so 0.25 fills a quarter.
            if (sh.health >= 0 && !sh.down) {
                const ImVec2 b0(c.x - r, c.y - r - 6), b1(c.x + r, c.y - r - 3);
                dl->AddRectFilled(b0, b1, IM_COL32(60, 20, 20, 255));
                dl->AddRectFilled(b0, ImVec2(b0.x + (b1.x - b0.x) * sh.health, b1.y),
                                  IM_COL32(90, 230, 90, 255));
            }
        } else {
            r = std::max(5.0f, 0.4f * zoom);
            dl->AddRectFilled(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), col);
        }
        if (sh.control)
            dl->AddRect(ImVec2(c.x - r - 2, c.y - r - 2), ImVec2(c.x + r + 2, c.y + r + 2),
                        IM_COL32(255, 255, 255, 200));
        if (sh.faces && !sh.down) {
            const float a = static_cast<float>(sh.heading * M_PI / 180.0);
            // Heading is in degrees, turning clockwise from +z: 0 gives (0, -1), up the screen,
            // and 90 gives (1, 0), to the right.
            const ImVec2 d(std::sin(a), -std::cos(a));
            const ImVec2 tip(c.x + d.x * r * 2.2f, c.y + d.y * r * 2.2f);
            // The direction turned by a right angle, giving the half-width of the pointer's base,
            // which sits at the shape's rim.
            const ImVec2 side(-d.y * r * 0.6f, d.x * r * 0.6f);
            dl->AddTriangleFilled(tip, ImVec2(c.x + d.x * r + side.x, c.y + d.y * r + side.y),
                                  ImVec2(c.x + d.x * r - side.x, c.y + d.y * r - side.y), col);
        }
        // Characters are at least 6 pixels in radius and pass this test; the squares start at 5
        // and get their glyph from a zoom of about 15.
        if (r >= 6 && !sh.glyph.empty()) {
            const ImVec2 ts = ImGui::CalcTextSize(sh.glyph.c_str());
            dl->AddText(ImVec2(c.x - ts.x / 2, c.y - ts.y / 2), IM_COL32(15, 15, 15, 255), sh.glyph.c_str());
        }
        consider(sh, c, r);
    }

    // The legend and the scale, over the map's corners.
    float ly = p1.y - 6;
    // Stacked upwards from the bottom edge, so walking the list backwards leaves the first kind on
    // top.
    for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) {
        ly -= ImGui::GetTextLineHeight() + 2;
        const ImU32 col = *it == "down" ? IM_COL32(120, 120, 120, 255) : kind_colour(*it);
        dl->AddRectFilled(ImVec2(p0.x + 8, ly + 2), ImVec2(p0.x + 18, ly + 12), col);
        dl->AddText(ImVec2(p0.x + 24, ly), IM_COL32(220, 220, 220, 255), it->c_str());
    }
    char scale[160];
    std::snprintf(scale, sizeof scale, "a square is %gm; up is +z; wheel zooms, right-drag pans%s", grid,
                  follow ? "" : " (F follows the player again)");
    dl->AddText(ImVec2(p0.x + 8, p0.y + 6), IM_COL32(200, 200, 200, 255), scale);
    dl->PopClipRect();

    if (hover) {
        std::string tip = hover->path + "\n" + hover->kind;
        if (hover->down) tip += " (down)";
        if (hover->health >= 0)
            tip += "\nhealth " + std::to_string(static_cast<int>(std::lround(hover->health * 100))) + "%";
        char pos[64];
        std::snprintf(pos, sizeof pos, "\nat %.1f, %.1f", hover->x, hover->z);
        tip += pos;
        if (hover->control) tip += "\nclick: press it";
        ImGui::SetTooltip("%s", tip.c_str());
    }
    const ImVec2 dragged = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left);
    // The shapes went straight to the draw list, so the last item is still the invisible button.
    // The drag delta stays zero until ImGui's drag threshold is passed, so a slight tremble still
    // counts as a click, and the check for the left button keeps the end of a right-drag from
    // pressing anything.
    if (ImGui::IsItemDeactivated() && dragged.x == 0 && dragged.y == 0 &&
        ImGui::IsMouseReleased(ImGuiMouseButton_Left) && hover) {
        if (hover->control)
            queue("press " + path_word(hover->path));
        else {
            selected_path = hover->path;
            // Asks the inspector's tree to open the ancestors of the new selection and scroll to
            // it.
            reveal = true;
        }
    }
    ImGui::End();
}

void Window::Impl::draw_play(float x, float y, float w, float h) {
    Session& s = run->session();
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("Play", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    for (const auto& e : map_errors(s)) ImGui::TextColored(ImVec4(1, 0.45f, 0.4f, 1), "map: %s", e.c_str());
    const WorldParts parts = world_parts(s);
    if (!parts.watch.empty()) ImGui::TextUnformatted(parts.watch.c_str());
    if (!parts.nearest.empty()) ImGui::TextUnformatted(parts.nearest.c_str());

    const LiveBindings b = live_bindings(s);
    std::string keys;
    // A hint for moving or the primary action appears only when the running scene has such a
    // binding.
    if (!b.move_axis.empty()) keys += "arrows/WASD move   ";
    if (!b.primary_does.empty()) keys += "space (held): " + b.primary_does + "   ";
    keys += "e aim   p pause   : step   q quit";
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("%s", keys.c_str());
    ImGui::PopStyleColor();

    ImGui::Separator();
    int n = 0, number = 0;
    const std::vector<Control> controls = shown_controls(s);
    const int numbered_count =
        static_cast<int>(std::count_if(controls.begin(), controls.end(), [](const Control& c) {
            return c.kind == "button" || c.kind == "control" || c.kind == "target";
        }));
    // The list can shrink between frames, so a highlight past its end returns to the first
    // numbered control.
    if (selected >= numbered_count) selected = 0;
    for (const Control& c : controls) {
        ImGui::PushID(n);
        // Must accept the same kinds as the count above, or the highlight and the printed numbers
        // would no longer fit the range that selected is held to.
        const bool numbered = c.kind == "button" || c.kind == "control" || c.kind == "target";
        if (numbered) ++number;
        std::string label = c.label.empty() ? c.step : c.label;
        if (c.kind == "key") label = "tap " + label;
        // An axis has no single step to click, so it is a line of text. It leaves the loop body
        // early and must pop its id and advance n itself.
        if (c.kind == "axis") {
            ImGui::TextDisabled("axis %s: arrows/WASD%s", c.label.c_str(),
                                c.does.empty() ? "" : (" (" + c.does + ")").c_str());
            ImGui::PopID();
            ++n;
            continue;
        }
        // Selected counts from 0 and number from 1, so selected 0 highlights the control labelled
        // 1.
        const bool highlight = numbered && number - 1 == selected;
        if (highlight)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
        // Controls from the tenth on are still counted and can be highlighted, but show no digit.
        const std::string text =
            (numbered && number <= 9 ? std::to_string(number) + "  " : std::string("   ")) + label;
        const bool clicked = ImGui::Button(text.c_str());
        if (highlight) ImGui::PopStyleColor();
        if (c.kind == "control") {
            // A pointer control is held while the mouse button is.
            const std::string path = c.step.substr(std::string("press ").size());
            // Activation comes when the mouse button goes down on the control and deactivation
            // when it is let go, even if the pointer has slid off, so the down step gets its up.
            // The click result is ignored for this kind, which would otherwise press it a second
            // time.
            if (ImGui::IsItemActivated()) queue("pointer down " + path);
            if (ImGui::IsItemDeactivated()) queue("pointer up " + path);
        } else if (clicked) {
            queue(c.step);
        }
        ImGui::SameLine();
        ImGui::TextDisabled("%s%s", c.step.c_str(), c.does.empty() ? "" : ("  (" + c.does + ")").c_str());
        ImGui::PopID();
        ++n;
    }
    ImGui::End();
}

}  // namespace moxie::app
