#pragma once

#include "host/Assets.h"
#include "host/Component.h"

namespace game {

// Makes a copy of the coin explosion at its own pose each time it is enabled.
class ObjectInstantiatorScrip : public host::Behaviour {
    HOST_COMPONENT(ObjectInstantiatorScrip, host::Behaviour)
public:
    host::TemplateRef coinExplosion;
    void on_enable() override;
};

}  // namespace game
