// `moxie play --live`: the game full-screen in the terminal, in real time. Every key a person presses that
// changes the game becomes a step (`axis Joystick 0 1`, `key down Q`, `press /Canvas/BtnFire`) run
// through the same path as the prompt, so `moxie record --live` writes a scenario that replays it.
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <deque>
#include <sstream>

#include "app/commands.h"
#include "app/play.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/steps.h"
#include "app/worldmap.h"
#include "host/World.h"
#include "host/log.h"
#include "host/ui.h"

#ifdef MOXIE_HAVE_CURSES
#include <curses.h>
#endif

namespace moxie::app {

namespace {

// Tested before curses starts and again at every drawing, since the terminal can be resized during
// play.
constexpr int min_cols = 80, min_rows = 24;

// Asks about descriptor 1, where the game is drawn. A width of zero counts as not knowing the
// size.
bool terminal_size(int& cols, int& rows) {
    winsize ws{};
    if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

// The fallback for each case where live play cannot start. It clears live in a copy, so the
// caller's options stay as they were and play() takes its prompt.
int line_mode(const PlayOptions& o, std::ostream& out, std::ostream& err, const std::string& why) {
    err << "moxie play --live: " << why << "; playing in line mode\n";
    PlayOptions lines = o;
    lines.live = false;
    return play(lines, out, err);
}

}  // namespace

#ifndef MOXIE_HAVE_CURSES

int play_live(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    return line_mode(o, out, err,
                     "this moxie was built without curses (install libncurses-dev, e.g. `apt-get install "
                     "libncurses-dev`, then build again)");
}

#else

namespace {

using clock = std::chrono::steady_clock;

// Measured on the steady clock, so setting the system time neither stalls the game nor makes it
// jump.
double seconds_since(clock::time_point t) {
    return std::chrono::duration<double>(clock::now() - t).count();
}

// A key a terminal only reports as presses (and autorepeats): held while the presses keep coming.
struct HeldKey {
    clock::time_point last{};
    bool repeating = false;
    bool down = false;
    // Works out repeating before last is overwritten, because it needs the gap to the previous
    // press. A press within 0.7 s of one still counted as down is autorepeat; after held() has let
    // go, the next one is a fresh press.
    void press() {
        const auto now = clock::now();
        repeating = down && seconds_since(last) < 0.7;
        last = now;
        down = true;
    }
    // Before autorepeat starts a first press counts for half a second; between repeats, a little more
    // than their interval.
    bool held() {
        // Release is noticed only when somebody asks, and asking changes the state. A press at 0 s
        // holds until 0.5 s; if a repeat arrives at 0.4 s the shorter limit applies, so with a
        // last repeat at 1.0 s the key is let go just after 1.15 s.
        if (down && seconds_since(last) > (repeating ? 0.15 : 0.5)) down = false;
        return down;
    }
};

// One live game between initscr and endwin. The loop reads keys, runs the frames that real time
// calls for and redraws. Key actions reach the game as step texts through step(), while passing
// time goes through paced_frame(). It holds references to the options, the run and the output
// stream, so all three must outlive it.
class Live {
public:
    Live(const PlayOptions& o, PlayRun& run, std::ostringstream& session_out)
        : o_(o), run_(run), s_(run.session()), session_out_(session_out) {}

    int loop() {
        anchor_ = clock::now();
        // Starts at the clock's epoch, so a drawing is due on the first pass.
        auto last_draw = clock::time_point{};
        for (;;) {
            // There are two ways out: q makes handle_keys return false, and a typed quit or exit
            // sets quit_.
            if (!handle_keys() || quit_) break;
            if (s_.world().quit_requested()) {
                message("the game asked to quit");
                break;
            }
            pace();
            // Redraws at most twenty times a second, while keys and pacing are looked at about
            // every 5 ms; drawing on every pass would cost far more than the game needs.
            if (seconds_since(last_draw) >= 0.05) {
                draw();
                last_draw = clock::now();
            }
            napms(5);
        }
        return exit_ok;
    }

private:
    // ---- steps

    void step(const std::string& text) {
        // Errors are caught in a stream of their own and shown as messages, because writing to the
        // terminal directly would spoil the curses screen.
        std::ostringstream err;
        const PlayRun::Outcome r = run_.line(text, err);
        if (!err.str().empty()) message(err.str());
        if (r.output) take_output();
        // A step ran its own frames: real time starts counting from here.
        anchor_ = clock::now();
        // Goes together with the new anchor: with an old count left in place, the due frames would
        // start from zero and the game would stand still until they caught up.
        paced_ = 0;
    }

