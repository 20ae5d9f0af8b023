#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The city coin and diamond balances, shown every frame.
class TotalScore : public host::Behaviour {
    HOST_COMPONENT(TotalScore, host::Behaviour)
public:
    host::Ref<host::Text> CashText;
    host::Ref<host::Text> DiamondText;

    void on_frame() override;
};

}  // namespace game
