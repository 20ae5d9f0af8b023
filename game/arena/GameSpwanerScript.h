#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Each time it is enabled: shows Env and makes a copy of the gameHolder template.
class GameSpwanerScript : public host::Behaviour {
    HOST_COMPONENT(GameSpwanerScript, host::Behaviour)
public:
    host::Ref<host::Object> Env;
    host::TemplateRef gameHolder;
    void on_enable() override;
};

}  // namespace game
