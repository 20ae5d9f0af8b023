/*
 * Runs the game in an SDL window drawn with Dear ImGui, or offscreen into a software surface for a
 * picture. Each pass takes events, advances the game by the frames due, draws, presents, and only
 * then runs the steps its widgets queued. Steps from keys, prompt and widgets go through run_step,
 * which records them in the transcript, so a session can be saved as a scenario. The members
 * anchor and paced tie real time to game frames, so pausing, changing speed or running a step
 * resets both. Window::open hands out a Window only once start has succeeded, so the other methods
 * can count on a running session.
 */
#include "app/window/window.h"

#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/commands.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "app/text.h"
#include "app/window/png.h"
#include "app/window/window_impl.h"
#include "app/worldmap.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

// ---- the session as a scenario ---------------------------------------------------------------------------

void Transcript::flush_idle() {
    // Idle frames are gathered into one line, and none is written for zero, so two steps in a row
    // have nothing between them.
    if (idle_ > 0) line("frames " + std::to_string(idle_));
    idle_ = 0;
}

// Hashes taken since the last line go behind this one, because a replay reaches their frames only
// by running it. A step's line is therefore added after the step has run.
void Transcript::line(const std::string& text) {
    lines_.push_back(text);
    for (auto& h : hashes_) lines_.push_back(std::move(h));
    hashes_.clear();
}

// Leaves the transcript as it is, so a session can be saved midway and go on recording: the open
// stretch of idle frames and its hashes are written out as line() would place them.
std::string Transcript::text(const std::string& final_hash) const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    if (idle_ > 0) out += "frames " + std::to_string(idle_) + "\n";
    std::string last = lines_.empty() ? "" : lines_.back();
    for (const auto& h : hashes_) {
        out += h + "\n";
        last = h;
    }
    // A hash line carries its frame number, so it equals the last one only when a hash was already
    // taken at this frame in this state; it is then not written twice.
    if (final_hash != last) out += final_hash + "\n";
    return out;
}

// A path is one word of a step, so one with a space, tab, quote or # must be quoted: Canvas/Play
// stays bare, Canvas/Play Button does not.
std::string path_word(const std::string& path) {
    return path.find_first_of(" \t\"#") == std::string::npos ? path : quote(path);
}

