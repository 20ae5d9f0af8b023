/*
 * Starts a timed hide on each enabling; the wait is a free function, so other components can start
 * it too.
 */
#include "game/settings/DisableObject.h"

#include "host/Ref.h"

namespace game {

HOST_REGISTER(DisableObject) {
    r.field<&DisableObject::time>("time").range(0.0, 1e6);
}

host::Sequence HideSelfAfter(host::Behaviour* self, double seconds) {
    // Held as a Ref because the object may be gone when the wait ends.
    host::Ref<host::Object> me(&self->object());
    co_await host::wait(seconds);
    if (host::Object* o = me.get()) o->set_shown(false);
}

void DisableObject::on_enable() {
    start_sequence(HideSelfAfter(this, time));
}

}  // namespace game
