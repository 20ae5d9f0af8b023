#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A sliding weapon panel whose buttons lock while it is in, except on the first opening after the shop
// has closed.
class InGameINventoryHandler : public host::Behaviour {
    HOST_COMPONENT(InGameINventoryHandler, host::Behaviour)
public:
    host::Ref<host::Object> resetPos;
    bool isOnce = false;
    std::vector<host::Ref<host::Button>> btns;

    void on_disable() override;

    void EnableScreen();
    void DisableScreen();
    void SetButtonStats(bool toSet);
    void SetIsOnce(bool toSet);
};

}  // namespace game