namespace {

// Writes the stored preferences as steps that set them again. A profile that is unnamed, absent or
// unreadable gives no lines and no error.
std::string pref_lines(const std::string& profile) {
    std::string out;
    std::error_code ec;
    if (profile.empty() || !std::filesystem::exists(profile, ec)) return out;
    std::string error;
    auto p = host::Prefs::open(profile, error);
    if (!p) return out;
    for (const auto& e : p->entries()) {
        switch (e.type) {
            case host::Prefs::Entry::Type::Int:
                out += "pref set int " + quote(e.key) + " " + std::to_string(e.i) + "\n";
                break;
            case host::Prefs::Entry::Type::Float:
                out += "pref set float " + quote(e.key) + " " + host::str(e.f) + "\n";
                break;
            case host::Prefs::Entry::Type::String:
                out += "pref set string " + quote(e.key) + " " + quote(e.s) + "\n";
                break;
        }
    }
    return out;
}

// The periodic hashes and the final one are both made here, which is what lets Transcript::text
// compare them as plain strings.
std::string hash_line(Session& s) {
    return "hash " + std::to_string(s.run_frame()) + " " + state_hash(s.world(), &s.prefs());
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------------

Window::Impl::~Impl() {
    // Also runs after a start that failed halfway, hence the test of each handle. The order is the
    // reverse of the set-up: the backends need the ImGui context, and the renderer must go before
    // the surface or window it draws on.
    if (backends_started) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (imgui) ImGui::DestroyContext(imgui);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (sdl_started) SDL_Quit();
}

// On failure, sets code, returns false and leaves what was already made to the destructor. The
// order matters: hints before SDL_Init, the renderer before the ImGui backends, and the session
// last.
bool Window::Impl::start(bool off, int& code) {
    offscreen = off;
    real_time = !off;
    if (offscreen) {
        // The same picture on every machine, with a display or without one.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Keeps SDL from turning SIGINT and SIGTERM into quit events, so Ctrl-C has its usual
        // effect on a snapshot run.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        err << "moxie window: cannot open a window: " << SDL_GetError()
            << "\n  (without a display, `moxie window --snapshot FILE.png` draws into a file, and xvfb-run "
               "gives a display of its own)\n";
        code = exit_internal;
        return false;
    }
    sdl_started = true;
    // With no display SDL falls back on a driver that draws nowhere: a window no one could see, running
    // until it is killed.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
        err << "moxie window: no display to open a window on (SDL found only its " << driver
            << " driver)\n  (without a display, `moxie window --snapshot FILE.png` draws into a file, and "
               "xvfb-run gives a display of its own)\n";
        code = exit_internal;
        return false;
    }
    const Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow("moxie", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                              opts.height, flags);
    if (!window) {
        err << "moxie window: cannot open a window: " << SDL_GetError() << "\n";
        code = exit_internal;
        return false;
    }
    if (offscreen) {
        // RGBA32 means the bytes lie in the order R, G, B, A on any machine, the order Rgba holds,
        // so present() can copy rows unchanged. The surface is what gets drawn on; the hidden
        // window is there for the SDL backend.
        surface = SDL_CreateRGBSurfaceWithFormat(0, opts.width, opts.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        // With vsync, SDL_RenderPresent waits for the display, which keeps the pass loop from
        // spinning. The software renderer is the fallback where no accelerated one can be had.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        err << "moxie window: cannot draw: " << SDL_GetError() << "\n";
        code = exit_internal;
        return false;
    }
    IMGUI_CHECKVERSION();
    imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is fixed; nothing is written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0;
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
        err << "moxie window: cannot start the interface\n";
        code = exit_internal;
        return false;
    }
    backends_started = true;

    po.data_dir = opts.data_dir;
    po.scene = opts.scene;
    po.profile = opts.profile;
    po.seed = opts.seed;
    po.frame_us = opts.frame_us;
    po.no_map = true;
    // Read before the run is created, so the transcript holds the values the game began with and
    // not ones changed during play.
    const std::string start_prefs = pref_lines(opts.profile);
    run = std::make_unique<PlayRun>(po, out, err);
    // Zero or more is an exit code to leave with; a negative result means the session is up.
    if (const int c = run->start(session_out); c >= 0) {
        code = c;
        return false;
    }
    begin_transcript(start_prefs);
    // Set after begin_transcript, so the hashes it takes land behind the header. It runs for idle
    // frames and for frames inside a step alike, and the hash waits in the transcript for the next
    // line.
    run->session().after_frame = [this](Session& s) {
        if (s.run_frame() % Transcript::every == 0) transcript.hash(hash_line(s));
    };
    anchor = clock::now();
    return true;
}

// Writes the header that lets a replay begin from the same state: seed, frame length, preferences,
// then the step that started the game, if there was one.
void Window::Impl::begin_transcript(const std::string& start_prefs) {
    std::vector<std::string> head{"# recorded by moxie window; replay with: moxie replay FILE",
                                  "seed " + std::to_string(opts.seed)};
    // A frame of 16667 us needs no line. Others are written in milliseconds without trailing
    // zeros: 20500 gives 20, then .500, then 20.5, while 20000 has no fraction and stays 20.
    if (opts.frame_us != 16667) {
        std::string ms = std::to_string(opts.frame_us / 1000);
        if (opts.frame_us % 1000) {
            char buf[8];
            std::snprintf(buf, sizeof buf, ".%03lld", static_cast<long long>(opts.frame_us % 1000));
            ms += buf;
            while (ms.back() == '0') ms.pop_back();
        }
        head.push_back("frame-ms " + ms);
    }
    // Replay starts from an empty profile and sets each preference by a step, so it needs no copy
    // of the player's file.
    head.push_back("profile fresh");
    std::istringstream prefs(start_prefs);
    for (std::string l; std::getline(prefs, l);) head.push_back(l);
    transcript.begin(std::move(head));
    if (!run->start_step().empty()) {
        // Handed over before the start step although it belongs after it: line() puts waiting
        // hashes behind the line it adds.
        transcript.hash(hash_line(run->session()));
        transcript.line(run->start_step());
    }
}

// ---- steps -----------------------------------------------------------------------------------------------

void Window::Impl::note(const std::string& text) {
    // Split into lines because the console draws and colours them one at a time. The oldest go
    // once there are more than 500.
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) console_lines.push_back(l);
    while (console_lines.size() > 500) console_lines.pop_front();
}

