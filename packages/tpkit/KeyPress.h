#pragma once

#include <string>

#include "host/Component.h"
#include "host/Event.h"

namespace pkg::tpkit {

// A named virtual key beside an on-screen control: the frame the key goes down, `onPress` is raised (bound
// in scene data to what the control does), so a keyboard or a script can press it.
class KeyPress : public host::Behaviour {
    HOST_COMPONENT(KeyPress, host::Behaviour)
public:
    std::string key;
    host::Event<> onPress;

    int presses() const { return presses_; }

    void on_frame() override;

private:
    int presses_ = 0;
};

}  // namespace pkg::tpkit
