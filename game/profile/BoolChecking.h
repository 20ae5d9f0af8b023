#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A flag kept across scene loads for the career menu.
class BoolChecking : public host::Behaviour {
    HOST_COMPONENT(BoolChecking, host::Behaviour)
public:
    static host::ClassSlot<BoolChecking> instance;

    bool isFirstTime = false;

    void on_create() override;
};

}  // namespace game
