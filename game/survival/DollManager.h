#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Turns the doll between its two poses: back to the field on green, facing it on red.
class DollManager : public host::Behaviour {
    HOST_COMPONENT(DollManager, host::Behaviour)
public:
    static host::ClassSlot<DollManager> instance;

    bool dollBack = false;
    bool dollFront = false;
    host::Ref<host::Object> backPosition;
    host::Ref<host::Object> frontPosition;

    void on_create() override;
    void on_frame() override;
};

}  // namespace game
