/*
 * Keeps a navigation agent heading for a target that may move.
 */
#include "packages/tpkit/WalkingAI.h"

#include "host/navigation.h"

namespace pkg::tpkit {

HOST_REGISTER(WalkingAI) {
    r.field<&WalkingAI::target>("target");
}

void WalkingAI::on_frame() {
    const host::Object* t = target.get();
    auto* agent = object().get_component<host::NavAgent>();
    // While the target is hidden, no new destination is given here.
    if (!t || !t->shown() || !agent || !agent->is_active()) return;
    agent->set_destination(t->transform().position());
}

}  // namespace pkg::tpkit
