#pragma once

#include "host/Component.h"

namespace game {

// Shows the medium banner at the bottom left each time it is enabled; a button hides it.
class ShowBigBanner : public host::Behaviour {
    HOST_COMPONENT(ShowBigBanner, host::Behaviour)
public:
    void on_enable() override;

    void HideBigBanner();
};

}  // namespace game
