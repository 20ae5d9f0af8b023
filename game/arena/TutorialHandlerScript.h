#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

class MMStatsHolder;

// The demo level's lesson: one instruction at a time in a dialogue while the controls are revealed step by
// step (look, move, fire, switch weapon); equipping a weapon in the in-match shop ends it and releases the
// level's enemies. Each step is started by the level's events in the scene data.
class TutorialHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TutorialHandlerScript, host::Behaviour)
public:
    std::vector<std::string> tutorialText;  // five instructions: look, move, fire, switch, done
    host::Ref<host::Object> tutorialDialogue;
    host::Ref<host::Text> desTM;
    host::Ref<MMStatsHolder> mmStatsHandler;
    std::vector<host::Ref<host::Object>> btnFire;
    host::Ref<host::Object> lookAreaTutorial, joystickTutorial, weaponSwitcherTutorial;
    host::Ref<host::Object> fireTriggerer;
    host::Ref<host::Object> demoEnemy;
    host::Ref<host::Object> SwitcherT;
    host::Ref<host::Object> blocker;
    std::vector<host::Ref<host::Object>> enemies;
    bool isTutorialCompleted = false;

    void on_first_frame() override;

    void TriggerLookAreaWithDelay();
    void TriggerLookAreaT();
    void TriggerJoyStickTutorialWithDelay();
    void TriggerJoyStickTutorial();
    void TriggerFireTutorial();
    void TriggerWeaponSwitcherTutorial();
    void DisablingAnimDemoEnemy();
    void DisableEnemyDemo();
    void TriggerSwitchTutorialWithDelay();
    void TriggerMissionTutorialComplete();
    void AutoDisableDes();
    void ToSetIsTutorialCompleted(bool toSet) { isTutorialCompleted = toSet; }

    // Whether the closing step has run: lesson steps still due after it do nothing.
    bool LessonsOver() const { return over_; }
    // Hides the dialogue, unless the lessons are over (the closing message stays its 5 s).
    void HideLessonDialogue();

private:
    // The dialogue with instruction i (none when the list has no such entry).
    void Say(int i);

    bool over_ = false;
};

}  // namespace game
