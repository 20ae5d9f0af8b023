#pragma once

#include "host/Component.h"

namespace game {

// The medium banner at the bottom left while its object is shown.
class ShowBigBannerGP : public host::Behaviour {
    HOST_COMPONENT(ShowBigBannerGP, host::Behaviour)
public:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace game
