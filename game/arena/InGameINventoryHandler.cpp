/*
 * Shows and hides a panel and keeps its listed buttons locked while it is shown. The two calls
 * belong together: EnableScreen turns the buttons off and DisableScreen turns them on again, while
 * isOnce lets one opening pass without the lock.
 */
#include "game/arena/InGameINventoryHandler.h"

#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(InGameINventoryHandler) {
    r.field<&InGameINventoryHandler::resetPos>("resetPos");
    r.field<&InGameINventoryHandler::isOnce>("isOnce");
    r.field<&InGameINventoryHandler::btns>("btns");
    r.op<&InGameINventoryHandler::EnableScreen>("EnableScreen");
    r.op<&InGameINventoryHandler::DisableScreen>("DisableScreen");
    r.op<&InGameINventoryHandler::SetButtonStats>("SetButtonStats");
    r.op<&InGameINventoryHandler::SetIsOnce>("SetIsOnce");
}

void InGameINventoryHandler::EnableScreen() {
    object().set_shown(true);
    // The flag is spent by this opening: after SetIsOnce(true) the first call leaves the buttons
    // as they are and the second call locks them.
    if (isOnce) {
        isOnce = false;
        return;
    }
    SetButtonStats(false);
}

void InGameINventoryHandler::DisableScreen() {
    object().set_shown(false);
    SetButtonStats(true);
}

void InGameINventoryHandler::SetButtonStats(bool toSet) {
    for (const auto& b : btns)
        if (host::Button* btn = b.get()) btn->interactable = toSet;
}

void InGameINventoryHandler::SetIsOnce(bool toSet) {
    isOnce = toSet;
    host::log("SET");
}

void InGameINventoryHandler::on_disable() {
    if (const host::Object* p = resetPos.get()) transform().set_position(p->transform().position());
    object().set_shown(false);
}

}  // namespace game