// Runs one step at once and reports to the console what it said. Returns whether it ran, which
// primary() uses to decide if a release is owed.
bool Window::Impl::run_step(const std::string& text) {
    Session& s = run->session();
    // Parsed here as well as in PlayRun::line, because recording needs the step's group and its
    // parsed text.
    std::optional<Step> parsed;
    try {
        parsed = parse_step(text, 0, ".");
    } catch (const StepError&) {
        // PlayRun::line says what is wrong with it.
    }
    // Idle frames so far came before this step, so they must be written before it adds frames or
    // hashes of its own.
    transcript.flush_idle();
    const std::int64_t before = s.run_frame();
    std::ostringstream e;
    const PlayRun::Outcome r = run->line(text, e);
    if (r.parsed) note("> " + text);
    if (!e.str().empty()) note(e.str());
    if (!session_out.str().empty()) {
        note(session_out.str());
        session_out.str("");
    }
    // A step that ran, gave no output and is not of the Replay group is recorded as itself. For
    // the rest only the frames they took count: one that moved the run from frame 100 to 130
    // leaves "frames 30", one that took none leaves nothing.
    if (parsed && r.ran && !r.output && parsed->def->group != "Replay")
        transcript.line(parsed->text);
    else if (s.run_frame() > before)
        transcript.line("frames " + std::to_string(s.run_frame() - before));
    // The step ran its own frames: real time counts from here.
    anchor = clock::now();
    paced = 0;
    return r.ran;
}

// ---- keys: as `play --live` plays, with real releases ----------------------------------------------------

void Window::Impl::update_axis() {
    // Works the axis out afresh from the keys held. Up and W together still give 1, up and down
    // together cancel to 0, and up with right gives 1 1.
    const LiveBindings b = live_bindings(run->session());
    float x = 0, y = 0;
    if (held.count(SDLK_UP) || held.count(SDLK_w)) y += 1;
    if (held.count(SDLK_DOWN) || held.count(SDLK_s)) y -= 1;
    if (held.count(SDLK_RIGHT) || held.count(SDLK_d)) x += 1;
    if (held.count(SDLK_LEFT) || held.count(SDLK_a)) x -= 1;
    if (b.move_axis.empty()) {
        if (x != 0 || y != 0) note("this scene moves nothing with the arrows");
        return;
    }
    // Key repeats end here; without this each would run and record the same step again.
    if (x == axis_x && y == axis_y && b.move_axis == axis_name) return;
    // When the scene now moves by another axis, the old one is let go first, or it would stay
    // pushed.
    if (!axis_name.empty() && axis_name != b.move_axis && (axis_x != 0 || axis_y != 0))
        run_step("axis " + axis_name + " 0 0");
    axis_x = x;
    axis_y = y;
    axis_name = b.move_axis;
    run_step("axis " + b.move_axis + " " + host::str(x) + " " + host::str(y));
}

// primary_up holds the step that undoes the current press and is empty when nothing is held.
// Keeping the step itself means the release fits what was pressed, even if the scene's bindings
// changed in between.
void Window::Impl::primary(bool down) {
    if (!down) {
        if (!primary_up.empty()) run_step(primary_up);
        primary_up.clear();
        return;
    }
    // A second press before the release would lose the first one's release step.
    if (!primary_up.empty()) return;
    const LiveBindings b = live_bindings(run->session());
    if (!b.primary_key.empty()) {
        run_step("key down " + b.primary_key);
        primary_up = "key up " + b.primary_key;
    } else if (!b.primary_control.empty()) {
        // Looked up at each press, as the control may have been hidden or removed since the last
        // one.
        host::Object* o = run->session().world().find_path(b.primary_control);
        if (!o || !host::ui_visible(*o)) {
            note(b.primary_control + " is not on the screen now");
            return;
        }
        const std::string name = path_word(b.primary_control);
        if (pointer_control(*o)) {
            // A release is owed only if the pointer went down. A plain press, below, is complete
            // in itself and leaves primary_up empty.
            if (run_step("pointer down " + name)) primary_up = "pointer up " + name;
        } else {
            run_step("press " + name);
        }
    } else {
        note("this scene has no main action for space; its controls are listed on the right");
    }
}

