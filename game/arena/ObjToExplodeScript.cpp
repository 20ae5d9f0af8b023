/*
 * Shows the start list on enable and not once at creation, so objects hidden in between reappear
 * at the next enable.
 */
#include "game/arena/ObjToExplodeScript.h"

#include "game/common/shown.h"

namespace game {

HOST_REGISTER(ObjToExplodeScript) {
    r.field<&ObjToExplodeScript::objToEnableOnStart>("objToEnableOnStart");
    r.field<&ObjToExplodeScript::objToExplode>("objToExplode");
    r.op<&ObjToExplodeScript::ExplodeObjMesh>("ExplodeObjMesh");
}

void ObjToExplodeScript::on_enable() {
    set_shown(objToEnableOnStart, true);
}

}  // namespace game
