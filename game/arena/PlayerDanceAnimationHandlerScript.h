/*
 * Declares the component that links the dance choice, its sound, the hand IK and the win screen;
 * the index of the last choice is the state its methods share.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/ui.h"

namespace pkg::shooter {
class WeaponHandler;
}

namespace game {

// The victory dance after a win.
class PlayerDanceAnimationHandlerScript : public host::Behaviour {
    HOST_COMPONENT(PlayerDanceAnimationHandlerScript, host::Behaviour)
public:
    host::Ref<host::Image> btnDance;
    std::vector<const host::Picture*> btnDanceStates;
    host::Ref<host::Object> danceBarHolder, danceBar, barPercentage;
    host::Ref<host::Object> btnCanDance, rejectDance;
    std::vector<host::Ref<host::Object>> UIToBeDisable;
    host::Ref<host::Animator> playerAnimation;
    host::Ref<pkg::shooter::WeaponHandler> shooterManager;
    // Entry i here belongs with entry i of animationLength, so insert or reorder in both lists
    // together.
    std::vector<std::string> animationsStatsName;
    std::vector<float> animationLength;
    // Serves both as the index of the chosen state and as the sound number given to SetDanceSFX,
    // so the sounds must follow the order of the states.
    int selectedDanceSFXID = 0;
    host::Ref<host::Animator> foxAnim;

    void SetRandomAnimationState();
    void StartDanceMusic();
    void DisableIK();
    void CancelDance();
    void ResetButtonStates();
    void TriggerVictoryAnimation();
    void TriggerMissionCompleteScreen();
    void OnBtnDanceClick() {}

private:
    void set_ik(bool on);
};

}  // namespace game
