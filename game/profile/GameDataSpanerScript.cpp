#include "game/profile/GameDataSpanerScript.h"

#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(GameDataSpanerScript) {
    r.field<&GameDataSpanerScript::envObj>("envObj");
}

void GameDataSpanerScript::on_enable() {
    set_shown(envObj, true);
    // A missing template is logged by the engine; nothing is made.
    if (host::Object* t = host::World::current().load_template("GamePlayData")) host::instantiate(*t);
}

}  // namespace game
