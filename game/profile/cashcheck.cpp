/*
 * Has the scene's GamePlayDataManager announce the cash on enable, or does nothing without one.
 */
#include "game/profile/cashcheck.h"

#include "game/profile/GamePlayDataManager.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(cashcheck) {}

void cashcheck::on_enable() {
    if (GamePlayDataManager* m = host::find_object_of_type<GamePlayDataManager>()) m->updateCash();
}

}  // namespace game
