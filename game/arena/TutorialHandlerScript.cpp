/*
 * Runs the lessons as a chain of steps, each of which switches hint objects and puts one line of
 * text into a shared dialogue. The delaying methods only schedule the real step by name. The steps
 * are bound together by over_, which the closing step sets: a lesson step that fires later checks
 * it and returns, and lesson steps still pending are cancelled. After its last message the
 * component hides its own object.
 */
#include "game/arena/TutorialHandlerScript.h"

#include "game/arena/UIManagerScript.h"
#include "game/common/shown.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/animation.h"
#include "host/checked.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TutorialHandlerScript) {
    r.field<&TutorialHandlerScript::tutorialText>("tutorialText");
    r.field<&TutorialHandlerScript::tutorialDialogue>("tutorialDialogue");
    r.field<&TutorialHandlerScript::desTM>("desTM");
    r.field<&TutorialHandlerScript::mmStatsHandler>("mmStatsHandler");
    r.field<&TutorialHandlerScript::btnFire>("btnFire");
    r.field<&TutorialHandlerScript::lookAreaTutorial>("lookAreaTutorial");
    r.field<&TutorialHandlerScript::joystickTutorial>("joystickTutorial");
    r.field<&TutorialHandlerScript::weaponSwitcherTutorial>("weaponSwitcherTutorial");
    r.field<&TutorialHandlerScript::fireTriggerer>("fireTriggerer");
    r.field<&TutorialHandlerScript::demoEnemy>("demoEnemy");
    r.field<&TutorialHandlerScript::SwitcherT>("SwitcherT");
    r.field<&TutorialHandlerScript::blocker>("blocker");
    r.field<&TutorialHandlerScript::enemies>("enemies");
    r.state<&TutorialHandlerScript::isTutorialCompleted>("isTutorialCompleted");
    r.state<&TutorialHandlerScript::over_>("lessonsOver");
    r.op<&TutorialHandlerScript::TriggerLookAreaWithDelay>("TriggerLookAreaWithDelay");
    r.op<&TutorialHandlerScript::TriggerLookAreaT>("TriggerLookAreaT");
    r.op<&TutorialHandlerScript::TriggerJoyStickTutorialWithDelay>("TriggerJoyStickTutorialWithDelay");
    r.op<&TutorialHandlerScript::TriggerJoyStickTutorial>("TriggerJoyStickTutorial");
    r.op<&TutorialHandlerScript::TriggerFireTutorial>("TriggerFireTutorial");
    r.op<&TutorialHandlerScript::TriggerWeaponSwitcherTutorial>("TriggerWeaponSwitcherTutorial");
    r.op<&TutorialHandlerScript::DisablingAnimDemoEnemy>("DisablingAnimDemoEnemy");
    r.op<&TutorialHandlerScript::DisableEnemyDemo>("DisableEnemyDemo");
    r.op<&TutorialHandlerScript::TriggerSwitchTutorialWithDelay>("TriggerSwitchTutorialWithDelay");
    r.op<&TutorialHandlerScript::TriggerMissionTutorialComplete>("TriggerMissionTutorialComplete");
    r.op<&TutorialHandlerScript::AutoDisableDes>("AutoDisableDes");
    r.op<&TutorialHandlerScript::ToSetIsTutorialCompleted>("ToSetIsTutorialCompleted");
}

// The dialogue opens even when the index has no entry: with three lines in the list, Say(3) blanks
// the text and shows an empty box.
void TutorialHandlerScript::Say(int i) {
    const std::string* line = host::at(tutorialText, i);
    if (host::Text* t = desTM.get()) t->text = line ? *line : std::string();
    set_shown(tutorialDialogue, true);
}

void TutorialHandlerScript::HideLessonDialogue() {
    if (!over_) set_shown(tutorialDialogue, false);
}

void TutorialHandlerScript::on_first_frame() {
    // ToSetPlayerUI switches the manager's controllerUI group, not the list called playerUI.
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->ToSetPlayerUI(false);
    set_shown(btnFire, false);
}

void TutorialHandlerScript::TriggerLookAreaWithDelay() {
    if (!over_) invoke("TriggerLookAreaT", 12.0);
}

void TutorialHandlerScript::TriggerLookAreaT() {
    if (over_) return;
    Say(0);
    set_shown(lookAreaTutorial, true);
}

void TutorialHandlerScript::TriggerJoyStickTutorialWithDelay() {
    if (!over_) invoke("TriggerJoyStickTutorial", 4.0);
}

void TutorialHandlerScript::TriggerJoyStickTutorial() {
    if (over_) return;
    set_shown(lookAreaTutorial, false);
    set_shown(joystickTutorial, true);
    Say(1);
    // Shown only from this step on, so the fire trigger appears after movement has been explained.
    set_shown(fireTriggerer, true);
}

void TutorialHandlerScript::TriggerFireTutorial() {
    if (over_) return;
    Say(2);
    set_shown(btnFire, true);
}

void TutorialHandlerScript::TriggerWeaponSwitcherTutorial() {
    if (over_) return;
    // Both delays count from the same moment: the animation flag drops at 3 s, the enemy is hidden
    // 2 s after that, and the switch lesson is also due at 5 s.
    invoke("DisablingAnimDemoEnemy", 3.0);
    invoke("TriggerSwitchTutorialWithDelay", 5.0);
}

// Neither this step nor DisableEnemyDemo checks over_ or is cancelled at the end, so the demo
// enemy is still put away when the lessons close early.
void TutorialHandlerScript::DisablingAnimDemoEnemy() {
    if (host::Object* e = demoEnemy.get())
        if (auto* anim = e->get_component<host::Animator>()) anim->set_bool("isTrue", false);
    invoke("DisableEnemyDemo", 2.0);
}

void TutorialHandlerScript::DisableEnemyDemo() {
    set_shown(demoEnemy, false);
}

void TutorialHandlerScript::TriggerSwitchTutorialWithDelay() {
    // Late after the closing step, this would hide the fire buttons for the rest of the level.
    if (over_) return;
    set_shown(btnFire, false);
    host::log("Swicher T Triggered!");
    Say(3);
    set_shown(weaponSwitcherTutorial, true);
}

void TutorialHandlerScript::TriggerMissionTutorialComplete() {
    if (over_) return;
    // Lets the closing step run once; a repeated call returns above and does not schedule a second
    // AutoDisableDes.
    over_ = true;
    for (const char* step : {"TriggerLookAreaT", "TriggerJoyStickTutorial", "TriggerSwitchTutorialWithDelay"})
        cancel_invoke(step);
    // The buttons may be hidden at this point, by the first frame or by the switch lesson, so the
    // closing step has to bring them back.
    set_shown(btnFire, true);
    set_shown(SwitcherT, false);
    set_shown(lookAreaTutorial, false);
    set_shown(joystickTutorial, false);
    set_shown(weaponSwitcherTutorial, false);
    Say(4);
    invoke("AutoDisableDes", 5.0);
    set_shown(blocker, false);
    set_shown(enemies, true);
}

void TutorialHandlerScript::AutoDisableDes() {
    // Hidden directly, because HideLessonDialogue does nothing once over_ is set.
    set_shown(tutorialDialogue, false);
    object().set_shown(false);
}

}  // namespace game
