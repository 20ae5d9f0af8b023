/*
 * Moves a caller-owned fill value and its image from empty to full, and asks the ad handler, when
 * one is found, to show and hide the banner.
 */
#include "game/audio_loading/FakeBar.h"

#include <algorithm>

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

// The two latches are left alone here, so a caller that wants a second run must clear them itself.
void FakeBar::begin(float& fill, const host::Ref<host::Image>& bar) {
    fill = 0.0f;
    if (host::Image* b = bar.get()) b->set_fill_amount(0.0f);
    if (Handler* ads = host::find_object_of_type<Handler>()) ads->ShowMediumBanner(AdPosition::BottomLeft);
}

bool FakeBar::advance(float& fill, const host::Ref<host::Image>& bar, bool& medium, bool& one_time) {
    if (fill < 1.0f) fill = std::min(1.0f, fill + host::time::delta() * 0.2f);
    if (host::Image* b = bar.get()) b->set_fill_amount(fill);
    // medium latches so that the hide request goes out once per run, not on each frame past 0.85.
    if (fill >= 0.85f && !medium) {
        medium = true;
        if (Handler* ads = host::find_object_of_type<Handler>()) ads->HideMediumBannerEvent();
    }
    if (fill >= 1.0f && !one_time) {
        one_time = true;
        return true;
    }
    return false;
}

}  // namespace game