// The index counts from 0 and only over buttons, controls and targets; other kinds take up no
// number. The message counts from 1, so index 3 is reported as control 4.
void Window::Impl::press_control(int index) {
    std::vector<Control> list;
    for (const Control& c : shown_controls(run->session()))
        if (c.kind == "button" || c.kind == "control" || c.kind == "target") list.push_back(c);
    if (index < 0 || index >= static_cast<int>(list.size())) {
        note("no control " + std::to_string(index + 1) + " on this screen");
        return;
    }
    run_step(list[static_cast<std::size_t>(index)].step);
}

// Takes real key events and those made by Window::key. Movement keys and space act on press and
// release, the rest on the first press only.
void Window::Impl::key(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Keycode c = k.keysym.sym;
    const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    switch (c) {
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_w:
        case SDLK_a:
        case SDLK_s:
        case SDLK_d:
            if (down)
                held.insert(c);
            else
                held.erase(c);
            update_axis();
            return;
        case SDLK_SPACE:
            // The system repeats a held key; only the first press and the release count.
            if (k.repeat == 0) primary(down);
            return;
        default:
            break;
    }
    if (!down || k.repeat) return;
    if (c == SDLK_e) {
        run_step("aim nearest");
    } else if (c == SDLK_p) {
        paused = !paused;
        // The clock starts afresh, so the time spent paused is not caught up on resuming.
        anchor = clock::now();
        paced = 0;
    } else if (c == SDLK_f) {
        follow = true;
    } else if (c == SDLK_q) {
        closed = true;
    } else if (c == SDLK_COLON || (c == SDLK_SEMICOLON && shift)) {
        // Layouts differ in what they report for a colon: its own key code, or the semicolon's
        // with shift.
        focus_prompt = true;
    } else if (c == SDLK_TAB) {
        ++selected;
    } else if (c == SDLK_RETURN || c == SDLK_KP_ENTER) {
        press_control(selected);
    } else if (c >= SDLK_1 && c <= SDLK_9) {
        // Key 1 is index 0 and key 9 is index 8.
        press_control(static_cast<int>(c - SDLK_1));
    }
}

void Window::Impl::events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees every event first; the game's keys are then held back while a text field has
        // the keyboard, so typing w in the prompt does not move the player.
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window))
            closed = true;
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !ImGui::GetIO().WantTextInput)
            key(e.key, e.type == SDL_KEYDOWN);
    }
}

// ---- time ------------------------------------------------------------------------------------------------

void Window::Impl::pace() {
    // Runs the game frames that are due. Steps run their own frames elsewhere, so all that pass
    // through here count as idle ones in the transcript.
    Session& s = run->session();
    auto frame = [&] {
        // The difference is counted, not assumed to be one, so the transcript follows what
        // paced_frame really ran.
        const std::int64_t before = s.run_frame();
        run->paced_frame();
        transcript.idle_frames(s.run_frame() - before);
    };
    // Asked-for frames come before the pause test: this is how the 1 frame button works while
    // paused and game_frames works offscreen.
    for (; step_once > 0; --step_once) frame();
    if (!real_time || paused) return;
    if (fastest) {
        // As fast as the machine goes, while the window still answers.
        const auto until = clock::now() + std::chrono::milliseconds(30);
        while (clock::now() < until && !s.world().quit_requested()) frame();
        // Time spent here is not owed again when a fixed speed is chosen next.
        anchor = clock::now();
        paced = 0;
        return;
    }
    const double elapsed_us =
        std::chrono::duration<double, std::micro>(clock::now() - anchor).count() * speed;
    // Frames that should have run since anchor, rounded down: at 1x, 100 ms is 100000 / 16667, so
    // 5 frames; at 10x it is 59.
    const std::int64_t due = static_cast<std::int64_t>(elapsed_us) / opts.frame_us;
    // A slow machine must not run time away: a few frames of catching up at most.
    const std::int64_t catch_up = static_cast<std::int64_t>(4 * std::max(1.0, speed));
    // Skips the excess instead of running it. At 1x with 11 frames due and none run, paced becomes
    // 7 and 4 frames follow; at 10x up to 40 may follow.
    if (due - paced > catch_up) paced = due - catch_up;
    while (paced < due && !s.world().quit_requested()) {
        ++paced;
        frame();
    }
}

// ---- the picture -----------------------------------------------------------------------------------------

void Window::Impl::remember(const std::string& path) {
    // Reads the rectangle of the item ImGui drew last, so it must be called right after its
    // widget. Window::widget finds the box by this path.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    boxes[path] = ScreenBox{a.x, a.y, b.x, b.y};
}

