/*
 * Refreshes a cash label whenever GamePlayDataManager raises its purchase event, listening only
 * between enable and disable.
 */
#include "game/profile/cashUpdate.h"

#include "game/profile/GamePlayDataManager.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(cashUpdate) {
    r.field<&cashUpdate::CashText>("CashText");
    r.field<&cashUpdate::liveCash>("liveCash");
}

void cashUpdate::on_enable() {
    GamePlayDataManager::onPurchaseCar().subscribe(this, &cashUpdate::updateCash);
}

void cashUpdate::on_disable() {
    GamePlayDataManager::onPurchaseCar().unsubscribe_owner(this);
}

// Ignores the event's argument and reads the store, so the raiser must store the new cash first.
void cashUpdate::updateCash(int /*cash*/) {
    if (host::Text* t = CashText.get()) t->text = host::str(host::prefs().get_int(key::Cash));
}

}  // namespace game
