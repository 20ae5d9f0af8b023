/*
 * Remembers one chosen animation state for playing later, and keeps a list of all choices made.
 */
#include "packages/shooter/GenericAction.h"

#include "host/animation.h"

namespace pkg::shooter {

HOST_RECORD(ActionRequest) {
    r.field<&ActionRequest::state>("state");
    r.field<&ActionRequest::end_time>("endTime");
}

HOST_REGISTER(GenericAction) {
    r.state<&GenericAction::action_>("action");
    r.state<&GenericAction::requests_>("requests");
    r.op<&GenericAction::PlayAction>("PlayAction");
}

void GenericAction::set_action(std::string state, float end_time) {
    action_ = {std::move(state), end_time};
    // Recorded when chosen, whether or not it is ever played; repeats are kept too.
    requests_.push_back(action_);
}

void GenericAction::play_action() {
    // Nothing has been chosen yet.
    if (action_.state.empty()) return;
    if (auto* a = object().get_component_in_children<host::Animator>()) a->play(action_.state);
}

}  // namespace pkg::shooter