namespace {

constexpr ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

// A button lit while its choice is in force. The colour is pushed and popped by the same copy of
// the flag, so the two stay paired whatever the click changes afterwards.
bool choice(const char* label, bool on) {
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const bool hit = ImGui::Button(label);
    if (on) ImGui::PopStyleColor();
    return hit;
}

}  // namespace

void Window::Impl::draw_toolbar(float y, float h) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, y));
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, h));
    ImGui::Begin("##time", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
    const host::World& w = run->session().world();
    if (choice(paused ? "Run" : "Pause", paused)) {
        paused = !paused;
        anchor = clock::now();
        paced = 0;
    }
    remember("toolbar/pause");
    ImGui::SameLine();
    if (ImGui::Button("1 frame")) {
        // Pausing first keeps real time from adding frames of its own. The frame runs in the next
        // pass, as pace() comes before drawing.
        paused = true;
        ++step_once;
    }
    remember("toolbar/1 frame");
    ImGui::SameLine();
    ImGui::TextUnformatted("speed");
    struct Rate {
        const char* label;
        double speed;
        bool fastest;
    };
    for (const Rate r : {Rate{"0.25x", 0.25, false}, Rate{"1x", 1.0, false}, Rate{"10x", 10.0, false},
                         Rate{"fastest", 1.0, true}}) {
        ImGui::SameLine();
        // Fastest also sets speed to 1, so both fields are compared; otherwise 1x would be lit
        // along with it.
        if (choice(r.label, fastest == r.fastest && (r.fastest || speed == r.speed))) {
            speed = r.speed;
            fastest = r.fastest;
            anchor = clock::now();
            paced = 0;
        }
        remember(std::string("toolbar/") + r.label);
    }
    ImGui::SameLine(0, 24);
    std::string status = (w.active_scene_name().empty() ? std::string("(no scene)") : w.active_scene_name()) +
                         "   frame " + std::to_string(w.frame()) + "   " + seconds_text(w.unscaled_now_us()) +
                         "   timescale " + host::str(w.time_scale()) + "   seed " +
                         std::to_string(run->session().seed());
    if (paused) status += "   PAUSED";
    ImGui::TextUnformatted(status.c_str());
    ImGui::End();
}

void Window::Impl::draw_prompt(float x, float y, float w, float h) {
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::Begin("Steps", nullptr, fixed);
    const float line = ImGui::GetFrameHeightWithSpacing();
    // A negative height leaves that much free at the bottom: two rows, for the prompt and for the
    // save line.
    ImGui::BeginChild("##console", ImVec2(0, -line * 2), false);
    for (const auto& l : console_lines) {
        // rfind from position 0 tests only the start of the line, so the word error further in
        // does not colour it.
        const bool bad =
            l.rfind("error:", 0) == 0 || l.rfind("failed:", 0) == 0 || l.rfind("stopped:", 0) == 0;
        if (bad) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 120, 110, 255));
        ImGui::TextUnformatted(l.c_str());
        if (bad) ImGui::PopStyleColor();
    }
    // Follows new lines only when already within 4 pixels of the end, so someone who scrolled up
    // to read is not pulled down.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();

    ImGui::SetNextItemWidth(-1);
    if (focus_prompt) {
        ImGui::SetKeyboardFocusHere();
        focus_prompt = false;
    }
    // ImGui takes a plain function pointer, so the callback is static and gets the Impl through
    // UserData. history_at is -1 while no old step is shown. With three steps kept, up gives 2, 1,
    // 0 and stays at 0; down from 2 goes back to -1.
    struct History {
        static int callback(ImGuiInputTextCallbackData* d) {
            auto* self = static_cast<Window::Impl*>(d->UserData);
            if (d->EventFlag == ImGuiInputTextFlags_CallbackHistory && !self->history.empty()) {
                const int n = static_cast<int>(self->history.size());
                if (d->EventKey == ImGuiKey_UpArrow)
                    self->history_at = self->history_at < 0 ? n - 1 : std::max(0, self->history_at - 1);
                else if (d->EventKey == ImGuiKey_DownArrow && self->history_at >= 0)
                    self->history_at = self->history_at + 1 >= n ? -1 : self->history_at + 1;
                // The whole line is replaced; at -1 nothing is inserted and the prompt is left
                // empty.
                d->DeleteChars(0, d->BufTextLen);
                if (self->history_at >= 0)
                    d->InsertChars(0, self->history[static_cast<std::size_t>(self->history_at)].c_str());
            }
            return 0;
        }
    };
    if (ImGui::InputTextWithHint(
            "##prompt", "a step, as `moxie play` takes it (help lists them); : comes here", prompt,
            sizeof prompt, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
            &History::callback, this)) {
        std::string text = prompt;
        // The ':' that brought the prompt up is not part of the step.
        if (!text.empty() && text.front() == ':') text.erase(0, 1);
        prompt[0] = 0;
        history_at = -1;
        if (!text.empty()) {
            history.push_back(text);
            if (text == "help") {
                note(steps_help());
            } else if (text == "quit" || text == "exit") {
                closed = true;
            } else {
                // Queued, not run: a step could change the world while the rest of this picture is
                // still being drawn from it.
                queue(text);
            }
        }
        // Enter takes the focus from the field; -1 gives it back to the widget just drawn, ready
        // for the next step.
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::SetNextItemWidth(std::max(120.0f, w - 330));
    ImGui::InputText("##save", save_path, sizeof save_path);
    ImGui::SameLine();
    if (ImGui::Button("Save as scenario")) {
        const std::string text = scenario_text();
        std::ofstream f(save_path);
        f << text;
        // Closed before the test below, because buffered text may fail to reach the disk only now.
        f.close();
        note(f ? std::string("saved the session to ") + save_path + " (moxie replay " + save_path +
                     " plays it)"
               : std::string("error: cannot write ") + save_path + ": " + std::strerror(errno));
    }
    ImGui::SameLine();
    // Only a request: present() writes the file once this picture has been drawn.
    if (ImGui::Button("Screenshot")) shot_pending = shot_path;
    ImGui::End();
}

