/*
 * Sorts what enters the line by tag: a bot is reported to its own AiRunning, the player to
 * DollGameManager, and other tags are ignored.
 */
#include "game/survival/triggerLine.h"

#include "game/survival/AiRunning.h"
#include "game/survival/DollGameManager.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(triggerLine) {}

void triggerLine::on_trigger_enter(host::Collider& other) {
    host::Object& who = other.object();
    if (who.compare_tag("AI")) {
        if (auto* ai = who.get_component_in_parent<AiRunning>()) ai->ReachedLine();
    } else if (who.compare_tag("Player")) {
        if (DollGameManager::instance) DollGameManager::instance->PlayerReachedLine();
    }
}

}  // namespace game
