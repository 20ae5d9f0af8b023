#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "app/session.h"

namespace moxie::app {

class Session;

struct PlayOptions {
    std::string data_dir = "data";
    std::string scene;    // a build-list name or a scene file; empty for the first scene of the build list
    std::string profile;  // empty: a fresh temporary profile
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    bool step_mode = false;  // time moves only when a step moves it
    bool no_map = false;     // the screen without the world's map
    bool live = false;       // the full-screen terminal game
    double speed = 1.0;      // live: game time per real second
    // `moxie record`: the scenario file to write, and how often (in frames) to write a state hash.
    std::string record_file;
    int hash_every = 60;
};

class Recorder;

// One person's game, shared by the prompt and live play: the session, the recording, and every line
// the person types or live play makes from keys run through `line`, as the same steps.
class PlayRun {
public:
    PlayRun(const PlayOptions& o, std::ostream& out, std::ostream& err);
    ~PlayRun();
    // Opens the session (its output steps print on `session_out`), starts the recording and loads the
    // start scene. An exit code on a fault, else -1.
    int start(std::ostream& session_out);
    Session& session() { return *s_; }
    const std::string& start_step() const { return start_; }
    // The screen as the prompt shows it: the snapshot, and the world's map unless --no-map.
    std::string screen() const;
    // A frame that passes in real time while the person does nothing (written as `frames N`). Once the
    // run's time limit stops one, time stands still (said once) until the next step.
    void paced_frame();

    struct Outcome {
        bool parsed = false;  // a step (not a blank line or comment)
        bool ran = false;     // it ran and passed
        bool output = false;  // an output step: it printed and changed nothing
    };
    // A line as typed at the prompt; faults and failed expectations are written to `err`.
    Outcome line(const std::string& text, std::ostream& err);
    // The end: the recording's last hashes, and the profile flushed. Not 0 when the recording could not
    // be written whole.
    int finish();

private:
    void flush_idle();

    const PlayOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    bool colour_;
    SessionOptions so_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<Recorder> rec_;
    std::string start_;
    std::int64_t idle_frames_ = 0;
    int line_no_ = 0;
    bool held_by_limit_ = false;
};

// Interactive play on standard input (line editing and history when it is a terminal), the screen
// snapshot after every step. Returns the exit code.
int play(const PlayOptions& o, std::ostream& out, std::ostream& err);

// The full-screen terminal game on standard input and output; falls back to `play` (with a message on
// `err`) when they are not a terminal, the terminal is too small, or the build has no curses.
int play_live(const PlayOptions& o, std::ostream& out, std::ostream& err);

// Loads the scene named on the command line (a build-list name, or a .json file); throws StepError.
// Returns the step that does the same in a scenario.
std::string load_start_scene(Session& s, const std::string& scene, const std::string& relative_to);

}  // namespace moxie::app
