#pragma once

// The world as a player reads it off the 3D view, in text: a top-down map around the player (or the main
// camera), the nearest characters, the facts the scene declares worth watching, and the controls of what
// is shown. What the glyphs stand for, the watched facts and the scene's controls are scene data: the
// "map" section of assets.json (defaults for every scene) and of each scene file.

#include <string>
#include <vector>

namespace moxie::app {

class Session;

// A control a person can use now, in the order the number keys of live play press them.
struct Control {
    std::string kind;   // "button", "control" (pointer-driven), "key", "axis"
    std::string label;  // what it shows, or the key or axis name
    std::string step;   // the step that uses it once: `press /Canvas/BtnFire`, `key tap Q`
    std::string does;   // from scene data; may be empty
};

// How live play drives the scene: the movement axis, and what the primary action (space) is.
struct LiveBindings {
    std::string move_axis;  // empty: the scene moves nothing by axis
    // The primary action: a key held, or a control (button or pointer control) named by its path.
    std::string primary_key;
    std::string primary_control;
    std::string primary_does;
    // The primary stays down until pressed again (a terminal never says when a key is let go).
    bool latch = false;
};

// Buttons, pointer controls, keys and axes, in that order.
std::vector<Control> shown_controls(Session& s);
LiveBindings live_bindings(Session& s);

// The world block in its parts, each a run of lines (empty when there is nothing to say); `rows` and
// `cols` as world_view takes them.
struct WorldParts {
    std::string map, legend, nearest, watch, controls;
};
WorldParts world_parts(Session& s, int rows = 0, int cols = 0);

// The world block: the map (the scene's own size, or at most `rows` x `cols` cells when given), the
// legend, the nearest characters, the watched facts and the controls. Reads the world and changes nothing.
std::string world_view(Session& s, int rows = 0, int cols = 0);

// The map as shapes in world units, for a picture of it (the window) rather than a grid of glyphs: what
// the text map draws, plus triggers and line drawers, which a grid has no room for.
struct MapShape {
    enum class Form { thing, area, wall, trigger, line };
    Form form = Form::thing;
    std::string kind;  // the legend's "what" ("you", "enemy", "finish line"), or "wall", "trigger", "line"
    std::string glyph;
    std::string path;
    double x = 0.0, z = 0.0;                                    // position
    double min_x = 0.0, min_z = 0.0, max_x = 0.0, max_z = 0.0;  // areas, walls and triggers
    double heading = 0.0;                                       // degrees clockwise from +z, when faces
    bool faces = false;
    bool viewer = false, character = false, control = false, down = false;
    float health = -1.0f;                           // 0..1 for a character with a health controller
    std::vector<std::pair<double, double>> points;  // a line's, as x, z
};
struct MapModel {
    // Walls, areas, triggers and lines first, then things, then characters, then the viewer.
    std::vector<MapShape> shapes;
    bool has_viewer = false;
    double viewer_x = 0.0, viewer_z = 0.0;
    double centre_x = 0.0, centre_z = 0.0;  // where the text map centres
    double span = 0.0;                      // metres from the text map's top row to its bottom row
    bool world = false;                     // anything to show (a menu has nothing)
};
MapModel map_model(Session& s);

// Faults in the map sections of the loaded data and the active scene, each naming the file and place.
std::vector<std::string> map_errors(Session& s);

}  // namespace moxie::app
