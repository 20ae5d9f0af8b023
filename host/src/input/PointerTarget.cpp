/*
 * Turns pointer callbacks into signals: each handler raises its matching signal and drops the
 * event data, so listeners learn that something happened but not where. Registration publishes the
 * signals under names such as onPointerDown.
 */
#include "host/input.h"

namespace host {

HOST_REGISTER(PointerTarget) {
    r.field<&PointerTarget::pointer_down>("onPointerDown");
    r.field<&PointerTarget::pointer_up>("onPointerUp");
    r.field<&PointerTarget::pointer_enter>("onPointerEnter");
    r.field<&PointerTarget::pointer_exit>("onPointerExit");
}

void PointerTarget::on_pointer_down(const PointerEvent&) {
    pointer_down.raise();
}
void PointerTarget::on_pointer_up(const PointerEvent&) {
    pointer_up.raise();
}
void PointerTarget::on_pointer_enter(const PointerEvent&) {
    pointer_enter.raise();
}
void PointerTarget::on_pointer_exit(const PointerEvent&) {
    pointer_exit.raise();
}

}  // namespace host