    // Empties the stream after reading it, so each piece of output is shown once.
    void take_output() {
        std::string text = session_out_.str();
        session_out_.str("");
        if (!text.empty()) message(text);
    }

    // Splits the text into lines, because the drawing gives each one a row, and drops the oldest
    // beyond 200.
    void message(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) msgs_.push_back(line);
        while (msgs_.size() > 200) msgs_.pop_front();
    }

    // ---- time

    void pace() {
        // Time stands still while paused or while a step is typed; resume() moves the anchor
        // afterwards, so the gap is not made up.
        if (paused_ || prompt_) return;
        // Real time scaled to game time. At speed 2 with 16667 us frames, 0.1 s gives 200000 us
        // and so 11 due frames.
        const double elapsed_us = seconds_since(anchor_) * 1e6 * o_.speed;
        // Frames beyond four are dropped, not run later: with 11 due and 5 paced, paced_ moves to
        // 7 and four frames run.
        std::int64_t due = static_cast<std::int64_t>(elapsed_us) / o_.frame_us;
        // A slow terminal must not run time away: a few frames of catching up at most.
        if (due - paced_ > 4) paced_ = due - 4;
        while (paced_ < due) {
            ++paced_;
            run_.paced_frame();
        }
        // Must follow the loop: it may call step(), which resets anchor_ and paced_ and would make
        // due meaningless inside it.
        update_held();
    }

    void resume() {
        anchor_ = clock::now();
        paced_ = 0;
    }

    // ---- keys

    void update_held() {
        // Read anew each time, because a step or a frame may have changed the scene and with it
        // the axis and the main action.
        const LiveBindings b = live_bindings(s_);
        // Movement: the axis follows the held direction keys.
        float x = 0.0f, y = 0.0f;
        // Opposite keys cancel out, and two directions together give 1 1 without scaling.
        if (up_.held()) y += 1.0f;
        if (down_.held()) y -= 1.0f;
        if (right_.held()) x += 1.0f;
        if (left_.held()) x -= 1.0f;
        if (axis_name_.empty() && x == 0.0f && y == 0.0f) axis_name_ = b.move_axis;  // nothing to say yet
        // A step is sent only when the direction or the axis changes. Holding right and then
        // adding up gives `1 0` and then `1 1`, however many frames pass between them, which keeps
        // a recording short.
        if (!b.move_axis.empty() && (x != axis_x_ || y != axis_y_ || b.move_axis != axis_name_)) {
            // When the scene now uses another axis, the old one is first put back to 0 0;
            // otherwise it would stay pushed with no key left to release it.
            if (!axis_name_.empty() && b.move_axis != axis_name_ && (axis_x_ != 0.0f || axis_y_ != 0.0f))
                step("axis " + axis_name_ + " 0 0");
            // Remembered before the step runs, so the same values are not sent again on the next
            // pass even if the step reports an error.
            axis_x_ = x;
            axis_y_ = y;
            axis_name_ = b.move_axis;
            step("axis " + b.move_axis + " " + host::str(x) + " " + host::str(y));
        }
        // The primary action held (unless it latches).
        if (!b.latch) {
            // A latching action is left out here, because its state is flipped by the key itself
            // in handle_keys and must survive letting go of space.
            const bool want = primary_.held();
            if (want != primary_on_) set_primary(b, want);
        }
    }

    // Turns the main action on or off by the first means the scene offers: a key, then a control
    // on the screen, and otherwise just a message.
    void set_primary(const LiveBindings& b, bool on) {
        primary_on_ = on;
        if (!b.primary_key.empty()) {
            step(std::string("key ") + (on ? "down " : "up ") + b.primary_key);
        } else if (!b.primary_control.empty()) {
            // Looked up each time, because the object may have gone since the press. If it has
            // when the action ends, no step is sent and only primary_on_ changes.
            host::Object* o = s_.world().find_path(b.primary_control);
            if (on && (!o || !host::ui_visible(*o))) {
                // Nothing to put a finger on yet (the game has not started): the action stays off.
                primary_on_ = false;
                message(b.primary_control + " is not on the screen now");
                return;
            }
            // Controls that take a pointer get a down and an up. Others get a single press when
            // the action starts and nothing when it ends.
            if (o && pointer_control(*o))
                step(std::string("pointer ") + (on ? "down " : "up ") + b.primary_control);
            else if (on)
                step("press " + b.primary_control);
        } else if (on) {
            message("this scene has no main action for space; the controls are listed on the right");
        }
    }

