#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Keeps the first such object across scene loads; later ones remove themselves.
class DontDestroyObjectScript : public host::Behaviour {
    HOST_COMPONENT(DontDestroyObjectScript, host::Behaviour)
public:
    static host::ClassSlot<DontDestroyObjectScript> Instance;

    void on_create() override;
};

}  // namespace game
