/*
 * Publishes the cash value to listeners through one class-wide event.
 */
#include "game/profile/GamePlayDataManager.h"

#include <memory>

#include "host/Ref.h"

namespace game {

HOST_REGISTER(GamePlayDataManager) {
    r.state<&GamePlayDataManager::cash_>("cash");
    r.op<&GamePlayDataManager::updateCash>("updateCash");
}

host::Event<int>& GamePlayDataManager::onPurchaseCar() {
    static host::ClassValue<std::shared_ptr<host::Event<int>>> event;
    // Created on first use, so listeners may subscribe before a manager exists; later calls return
    // the same event.
    if (!event.get()) event = std::make_shared<host::Event<int>>();
    return *event.get();
}

void GamePlayDataManager::updateCash() {
    host::Event<int>& e = onPurchaseCar();
    if (!e.empty()) e.raise(cash_);
}

}  // namespace game
