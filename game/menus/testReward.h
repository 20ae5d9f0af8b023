#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A test object: asks for a rewarded video tagged "x2" and shows which multiplier came back.
class testReward : public host::Behaviour {
    HOST_COMPONENT(testReward, host::Behaviour)
public:
    host::Ref<host::Text> cashs;

    void Reward();
    void GiveReward(std::string rewardvalue);
};

}  // namespace game
