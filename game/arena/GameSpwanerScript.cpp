/*
 * Switches the environment on before copying the game into the scene, so the copy starts with Env
 * already shown.
 */
#include "game/arena/GameSpwanerScript.h"

#include "game/common/shown.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(GameSpwanerScript) {
    r.field<&GameSpwanerScript::Env>("Env");
    r.field<&GameSpwanerScript::gameHolder>("gameHolder");
}

void GameSpwanerScript::on_enable() {
    set_shown(Env, true);
    host::instantiate(gameHolder);
}

}  // namespace game
