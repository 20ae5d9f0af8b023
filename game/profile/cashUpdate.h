#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A stunt cash label: shows the stored "Cash" whenever the notifier raises.
class cashUpdate : public host::Behaviour {
    HOST_COMPONENT(cashUpdate, host::Behaviour)
public:
    host::Ref<host::Text> CashText;
    int liveCash = 0;

    void on_enable() override;
    void on_disable() override;
    void updateCash(int cash);
};

}  // namespace game
