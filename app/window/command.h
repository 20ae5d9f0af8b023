#pragma once

// `moxie window`'s entry, as the runner's command line sees it. This header names nothing of SDL: the
// runner includes it whether or not the window was built, and the window layer, when it is linked in,
// fills the entry as the program starts.

#include <cstdint>
#include <ostream>
#include <string>

namespace moxie::app {

struct WindowOptions {
    std::string data_dir = "data";
    std::string scene;    // a build-list name or a scene file; empty for the build list's first
    std::string profile;  // empty: a fresh temporary profile
    std::uint64_t seed = 1;
    std::int64_t frame_us = 16667;
    // --snapshot: render to this PNG without a display and end.
    std::string snapshot;
    int frames = 1;     // frames run before the snapshot (after the steps)
    std::string steps;  // a scenario file run before the snapshot
    int width = 1280, height = 800;
};

using WindowMain = int (*)(const WindowOptions&, std::ostream& out, std::ostream& err);

// Null unless the window layer is linked in.
inline WindowMain& window_main() {
    static WindowMain entry = nullptr;
    return entry;
}

// What to install when the window is not built.
inline const char* window_packages() {
    return "libsdl2-dev libimgui-dev libpng-dev";
}

}  // namespace moxie::app
