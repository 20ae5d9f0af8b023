#include "game/audio_loading/FakeLoadingScreen.h"

#include <algorithm>

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(FakeLoadingScreen) {
    r.field<&FakeLoadingScreen::filBar>("filBar");
    r.field<&FakeLoadingScreen::Screen>("Screen");
    r.field<&FakeLoadingScreen::oneTime>("oneTime");
    r.field<&FakeLoadingScreen::medium>("medium");
}

void FakeLoadingScreen::on_enable() {
    fill_ = 0.0f;
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(0.0f);
    if (Handler* ads = Handler::Find()) ads->ShowMediumBanner(AdPosition::BottomLeft);
}

void FakeLoadingScreen::on_frame() {
    if (fill_ < 1.0f) fill_ = std::min(1.0f, fill_ + host::time::delta() * 0.2f);
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(fill_);
    if (fill_ >= 0.85f && !medium) {
        medium = true;
        if (Handler* ads = Handler::Find()) ads->HideMediumBannerEvent();
    }
    if (fill_ >= 1.0f && !oneTime) {
        oneTime = true;
        if (host::Object* next = Screen.get()) next->set_shown(true);
        object().set_shown(false);
    }
}

// Cleared so that the bar runs again the next time the panel shows.
void FakeLoadingScreen::on_disable() {
    oneTime = false;
    medium = false;
    fill_ = 0.0f;
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(0.0f);
}

}  // namespace game
