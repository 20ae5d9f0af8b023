/*
 * Counts and announces the frames on which its key goes down.
 */
#include "packages/tpkit/KeyPress.h"

#include "host/input.h"

namespace pkg::tpkit {

HOST_REGISTER(KeyPress) {
    r.field<&KeyPress::key>("key");
    r.field<&KeyPress::onPress>("onPress");
    r.state<&KeyPress::presses_>("presses");
}

void KeyPress::on_frame() {
    if (key.empty() || !host::input().key_down(key)) return;
    // Counted before raising, so a handler reading presses() sees this press.
    ++presses_;
    onPress.raise();
}

}  // namespace pkg::tpkit
