#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A decorative bar that grows by 0.11 per second of scaled time.
class Loading : public host::Behaviour {
    HOST_COMPONENT(Loading, host::Behaviour)
public:
    host::Ref<host::Slider> loadingImage;

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace game