    // Takes every waiting key; getch returns ERR when there are none left, which needs the nodelay
    // mode set in play_live. Returns false only for q outside the prompt.
    bool handle_keys() {
        for (int ch = getch(); ch != ERR; ch = getch()) {
            // While the prompt is open every key belongs to it, so q and p are letters there.
            if (prompt_) {
                prompt_key(ch);
                continue;
            }
            const LiveBindings b = live_bindings(s_);
            switch (ch) {
                case 'q':
                case 'Q':
                    return false;
                case KEY_UP:
                case 'w':
                case 'W':
                    up_.press();
                    break;
                case KEY_DOWN:
                case 's':
                case 'S':
                    down_.press();
                    break;
                case KEY_LEFT:
                case 'a':
                case 'A':
                    left_.press();
                    break;
                case KEY_RIGHT:
                case 'd':
                case 'D':
                    right_.press();
                    break;
                case ' ':
                    // Latching: each press flips the action. Otherwise the press only feeds the
                    // key timer, and update_held decides when the action starts and ends.
                    if (b.latch)
                        set_primary(b, !primary_on_);
                    else
                        primary_.press();
                    break;
                case 'e':
                case 'E':
                    step("aim nearest");
                    break;
                case 'p':
                case 'P':
                    paused_ = !paused_;
                    if (!paused_) resume();
                    break;
                case ':':
                    prompt_ = true;
                    typed_.clear();
                    break;
                case '\t':
                    // Grows without a limit here; draw() sets it back to 0 past the end of the
                    // list, and press_control() refuses an index that is still too large.
                    ++selected_;
                    break;
                case '\n':
                case '\r':
                case KEY_ENTER:
                    press_control(selected_);
                    break;
                case KEY_RESIZE:
                    break;
                default:
                    // Key 1 is index 0 and key 9 is index 8; later controls are reached with tab
                    // and enter.
                    if (ch >= '1' && ch <= '9') press_control(ch - '1');
                    break;
            }
        }
        // Lets a new press act at once, before the next frames are paced.
        update_held();
        return true;
    }

    // Builds the list again, so the number applies to the screen as it is now and not as it was
    // last drawn.
    void press_control(int index) {
        std::vector<Control> list = labelled_controls();
        if (list.empty()) return;
        if (index < 0 || index >= static_cast<int>(list.size())) {
            message("no control " + std::to_string(index + 1) + " on this screen");
            return;
        }
        step(list[static_cast<std::size_t>(index)].step);
    }

    // Both the drawing and press_control() number the controls from this list, so a filter changed
    // here keeps the shown numbers and the keys in agreement.
    std::vector<Control> labelled_controls() {
        std::vector<Control> out;
        for (const Control& c : shown_controls(s_))
            if (c.kind == "button" || c.kind == "control" || c.kind == "target") out.push_back(c);
        return out;
    }

    // Edits the typed line byte by byte. Escape drops it, while enter closes the prompt, echoes
    // the line and runs it; both restart the clock so that typing time does not count.
    void prompt_key(int ch) {
        if (ch == 27) {
            prompt_ = false;
            resume();
        } else if (ch == '\n' || ch == '\r' || ch == KEY_ENTER) {
            prompt_ = false;
            const std::string text = typed_;
            message("> " + text);
            if (text == "quit" || text == "exit") {
                quit_ = true;
            } else if (text == "help") {
                message(steps_help());
            } else {
                step(text);
            }
            resume();
        } else if (ch == KEY_BACKSPACE || ch == 127 || ch == 8) {
            // Removes one whole UTF-8 character: for é, stored as C3 A9, the loop drops the
            // continuation byte A9 and the next line drops C3.
            while (!typed_.empty() && (static_cast<unsigned char>(typed_.back()) & 0xc0) == 0x80)
                typed_.pop_back();
            if (!typed_.empty()) typed_.pop_back();
        } else if (ch >= 0x20 && ch < 0x100 && ch != 127) {
            // Values from 0x80 up are accepted because a character outside ASCII arrives as
            // several bytes.
            typed_ += static_cast<char>(ch);
        }
    }

    // ---- drawing

    void text_at(int y, int x, const std::string& line, int width) {
        if (y < 0 || y >= LINES || width <= 0) return;
        mvaddnstr(y, x, line.c_str(), static_cast<int>(std::min<std::size_t>(line.size(), 4096)));
        (void)width;
    }

