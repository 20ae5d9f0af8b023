/*
 * Swaps the splash object for the main menu through a small frame counter, which runs only if
 * start is set at the first frame.
 */
#include "game/career/splashScreen.h"

#include "game/common/shown.h"

namespace game {

HOST_REGISTER(splashScreen) {
    r.field<&splashScreen::mainMenu>("mainMenu");
    r.field<&splashScreen::start>("start");
}

void splashScreen::on_first_frame() {
    if (start) frames_ = 0;
}

void splashScreen::on_frame() {
    if (frames_ < 0) return;
    // The counter goes 0, 1, 2, so the second counted call makes the swap; -1 then stops any
    // further counting.
    if (++frames_ < 2) return;
    frames_ = -1;
    set_shown(mainMenu, true);
    object().set_shown(false);
}

}  // namespace game
