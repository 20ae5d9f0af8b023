#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The city coin and diamond balances, shown once on the first frame.
class CoinAndDiamondBars : public host::Behaviour {
    HOST_COMPONENT(CoinAndDiamondBars, host::Behaviour)
public:
    static host::ClassSlot<CoinAndDiamondBars> instance;

    host::Ref<host::Text> coinText;
    host::Ref<host::Text> diamondText;

    void on_first_frame() override;
};

}  // namespace game
