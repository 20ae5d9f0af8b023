#pragma once

#include "host/Component.h"

namespace game {

// Scrolls its renderer's main texture by scrollSpeed per second of scaled time.
class IndicatorAnim : public host::Behaviour {
    HOST_COMPONENT(IndicatorAnim, host::Behaviour)
public:
    float scrollSpeed = -0.5f;
    void on_frame() override;
};

}  // namespace game
