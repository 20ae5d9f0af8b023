#pragma once

#include "host/Component.h"

namespace game {

// A placement marker without behaviour.
class ShowInterstitial : public host::Behaviour {
    HOST_COMPONENT(ShowInterstitial, host::Behaviour)
};

}  // namespace game
