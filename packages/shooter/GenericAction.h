#pragma once

#include <string>
#include <vector>

#include "host/Component.h"

namespace pkg::shooter {

// Plays a named animation state on demand (a dance, a taunt) on the character's animator.
class GenericAction : public host::Behaviour {
    HOST_COMPONENT(GenericAction, host::Behaviour)
public:
    struct Request {
        std::string state;
        float end_time = 0.0f;
    };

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