std::string Window::Impl::scenario_text() {
    return transcript.text(hash_line(run->session()));
}

// Lays out the whole picture and leaves ImGui's draw data for present().
void Window::Impl::draw() {
    // Only what this picture draws may be found by Window::widget.
    boxes.clear();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (offscreen) {
        // Set after the SDL backend's own NewFrame, which fills these from the window, and before
        // ImGui::NewFrame, which reads them. The time step and the scripted pointer depend on the
        // same order.
        io.DisplaySize = ImVec2(static_cast<float>(opts.width), static_cast<float>(opts.height));
        io.DisplayFramebufferScale = ImVec2(1, 1);
    }
    // A fixed time step, so that pictures do not depend on how fast the machine is.
    if (!real_time) io.DeltaTime = 1.0f / 60.0f;
    if (script_pointer) {
        io.MousePos = *script_pointer;
        io.MouseDown[0] = script_down;
    }
    if (script_wheel != 0) {
        io.MouseWheel = script_wheel;
        // Turning the wheel is a single event, so it is used up here; the pointer stays where it
        // was put.
        script_wheel = 0;
    }
    ImGui::NewFrame();

    const float W = io.DisplaySize.x, H = io.DisplaySize.y;
    const float bar = ImGui::GetFrameHeight() + 2 * ImGui::GetStyle().WindowPadding.y;
    draw_toolbar(0, bar);
    // The left part holds map, screen and prompt, the right part play and inspector. At a width of
    // 1280 they get 768 and 512. Widths and heights are rounded down and the neighbour takes the
    // remainder, so no gap is left.
    const float left = std::floor(W * 0.6f), right = W - left;
    const float prompt_h = std::floor(std::min(160.0f, (H - bar) * 0.22f));
    const float body = H - bar - prompt_h;
    const bool world = map_model(run->session()).world;
    if (world) {
        const float map_h = std::floor(body * 0.66f);
        draw_map(0, bar, left, map_h);
        draw_screen(0, bar + map_h, left, body - map_h);
    } else {
        // An empty rectangle makes map_point answer nothing while no map is drawn.
        map_x0 = map_y0 = map_x1 = map_y1 = 0;
        draw_screen(0, bar, left, body);
    }
    draw_prompt(0, bar + body, left, prompt_h);
    const float play_h = std::floor((H - bar) * 0.4f);
    draw_play(left, bar, right, play_h);
    draw_inspector(left, bar + play_h, right, H - bar - play_h);
    ImGui::Render();
}

