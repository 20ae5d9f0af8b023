#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;

// The squad arena screen: each arena has an entry fee, tested when chosen and charged on going on.
class EnvSelectionScript : public host::Behaviour {
    HOST_COMPONENT(EnvSelectionScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Button>> btnEnv;
    std::vector<host::Ref<host::Object>> isSelectedImg;
    std::vector<int> envAmount;
    host::Ref<host::Object> notEnoughCoins;
    int playAmount = 0;
    host::Ref<host::Text> coinText;

    void on_enable() override;

    void BtnOnEnvClick(int envID);
    // Charges the fee of the arena in force; false (the not-enough panel shown, nothing charged) when the
    // balance no longer covers it.
    bool AmountTDMReduct();
    void OnAmountTDMReduct() { AmountTDMReduct(); }

private:
    const int* fee(int envID) const;
};

}  // namespace game
