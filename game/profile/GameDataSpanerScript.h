#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Shows its environment and makes a copy of the "GamePlayData" template each time it is enabled.
class GameDataSpanerScript : public host::Behaviour {
    HOST_COMPONENT(GameDataSpanerScript, host::Behaviour)
public:
    host::Ref<host::Object> envObj;

    void on_enable() override;
};

}  // namespace game
