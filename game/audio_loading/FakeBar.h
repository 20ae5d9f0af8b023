#pragma once

#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The fake loading bar both fake loaders show: it fills in five seconds of scaled time beside a medium
// banner, which it hides past 85 %.
struct FakeBar {
    // Empties the bar and shows the banner.
    static void begin(float& fill, const host::Ref<host::Image>& bar);
    // One frame of filling; true once, in the frame the bar is full (one_time then stays set).
    static bool advance(float& fill, const host::Ref<host::Image>& bar, bool& medium, bool& one_time);
};

}  // namespace game
