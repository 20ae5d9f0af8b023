#include "game/arena/TutorialLevelGate.h"

#include "game/arena/SoloModeHandlerScript.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Registry.h"
#include "host/Shared.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(TutorialLevelGate) {
    r.field<&TutorialLevelGate::tutorial>("tutorial");
    r.field<&TutorialLevelGate::waves>("waves");
    r.field<&TutorialLevelGate::demoLevel>("demoLevel").range(0, 100000);
    r.state<&TutorialLevelGate::isDemo_>("isDemo");
}

bool TutorialLevelGate::IsDemoLevel(int demoLevel) {
    // The menu tutorial is the menus' own: found by class name (the arena does not include the menus).
    const host::ClassInfo* cls = host::Registry::get().find("MMTutorial");
    if (!cls || !host::World::current().find_object_of_type(*cls)) return false;
    MMStatsHolder* h = host::shared(MMStatsHolder::Instance);
    return h && h->selectedLevelID == demoLevel && host::prefs().get_int(key::LevelCount) == 0;
}

void TutorialLevelGate::on_create() {
    isDemo_ = IsDemoLevel(demoLevel);
    if (!isDemo_) return;
    set_shown(tutorial, true);
}

void TutorialLevelGate::on_first_frame() {
    // The waves asked for their first enemies when the level manager showed them, as it was created.
    if (!isDemo_) return;
    if (SoloModeHandlerScript* s = waves.get()) s->cancel_invoke("SpawnEnemy");
}

}  // namespace game
