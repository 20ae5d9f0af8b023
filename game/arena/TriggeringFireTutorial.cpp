/*
 * Starts the firing lesson on the first contact: it hides its effect, has the tutorial handler
 * show the instruction and fire buttons, plays the board animation, and asks the handler four
 * seconds later to hide the dialogue.
 */
#include "game/arena/TriggeringFireTutorial.h"

#include "game/arena/TutorialHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(TriggeringFireTutorial) {
    r.state<&TriggeringFireTutorial::isOnce>("isOnce");
    r.field<&TriggeringFireTutorial::effect>("effect");
    r.field<&TriggeringFireTutorial::fireBoardAnimation>("fireBoardAnimation");
    r.field<&TriggeringFireTutorial::tHandler>("tHandler");
    r.op<&TriggeringFireTutorial::DisableDesDialogue>("DisableDesDialogue");
}

void TriggeringFireTutorial::on_trigger_enter(host::Collider& /*other*/) {
    if (isOnce) return;
    // Set before the handler lookup, so the first contact uses up the single run even without a
    // tutorial.
    isOnce = true;
    set_shown(effect, false);
    TutorialHandlerScript* t = host::shared(tHandler);
    if (!t) {
        refuse("TriggeringFireTutorial: no tutorial");
        return;
    }
    t->TriggerFireTutorial();
    if (host::LegacyAnimation* a = fireBoardAnimation.get()) {
        a->set_enabled(true);
        a->play();
    }
    // The handler's own fire step leaves the movement hint shown, so it is hidden here.
    set_shown(t->joystickTutorial, false);
    invoke("DisableDesDialogue", 4.0);
}

void TriggeringFireTutorial::DisableDesDialogue() {
    if (TutorialHandlerScript* t = host::shared(tHandler)) t->HideLessonDialogue();
}

}  // namespace game
