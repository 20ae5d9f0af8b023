/*
 * Spawns the template once the object has started, without keeping the copy.
 */
#include "game/settings/TestHandler.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(TestHandler) {
    r.field<&TestHandler::env>("env");
}

void TestHandler::on_first_frame() {
    host::instantiate(env);
}

}  // namespace game
