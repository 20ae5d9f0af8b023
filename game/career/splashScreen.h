#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The splash step: the main panel shows on the frame after the splash's first.
class splashScreen : public host::Behaviour {
    HOST_COMPONENT(splashScreen, host::Behaviour)
public:
    host::Ref<host::Object> mainMenu;
    bool start = false;

    void on_first_frame() override;
    void on_frame() override;

private:
    int frames_ = -1;  // frames since the first; -1 until it starts
};

}  // namespace game
