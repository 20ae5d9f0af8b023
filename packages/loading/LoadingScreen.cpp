/*
 * Runs the overlay's fade: on_create hides the panel and makes the overlay opaque, then on_frame
 * lowers alpha_, the value both share, until it reaches zero.
 */
#include "packages/loading/LoadingScreen.h"

#include <algorithm>

#include "host/World.h"

namespace pkg::loading {

HOST_REGISTER(LoadingScreen) {
    r.field<&LoadingScreen::panel>("panel");
    r.field<&LoadingScreen::overlay>("overlay");
    r.field<&LoadingScreen::progressBar>("progressBar");
    r.field<&LoadingScreen::progressText>("progressText");
    r.field<&LoadingScreen::tipText>("tipText");
    r.field<&LoadingScreen::tips>("tips");
    r.field<&LoadingScreen::fadeSpeed>("fadeSpeed").range(0, 1000);
    r.field<&LoadingScreen::timePerTip>("timePerTip").range(0, 3600);
    r.field<&LoadingScreen::timePerBackground>("timePerBackground").range(0, 3600);
    r.field<&LoadingScreen::loadCircleSpeed>("loadCircleSpeed");
    r.field<&LoadingScreen::progressFormat>("progressFormat");
}

void LoadingScreen::on_create() {
    if (host::Object* p = panel.get()) p->set_shown(false);
    alpha_ = 1.0f;
    if (host::Image* o = overlay.get()) o->color.a = alpha_;
}

void LoadingScreen::on_frame() {
    // A finished fade leaves the overlay's colour alone, so other code can set it afterwards.
    if (alpha_ <= 0.0f) return;
    // At the default 2 per second the fade takes half a second, and the clamp lands it exactly on
    // zero.
    alpha_ = std::max(0.0f, alpha_ - fadeSpeed * host::time::unscaled_delta());
    if (host::Image* o = overlay.get()) o->color.a = alpha_;
}

}  // namespace pkg::loading
