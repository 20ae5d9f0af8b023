/*
 * Lets one object claim a shared slot and survive scene loads, while a later object that finds the
 * slot taken removes itself on creation.
 */
#include "game/audio_loading/DontDestroyObjectScript.h"

#include "host/World.h"

namespace game {

host::ClassSlot<DontDestroyObjectScript> DontDestroyObjectScript::Instance;

HOST_REGISTER(DontDestroyObjectScript) {
    r.slot<&DontDestroyObjectScript::Instance>("Instance");
}

void DontDestroyObjectScript::on_create() {
    if (Instance.claim_if_empty(this))
        host::keep_across_loads(&object());
    else if (Instance.get() != this)
        host::remove(&object());
}

}  // namespace game