    // Empty text gives no lines, while any other text gives at least one; the map width below
    // relies on that when it takes the last line.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }

    // The early return keeps a negative width from turning into a huge unsigned one.
    static std::string cut(const std::string& s, int width) {
        if (width <= 0) return "";
        return host::utf8_prefix(s, static_cast<std::size_t>(width));
    }

public:
    void draw() {
        erase();
        int cols = COLS, rows = LINES;
        // The game keeps running behind this notice, and the normal picture returns once the
        // terminal is large enough.
        if (cols < min_cols || rows < min_rows) {
            mvaddstr(0, 0,
                     cut("The terminal is too small for live play: make it at least 80 x 24.", cols).c_str());
            mvaddstr(1, 0, cut("q quits.", cols).c_str());
            refresh();
            return;
        }
        const host::World& w = s_.world();
        const LiveBindings b = live_bindings(s_);
        // The status line.
        std::string status = w.active_scene_name() + "  " + seconds_text(w.unscaled_now_us()) + "  speed " +
                             host::str(o_.speed);
        if (paused_) status += "  PAUSED (p resumes)";
        if (!b.primary_does.empty())
            status += "  space: " + b.primary_does + (b.latch ? (primary_on_ ? " [on]" : " [off]") : "");
        attron(A_REVERSE);
        // Padded with a full row of blanks before cutting, so the reversed bar reaches the right
        // edge.
        mvaddstr(0, 0, cut(status + std::string(static_cast<std::size_t>(cols), ' '), cols).c_str());
        attroff(A_REVERSE);

        // The map on the left, as large as the terminal allows.
        // The map at the scene's own size, smaller when the terminal is; the legend fits below it.
        const int log_rows = 5;
        // On an 80 x 24 terminal this gives 38 columns and 13 rows for the map.
        const int map_cols = std::max(21, cols / 2 - 2);
        const int map_rows = std::max(5, rows - 6 - log_rows);
        const WorldParts parts = world_parts(s_, map_rows, map_cols);
        const int drawn_cols =
            parts.map.empty() ? 0 : static_cast<int>(host::utf8_length(lines_of(parts.map).back())) - 2;
        int y = 1;
        for (const auto& line : lines_of(parts.map)) {
            // The bottom rows belong to the log. With 24 rows its ruled line is row 18, so the map
            // and legend may use rows 1 to 17.
            if (y >= rows - log_rows - 1) break;
            mvaddstr(y++, 0, cut(line, drawn_cols + 2).c_str());
        }
        for (const auto& line : lines_of(parts.legend)) {
            if (y >= rows - log_rows - 1) break;
            mvaddstr(y++, 0, cut(line, drawn_cols + 2).c_str());
        }

        // The right (or the whole width, in a menu): what to watch, who is near, the controls, then the
        // rest of the screen's UI.
        const int rx = parts.map.empty() ? 0 : drawn_cols + 4, rw = cols - rx;
        int ry = 1;
        // Adds a line to the right-hand column and silently drops it once the column is full, so
        // what is added first matters most.
        auto right = [&](const std::string& line, bool highlight = false) {
            if (ry >= rows - log_rows - 1) return;
            if (highlight) attron(A_REVERSE);
            mvaddstr(ry++, rx, cut(line, rw).c_str());
            if (highlight) attroff(A_REVERSE);
        };
        for (const auto& line : lines_of(parts.watch)) right(line);
        for (const auto& line : lines_of(parts.nearest)) right(line);
        const std::vector<Control> controls = labelled_controls();
        if (!controls.empty()) {
            // Brings the selection back to the first control, both after tab has passed the last
            // one and after the list has become shorter.
            if (selected_ >= static_cast<int>(controls.size())) selected_ = 0;
            right("controls (a number, or tab then enter):");
            for (std::size_t i = 0; i < controls.size(); ++i)
                right("  " + (i < 9 ? std::to_string(i + 1) : std::string(" ")) + " " + controls[i].kind +
                          " " + quote(controls[i].label) +
                          (controls[i].does.empty() ? "" : "  " + controls[i].does),
                      static_cast<int>(i) == selected_);
        }
        right("keys: " + (b.move_axis.empty() ? std::string() : "arrows/WASD move  ") +
              (b.primary_does.empty() ? std::string() : "space " + b.primary_does + "  ") +
              "e aim  p pause  : step  q quit");
        right("screen:");
        for (const auto& line : lines_of(screen_snapshot(w, 0))) {
            if (line.rfind("scene ", 0) == 0) continue;
            const std::string what = line.substr(line.find("  ") + 2);
            // Usable buttons are already in the list of controls above; one that cannot be used
            // now is kept here so that it is still seen.
            if (what.rfind("button ", 0) == 0 && what.find("(not interactable)") == std::string::npos)
                continue;
            if (what.rfind("control ", 0) == 0) continue;
            right("  " + what);
        }

        // The game's log and the messages of steps, newest last.
        std::vector<std::string> tail;
        const auto& log = host::the_log().entries();
        std::size_t from = log.size() > log_rows ? log.size() - log_rows : 0;
        for (std::size_t i = from; i < log.size(); ++i) tail.push_back(log_line_text(i));
        // Up to five log lines and three messages are gathered, then the oldest go until five are
        // left: with 5 and 3, two log lines and all three messages remain.
        for (std::size_t i = msgs_.size() > 3 ? msgs_.size() - 3 : 0; i < msgs_.size(); ++i)
            tail.push_back(msgs_[i]);
        while (tail.size() > static_cast<std::size_t>(log_rows)) tail.erase(tail.begin());
        int ly = rows - log_rows - 1;
        mvhline(ly++, 0, '-', cols);
        for (const auto& line : tail) mvaddstr(ly++, 0, cut(line, cols).c_str());
        if (prompt_) {
            // Covers the last log row while the prompt is open and leaves one column free for the
            // cursor.
            mvaddstr(rows - 1, 0, cut(": " + typed_, cols - 1).c_str());
            curs_set(1);
        } else {
            curs_set(0);
        }
        refresh();
    }

private:
    const PlayOptions& o_;
    PlayRun& run_;
    Session& s_;
    std::ostringstream& session_out_;
    std::deque<std::string> msgs_;
    // The moment from which real time is counted; it moves together with paced_, the number of
    // frames run since then.
    clock::time_point anchor_;
    std::int64_t paced_ = 0;
    bool paused_ = false;
    bool prompt_ = false;
    bool quit_ = false;
    std::string typed_;
    int selected_ = 0;
    HeldKey up_, down_, left_, right_, primary_;
    // The direction last sent to the game, not the keys as they are now; the difference between
    // the two is what triggers a step.
    float axis_x_ = 0.0f, axis_y_ = 0.0f;
    std::string axis_name_;
    bool primary_on_ = false;
};

}  // namespace

int play_live(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    // Both are needed: keys are read from one and the screen is drawn on the other.
    if (isatty(0) != 1 || isatty(1) != 1)
        return line_mode(o, out, err, "standard input and output are not a terminal");
    int cols = 0, rows = 0;
    if (!terminal_size(cols, rows)) return line_mode(o, out, err, "cannot tell the terminal's size");
    if (cols < min_cols || rows < min_rows)
        return line_mode(o, out, err,
                         "the terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
                             "; live play needs at least " + std::to_string(min_cols) + " x " +
                             std::to_string(min_rows));
    PlayRun run(o, out, err);
    std::ostringstream session_out;
    // A negative result means the run has started; zero or more is an exit code, and the game ends
    // before curses takes the screen.
    if (const int code = run.start(session_out); code >= 0) return code;
    out << "seed " << o.seed << "\n";
    out.flush();
    // Must come before initscr, because curses takes the character encoding from the locale and
    // would otherwise garble UTF-8 text.
    std::setlocale(LC_ALL, "");
    if (!initscr())
        return line_mode(
            o, out, err,
            "the terminal cannot be driven (TERM=" + std::string(getenv("TERM") ? getenv("TERM") : "") + ")");
    cbreak();
    noecho();
    // Makes getch return at once; a waiting getch would stop the game until a key came.
    nodelay(stdscr, TRUE);
    // Reports arrow keys as single KEY_ codes instead of escape sequences.
    keypad(stdscr, TRUE);
    // Curses waits after an Escape in case an arrow key's sequence follows; 25 ms keeps leaving
    // the prompt quick.
    set_escdelay(25);
    curs_set(0);
    int code = exit_ok;
    {
        Live live(o, run, session_out);
        code = live.loop();
    }
    // The terminal is restored before the run is finished, so the lines printed from here on
    // appear on the normal screen.
    endwin();
    // A failure while finishing the run replaces the result of the loop.
    if (const int written = run.finish(); written != exit_ok) code = written;
    out << "seed " << o.seed << " (moxie play --seed " << o.seed << " plays this game again)\n";
    return code;
}

#endif

}  // namespace moxie::app
