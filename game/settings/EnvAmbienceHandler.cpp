/*
 * Runs a self-renewing timer: enabling schedules the first ChangeAmbience by name, and each change
 * schedules the next.
 */
#include "game/settings/EnvAmbienceHandler.h"

#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(EnvAmbienceHandler) {
    r.field<&EnvAmbienceHandler::ambieneces>("ambieneces");
    r.state<&EnvAmbienceHandler::nextChange_>("nextChange");
    r.op<&EnvAmbienceHandler::ChangeAmbience>("ChangeAmbience");
}

// A whole number of seconds from lo to hi, both included.
void EnvAmbienceHandler::Schedule(int lo, int hi) {
    // The upper bound of range is exclusive, hence hi + 1: Schedule(10, 19) draws from range(10,
    // 20).
    nextChange_ = host::random::range(lo, hi + 1);
    invoke("ChangeAmbience", nextChange_);
}

void EnvAmbienceHandler::on_enable() {
    Schedule(10, 19);
}

void EnvAmbienceHandler::ChangeAmbience() {
    if (!ambieneces.empty()) {
        set_shown(ambieneces, false);
        // The pick ignores the previous one, so the same variant may come up twice running.
        show_only(ambieneces, host::random::range(0, static_cast<int>(ambieneces.size())));
    }
    // Outside the check, so the cycle goes on even with an empty list.
    Schedule(20, 49);
}

}  // namespace game
