#pragma once

#include <string>
#include <vector>

#include "host/Component.h"

namespace pkg::shooter {

// An animation state to play on demand, and the time it ends at.
struct ActionRequest {
    HOST_RECORD_DECL
    std::string state;
    float end_time = 0.0f;
};

// Plays a named animation state on demand (a dance, a taunt) on the character's animator.
class GenericAction : public host::Behaviour {
    HOST_COMPONENT(GenericAction, host::Behaviour)
public:
    using Request = ActionRequest;

    // Chooses the action that the next play_action() plays.
    void set_action(std::string state, float end_time);
    void play_action();
    const Request& action() const { return action_; }
    const std::vector<Request>& requests() const { return requests_; }

    void PlayAction() { play_action(); }

private:
    Request action_;
    std::vector<Request> requests_;
};

}  // namespace pkg::shooter
