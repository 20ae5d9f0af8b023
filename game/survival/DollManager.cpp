/*
 * Each frame eases this object's rotation toward one of two reference objects, chosen by two flags
 * that GreenLightRedLight flips at its phase changes. With both flags false the rotation stays as
 * it is.
 */
#include "game/survival/DollManager.h"

#include "host/World.h"

namespace game {

host::ClassSlot<DollManager> DollManager::instance;

HOST_REGISTER(DollManager) {
    r.slot<&DollManager::instance>("instance");
    r.field<&DollManager::dollBack>("dollBack");
    r.field<&DollManager::dollFront>("dollFront");
    r.field<&DollManager::backPosition>("backPosition");
    r.field<&DollManager::frontPosition>("frontPosition");
}

void DollManager::on_create() {
    instance = this;
}

void DollManager::on_frame() {
    // A 0.02 s frame gives 0.08, so the turn starts fast and slows near the pose.
    const float t = 4.0f * host::time::delta();
    if (dollBack) {
        if (backPosition)
            transform().set_rotation(
                host::lerp(transform().rotation(), backPosition->transform().rotation(), t));
    } else if (dollFront) {
        if (frontPosition)
            transform().set_rotation(
                host::lerp(transform().rotation(), frontPosition->transform().rotation(), t));
    }
}

}  // namespace game
