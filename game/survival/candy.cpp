/*
 * Wins the candy level when the broken pieces reach winObjects. candyBreak raises countBreak and
 * then calls levelCompleted, which passes the win to CandyManager.
 */
#include "game/survival/candy.h"

#include "game/survival/CandyManager.h"

namespace game {

host::ClassSlot<candy> candy::instance;

HOST_REGISTER(candy) {
    r.slot<&candy::instance>("instance");
    r.field<&candy::allObjects>("allObjects");
    r.field<&candy::winObjects>("winObjects").range(0, 1e6);
    r.state<&candy::countBreak>("countBreak").copied();
    r.op<&candy::levelCompleted>("levelCompleted");
}

void candy::on_create() {
    instance = this;
}

void candy::levelCompleted() {
    CandyManager* gm = CandyManager::instance.get();
    if (!gm || gm->oneTimeFail) return;
    // With winObjects at 5, the fifth break wins and the fourth does nothing.
    if (countBreak == winObjects) {
        gm->levelCompleted = true;
        gm->levelComplete();
    }
}

}  // namespace game
