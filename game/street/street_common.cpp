#include "game/street/street_common.h"

#include "host/Shared.h"
#include "host/animation.h"
#include "packages/vehicle/ControlHub.h"

namespace game {

pkg::vehicle::ControlHub* hub() {
    // Asked every frame; the hub fills its slot when it is created, so no scene search.
    return host::shared(pkg::vehicle::ControlHub::instance, host::Fallback::none);
}

host::Animator* player_animator() {
    pkg::vehicle::ControlHub* h = hub();
    return h ? h->playerAnimator.get() : nullptr;
}

void set_player_bool(const char* name, bool value) {
    if (host::Animator* a = player_animator()) a->set_bool(name, value);
}

}  // namespace game
