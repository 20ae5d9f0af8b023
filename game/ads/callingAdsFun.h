#pragma once

#include "host/Component.h"

namespace game {

// A panel's placement: each time it is enabled it shows the interstitial (and asks for the next one).
class callingAdsFun : public host::Behaviour {
    HOST_COMPONENT(callingAdsFun, host::Behaviour)
public:
    void on_enable() override;

    void ShowInterstitial();
    void LoadInterstitial();
};

}  // namespace game