void Window::Impl::present() {
    SDL_SetRenderDrawColor(renderer, 24, 26, 30, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    if (offscreen) {
        // SDL batches its drawing; without the flush the surface might not yet hold the picture.
        SDL_RenderFlush(renderer);
        picture_w = surface->w;
        picture_h = surface->h;
        picture.resize(static_cast<std::size_t>(picture_w) * static_cast<std::size_t>(picture_h) * 4);
        // Copied row by row, because a surface row can be longer than width * 4 bytes while
        // picture has no padding.
        SDL_LockSurface(surface);
        for (int y = 0; y < picture_h; ++y)
            std::memcpy(
                picture.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_w) * 4,
                static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                static_cast<std::size_t>(picture_w) * 4);
        SDL_UnlockSurface(surface);
    } else if (!shot_pending.empty()) {
        int w = 0, h = 0;
        // The size in real pixels, which on a high-density display is larger than the window's.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        picture_w = w;
        picture_h = h;
        picture.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // Read before SDL_RenderPresent, after which the back buffer's content is undefined. On
        // failure the empty picture no longer fits its size, and write_png turns it into an error
        // message.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), w * 4) != 0)
            picture.clear();
    }
    if (!offscreen) SDL_RenderPresent(renderer);
    if (!shot_pending.empty()) {
        std::string error;
        Rgba pic{picture_w, picture_h, picture};
        if (write_png(shot_pending, pic, error))
            note("saved a screenshot to " + shot_pending);
        else
            note("error: " + error);
        shot_pending.clear();
    }
}

// One turn of the loop; false once the window is to close. Steps from widgets wait until the
// picture is out.
bool Window::Impl::pass() {
    events();
    pace();
    draw();
    present();
    std::vector<std::string> steps;
    // Swapped out first, so the loop is not disturbed by anything queued meanwhile; that waits for
    // the next pass.
    steps.swap(queued);
    for (const auto& s : steps) run_step(s);
    if (run->session().world().quit_requested()) {
        note("the game asked to quit");
        closed = true;
    }
    return !closed;
}

// ---- the public face -------------------------------------------------------------------------------------

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
Window::~Window() = default;

// Null means there is nothing to run, and code then says how to exit. Test the pointer, as code is
// set in both cases.
std::unique_ptr<Window> Window::open(const WindowOptions& o, bool offscreen, std::ostream& out,
                                     std::ostream& err, int& code) {
    auto impl = std::make_unique<Impl>(o, out, err);
    code = exit_ok;
    if (!impl->start(offscreen, code)) return nullptr;
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::pass() {
    return impl_->pass();
}

int Window::finish() {
    return impl_->run->finish();
}

// Time passed under the old setting is dropped, not caught up.
void Window::set_real_time(bool on) {
    impl_->real_time = on;
    impl_->anchor = Impl::clock::now();
    impl_->paced = 0;
}

// Runs n frames at once, along with any still asked for by the 1 frame button; a negative n adds
// none. With real time off for the moment, pace() stops after those and adds none by the clock.
void Window::game_frames(int n) {
    impl_->step_once += std::max(0, n);
    const bool rt = impl_->real_time;
    impl_->real_time = false;
    impl_->pace();
    impl_->real_time = rt;
}

bool Window::step(const std::string& line) {
    return impl_->run_step(line);
}

// Takes a key name as SDL spells it, such as Space, and returns false for an unknown one. The
// event goes straight to the game's keys, past ImGui and its text fields, with no modifiers and no
// repeat.
bool Window::key(const std::string& name, bool down) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return false;
    SDL_KeyboardEvent k{};
    k.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    k.state = down ? SDL_PRESSED : SDL_RELEASED;
    k.keysym.sym = code;
    k.keysym.scancode = SDL_GetScancodeFromKey(code);
    impl_->key(k, down);
    return true;
}

// Takes effect at the next draw and stays until the next call, so a click takes a pass with down
// true and another with down false.
void Window::pointer(float x, float y, bool down) {
    impl_->script_pointer = ImVec2(x, y);
    impl_->script_down = down;
}

// Calls before the next draw add up.
void Window::wheel(float clicks) {
    impl_->script_wheel += clicks;
}

std::optional<ScreenBox> Window::widget(const std::string& path) const {
    auto it = impl_->boxes.find(path);
    if (it == impl_->boxes.end()) return std::nullopt;
    return it->second;
}

