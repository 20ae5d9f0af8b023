#pragma once

// The window's insides, shared by its parts: window.cpp (the loop, time, keys, the session as a
// scenario), panels.cpp (the game's UI), map_view.cpp (the world from above) and inspector.cpp.

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/window/window.h"

namespace host {
class Object;
}

namespace moxie::app {

struct MapShape;

// The session as a scenario, in the form `moxie record` writes: every step that changed the game, the
// frames that passed between them (`frames N`), and after each line the state hashes of the frames it
// ran, one every `every` frames.
class Transcript {
public:
    void begin(std::vector<std::string> head) { lines_ = std::move(head); }
    void hash(std::string line) { hashes_.push_back(std::move(line)); }
    void idle_frames(std::int64_t n) { idle_ += n; }
    // Before a step runs: the frames that passed since the last line.
    void flush_idle();
    void line(const std::string& text);
    // The whole session, ending with the hash of the state it is in now.
    std::string text(const std::string& final_hash) const;
    static constexpr int every = 60;

private:
    std::vector<std::string> lines_;
    std::vector<std::string> hashes_;  // taken since the last line
    std::int64_t idle_ = 0;
};

struct Window::Impl {
    using clock = std::chrono::steady_clock;

    Impl(const WindowOptions& options, std::ostream& o, std::ostream& e) : opts(options), out(o), err(e) {}
    ~Impl();

    // ---- set-up (window.cpp)
    bool start(bool offscreen, int& code);
    void begin_transcript(const std::string& start_prefs);

    // ---- one pass (window.cpp)
    bool pass();
    void events();
    void pace();
    void draw();
    void present();

    // ---- steps: everything that changes the game goes through here
    // Queued while drawing and run once the picture is done, so nothing changes under a walk of the world.
    void queue(std::string step) { queued.push_back(std::move(step)); }
    bool run_step(const std::string& text);
    void note(const std::string& text);
    std::string scenario_text();

    // ---- keys (window.cpp)
    void key(const SDL_KeyboardEvent& k, bool down);
    void update_axis();
    void primary(bool down);
    void press_control(int index);

    // ---- the parts of the picture
    void draw_toolbar(float y, float h);
    void draw_screen(float x, float y, float w, float h);  // panels.cpp
    void draw_map(float x, float y, float w, float h);     // map_view.cpp
    void draw_play(float x, float y, float w, float h);    // map_view.cpp: watched facts, nearest, controls
    void draw_inspector(float x, float y, float w, float h);  // inspector.cpp
    void draw_prompt(float x, float y, float w, float h);     // window.cpp

    void remember(const std::string& path);  // the last item's rectangle, for widget()

    WindowOptions opts;
    std::ostream& out;
    std::ostream& err;
    PlayOptions po;
    std::unique_ptr<PlayRun> run;
    std::ostringstream session_out;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off screen: what the renderer draws into
    ImGuiContext* imgui = nullptr;
    bool sdl_started = false, backends_started = false;
    bool offscreen = false;
    bool closed = false;

    // ---- time
    bool real_time = true;
    bool paused = false;
    bool fastest = false;
    double speed = 1.0;
    int step_once = 0;  // frames asked for with "1 frame"
    clock::time_point anchor{};
    std::int64_t paced = 0;

    // ---- keys
    std::set<SDL_Keycode> held;
    float axis_x = 0, axis_y = 0;
    std::string axis_name;
    std::string primary_up;  // the step that lets go of what space holds down
    int selected = 0;

    // ---- steps and the session
    std::vector<std::string> queued;
    Transcript transcript;
    std::deque<std::string> console_lines;
    char prompt[1024] = {};
    std::vector<std::string> history;
    int history_at = -1;
    bool focus_prompt = false;
    char save_path[512] = "window-session.txt";
    char shot_path[512] = "window.png";

    // ---- the map's camera
    float zoom = 0;  // pixels a metre; 0 until the first picture fits the scene's view
    std::string zoom_scene;
    bool follow = true;
    double cam_x = 0, cam_z = 0;
    float map_x0 = 0, map_y0 = 0, map_x1 = 0, map_y1 = 0;  // the last pass's map area

    // ---- widgets being worked: a slider while it is dragged, an input field while it is typed in
    std::map<std::string, float> slider_edit;
    std::map<std::string, std::string> input_edit;

    // ---- the inspector
    int inspector_page = 0;  // Objects, Log, Profile
    std::string selected_path;
    bool reveal = false;              // open the tree down to the selection (picked on the map)
    std::string edit_key, edit_step;  // the field being edited and the step that writes it
    char edit_buf[4096] = {};
    bool edit_focus = false;

    // ---- a script's pointer, and where things were drawn
    std::optional<ImVec2> script_pointer;
    bool script_down = false;
    float script_wheel = 0;
    std::map<std::string, ScreenBox> boxes;
    // The last picture, kept off screen always and on screen when a screenshot is asked for.
    std::vector<std::uint8_t> picture;
    int picture_w = 0, picture_h = 0;
    std::string shot_pending;
};

// Colours by the kind of thing on the map ("you", "enemy", "finish line", "wall", …).
ImU32 kind_colour(const std::string& kind, int alpha = 255);
// The step language's spelling of a path (quoted when it holds a space).
std::string path_word(const std::string& path);

}  // namespace moxie::app
