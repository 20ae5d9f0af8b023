#pragma once

#include "host/Component.h"
#include "host/Event.h"

namespace game {

// The stunt cash notifier.
class GamePlayDataManager : public host::Behaviour {
    HOST_COMPONENT(GamePlayDataManager, host::Behaviour)
public:
    // Class-level: every cash label of the run listens to it.
    static host::Event<int>& onPurchaseCar();

    int cash() const { return cash_; }
    void updateCash();
    void on_first_frame() override { updateCash(); }

private:
    int cash_ = 0;  // never set
};

}  // namespace game
