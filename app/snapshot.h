#pragma once

#include <cstdint>
#include <string>

namespace host {
class World;
class Object;
class Prefs;
}  // namespace host

namespace moxie::app {

// What a player would see, as stable text: the scene and clocks, every visible text, button, partly
// filled image, slider, toggle and input field in scene order, and the last log lines.
std::string screen_snapshot(const host::World& w, std::size_t log_lines = 5);

// A widget on a canvas that takes a finger's down and up itself (a "hold to run" pad), not a button:
// `press` on it is a pointer down and up, `hold` keeps it down.
bool pointer_control(const host::Object& o);
// Its visible label: its text, or the first text below it, or its name.
std::string control_label(const host::Object& o);

// One log line as the runner prints it: "[FRAME] warning: TEXT".
std::string log_line_text(std::size_t index);

// The object tree (below `root`, or all of it) with each object's shown state and components.
std::string scene_tree(const host::World& w, const host::Object* root = nullptr);

// Everything the run's outcome depends on that can be read back — the clocks, the random stream, every
// object with its pose and every registered field of every component, the profile and the application
// state — in a fixed order, so that two runs in the same state give the same text.
std::string state_dump(const host::World& w, const host::Prefs* prefs);
// 64-bit FNV-1a of the dump, as 16 hex digits.
std::string state_hash(const host::World& w, const host::Prefs* prefs);

}  // namespace moxie::app
