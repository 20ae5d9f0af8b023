/*
 * Requests a rewarded video through the shared ad object and, in a separate call, turns a reward
 * tag into label text.
 */
#include "game/menus/testReward.h"

#include "game/ads/AdCalls.h"
#include "game/common/refuse.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(testReward) {
    r.field<&testReward::cashs>("cashs");
    r.op<&testReward::Reward>("Reward");
    r.op<&testReward::GiveReward>("GiveReward");
}

void testReward::Reward() {
    if (AdCalls* ads = host::shared(AdCalls::instance))
        ads->RewardVideo("x2");
    else
        refuse("testReward: no AdCalls");
}

// Tags are matched exactly; a value other than "x2" or "x4" leaves the label unchanged.
void testReward::GiveReward(std::string rewardvalue) {
    host::Text* t = cashs.get();
    if (!t) return;
    if (rewardvalue == "x2")
        t->text = "cash x2";
    else if (rewardvalue == "x4")
        t->text = "cash x4";
}

}  // namespace game
