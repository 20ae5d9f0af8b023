#pragma once

#include "host/Assets.h"
#include "host/Component.h"

namespace game {

// On its first frame: makes a copy of the `env` template.
class TestHandler : public host::Behaviour {
    HOST_COMPONENT(TestHandler, host::Behaviour)
public:
    host::TemplateRef env;

    void on_first_frame() override;
};

}  // namespace game
