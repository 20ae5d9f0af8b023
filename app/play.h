#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace moxie::app {

class Session;

struct PlayOptions {
    std::string data_dir = "data";
    std::string scene;    // a build-list name or a scene file; empty for the first scene of the build list
    std::string profile;  // empty: a fresh temporary profile
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    bool step_mode = false;  // time moves only when a step moves it
    // `moxie record`: the scenario file to write, and how often (in frames) to write a state hash.
    std::string record_file;
    int hash_every = 60;
};

// Interactive play on standard input (line editing and history when it is a terminal), the screen
// snapshot after every step. Returns the exit code.
int play(const PlayOptions& o, std::ostream& out, std::ostream& err);

// Loads the scene named on the command line (a build-list name, or a .json file); throws StepError.
// Returns the step that does the same in a scenario.
std::string load_start_scene(Session& s, const std::string& scene, const std::string& relative_to);

}  // namespace moxie::app
