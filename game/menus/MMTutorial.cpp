#include "game/menus/MMTutorial.h"

#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"

namespace game {

host::ClassSlot<MMTutorial> MMTutorial::Instance;

HOST_REGISTER(MMTutorial) {
    r.slot<&MMTutorial::Instance>("Instance");
    r.state<&MMTutorial::sceneID>("sceneID");
    r.op<&MMTutorial::ToSetSceneID>("ToSetSceneID");
}

bool MMTutorial::Pending() {
    return host::prefs().get_int(key::MMTutorial) == 0;
}

MMTutorial* MMTutorial::Current() {
    // Only the slot: a later menu's own object stays inert and never stands in for the surviving one.
    return host::shared(Instance, host::Fallback::none);
}

void MMTutorial::on_create() {
    if (!Pending()) return;
    if (Instance.claim_if_empty(this)) {
        world().keep_across_loads(&object());
        return;
    }
    host::remove(&object());
}

}  // namespace game
