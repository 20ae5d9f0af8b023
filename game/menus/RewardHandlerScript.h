#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The random item reward: each time the screen opens it shows one bundle, drawn uniformly, and grants it.
class RewardHandlerScript : public host::Behaviour {
    HOST_COMPONENT(RewardHandlerScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> rewardItems;
    host::Ref<host::Text> rewadText;
    std::vector<std::string> rewardItemText;

    void on_enable() override;
    void BtnOnClaimClick() {}

    // What bundle `a` grants: grenades and med kits.
    struct Grant {
        int grenades = 0;
        int medKits = 0;
    };
    static Grant BundleGrant(int a);

private:
    int lastBundle_ = -1;
};

}  // namespace game