// Where a world point lies in the last picture, or nothing if it is off the map. World z goes up
// and picture y down, hence the minus. With the map at 0 to 600 by 100 to 500, the camera at 10,
// 20 and a zoom of 4, the point 20, 30 lands at 340, 260.
std::optional<std::pair<float, float>> Window::map_point(double x, double z) const {
    const Impl& m = *impl_;
    if (m.zoom <= 0 || m.map_x1 <= m.map_x0) return std::nullopt;
    const float px = (m.map_x0 + m.map_x1) / 2 + static_cast<float>((x - m.cam_x) * m.zoom);
    const float py = (m.map_y0 + m.map_y1) / 2 - static_cast<float>((z - m.cam_z) * m.zoom);
    if (px < m.map_x0 || px >= m.map_x1 || py < m.map_y0 || py >= m.map_y1) return std::nullopt;
    return std::pair{px, py};
}

// The size of the last picture kept. Offscreen each pass renews it; in a visible window only a
// screenshot does.
int Window::width() const {
    return impl_->picture_w;
}

int Window::height() const {
    return impl_->picture_h;
}

std::vector<std::uint8_t> Window::pixels() const {
    return impl_->picture;
}

bool Window::save_png(const std::string& path, std::string& error) const {
    return write_png(path, Rgba{impl_->picture_w, impl_->picture_h, impl_->picture}, error);
}

std::string Window::scenario() const {
    return impl_->scenario_text();
}

std::vector<std::string> Window::console() const {
    return {impl_->console_lines.begin(), impl_->console_lines.end()};
}

Session& Window::session() {
    return impl_->run->session();
}

// ---- `moxie window` --------------------------------------------------------------------------------------

namespace {

// The steps of a scenario file, run before a snapshot; the exit code a `moxie run` of them would give.
int run_steps(Session& s, const std::string& file, std::ostream& err) {
    // Errors in the file are all listed before anything runs, so an invalid scenario leaves the
    // session untouched.
    std::vector<std::string> errors;
    const Scenario sc = load_scenario(file, errors);
    for (const auto& e : errors) err << "error: " << e << "\n";
    if (!errors.empty()) return exit_invalid;
    for (const Step& step : sc.steps) {
        // The hash lines of a recorded session are passed over, so they cannot fail it here.
        if (step.def->name == "hash") continue;
        try {
            const Check c = s.execute(step);
            if (!c.ok) {
                err << file << ":" << step.line << ": failed: " << step.text << "\n  expected: " << c.expected
                    << "\n  observed: " << c.observed << "\n";
                return exit_expectation;
            }
        } catch (const StepError& e) {
            err << file << ":" << step.line << ": error: " << e.what() << "\n";
            return exit_invalid;
        } catch (const RunStop& e) {
            err << file << ":" << step.line << ": " << e.what() << "\n";
            return e.code;
        }
    }
    return exit_ok;
}

// Without a snapshot path, plays until the window closes. With one, runs the steps and frames
// asked for, draws offscreen and saves the picture.
int window_command(const WindowOptions& o, std::ostream& out, std::ostream& err) {
    const bool snapshot = !o.snapshot.empty();
    int code = exit_ok;
    std::unique_ptr<Window> w = Window::open(o, snapshot, out, err, code);
    if (!w) return code;
    if (!snapshot) {
        out << "seed " << o.seed << "\n";
        out.flush();
        while (w->pass()) {
        }
        const int done = w->finish();
        out << "seed " << o.seed << " (moxie window --seed " << o.seed << " plays this game again)\n";
        return done;
    }
    int result = exit_ok;
    if (!o.steps.empty()) result = run_steps(w->session(), o.steps, err);
    // An invalid scenario gives no picture, but a failed expectation still does, so one can see
    // the state it failed in; its code is returned at the end.
    if (result == exit_invalid) return result;
    w->game_frames(o.frames);
    // ImGui sizes what it lays out by the frame before: the third picture is the settled one.
    for (int i = 0; i < 3; ++i) w->pass();
    std::string error;
    if (!w->save_png(o.snapshot, error)) {
        err << "error: " << error << "\n";
        return exit_internal;
    }
    w->finish();
    return result;
}

// Sets the command's hook while statics are initialised, before main runs; the comma makes the
// assignment usable as an initialiser.
const bool registered = (window_main() = &window_command, true);

}  // namespace

}  // namespace moxie::app
