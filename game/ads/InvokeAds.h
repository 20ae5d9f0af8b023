#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A second after its first frame, shows the house-ad object.
class InvokeAds : public host::Behaviour {
    HOST_COMPONENT(InvokeAds, host::Behaviour)
public:
    host::Ref<host::Object> adsManager;

    void on_first_frame() override;

    void EnableAds();
};

}  // namespace game
