#pragma once

// The game in a desktop window: the screen's UI as panels of buttons, texts, bars, sliders and toggles; the
// world from above as coloured shapes; an inspector of the scene tree, every registered field, the log and
// the profile; time controls; keyboard play; and the step prompt. Everything a person does that changes
// the game is a step run as the `play` prompt runs it, so the session can be saved as a scenario that
// `moxie replay` plays back. Nothing of SDL or ImGui shows here.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/window/command.h"

namespace moxie::app {

class Session;

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
};

class Window {
public:
    // Starts the game and opens its window: on the display, or off screen (SDL's dummy video driver, a
    // software renderer drawing into memory) when `offscreen`. Null, with the message written to `err`
    // and the exit code in `code`, when either cannot be done.
    static std::unique_ptr<Window> open(const WindowOptions& o, bool offscreen, std::ostream& out,
                                        std::ostream& err, int& code);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame of the window: its events, the game frames the time controls make due, the steps the
    // person's clicks and keys made, and a fresh picture. False once the window was closed or the game
    // asked to quit.
    bool pass();
    // The profile flushed; the exit code.
    int finish();

    // ---- scripted use (snapshots, tests)
    // Off: game frames run only through game_frames() and steps, and the window's clock is fixed, so
    // the same script draws the same picture.
    void set_real_time(bool on);
    void game_frames(int n);
    // A line as the step prompt runs it; false when it was refused, failed or did not parse.
    bool step(const std::string& line);
    // A pointer of the script's own, used by the following passes in place of the mouse.
    void pointer(float x, float y, bool down);
    void wheel(float clicks);
    // A key of the keyboard by its name ("Space", "Up", "1", "E"), as a person presses or lets it go.
    // False for a name that is no key.
    bool key(const std::string& name, bool down);
    // Where the last pass drew the control or text of the UI object at `path`.
    std::optional<ScreenBox> widget(const std::string& path) const;
    // Where a point of the world falls in the last pass's map, when it is inside the map.
    std::optional<std::pair<float, float>> map_point(double x, double z) const;
    // The last pass's picture, as rows of RGBA bytes from the top.
    int width() const;
    int height() const;
    std::vector<std::uint8_t> pixels() const;
    bool save_png(const std::string& path, std::string& error) const;
    // The session so far as a scenario with state hashes (what `moxie record` writes).
    std::string scenario() const;
    std::vector<std::string> console() const;
    Session& session();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moxie::app
