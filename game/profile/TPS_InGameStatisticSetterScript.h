#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// Shows three profile integers, under keys given by the scene data, each time it is enabled.
class TPS_InGameStatisticSetterScript : public host::Behaviour {
    HOST_COMPONENT(TPS_InGameStatisticSetterScript, host::Behaviour)
public:
    host::Ref<host::Text> haveCoinTM;
    host::Ref<host::Text> doKillTM;
    host::Ref<host::Text> doHeadshotsTM;
    std::string haveCoinPlayerPrefTag;
    std::string doKillsPlayerPrefTag;
    std::string doHeadshotsPlayerPrefTag;

    void on_enable() override;
};

}  // namespace game
