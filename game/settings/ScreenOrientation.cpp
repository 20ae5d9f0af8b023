/*
 * Writes the orientation as a string into the shared app state, which is also where the toggle
 * reads it.
 */
#include "game/settings/ScreenOrientation.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(ScreenOrientation) {
    r.op<&ScreenOrientation::ChangeOrientation>("ChangeOrientation");
}

void ScreenOrientation::on_first_frame() {
    host::app::state().orientation = portrait;
}

void ScreenOrientation::ChangeOrientation() {
    std::string& o = host::app::state().orientation;
    // Any value other than portrait, not just landscape, turns into portrait.
    o = o == portrait ? landscape_left : portrait;
}

}  // namespace game
