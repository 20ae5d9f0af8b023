/*
 * Runs the shared bar while its panel is enabled, then shows the next panel and hides its own
 * object.
 */
#include "game/audio_loading/FakeLoadingScreen.h"

#include "game/audio_loading/FakeBar.h"
#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(FakeLoadingScreen) {
    r.field<&FakeLoadingScreen::filBar>("filBar");
    r.field<&FakeLoadingScreen::Screen>("Screen");
    r.state<&FakeLoadingScreen::oneTime>("oneTime").copied();
    r.state<&FakeLoadingScreen::medium>("medium").copied();
}

void FakeLoadingScreen::on_enable() {
    FakeBar::begin(fill_, filBar);
}

void FakeLoadingScreen::on_frame() {
    if (FakeBar::advance(fill_, filBar, medium, oneTime)) {
        set_shown(Screen, true);
        object().set_shown(false);
    }
}

// Cleared so that the bar runs again the next time the panel shows.
void FakeLoadingScreen::on_disable() {
    // FakeBar::begin resets only the fill, so both latches must be cleared here; a oneTime left
    // set would keep the next panel from showing on a second run.
    oneTime = false;
    medium = false;
    fill_ = 0.0f;
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(0.0f);
}

}  // namespace game
