/*
 * Picks a random dance for the player, hands it to the shooter's GenericAction and runs the music,
 * the fox's animation and the hand IK around it. SetRandomAnimationState stores the chosen index
 * in selectedDanceSFXID, and StartDanceMusic later plays the sound with that number, so the choice
 * has to come before the music. Cancelling and resetting turn IK back on and choose again, which
 * leaves a dance ready for the next time. The victory animation and the mission-complete screen
 * are separate steps exposed by name; nothing here chains them.
 */
#include "game/arena/PlayerDanceAnimationHandlerScript.h"

#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/checked.h"
#include "host/log.h"
#include "packages/shooter/GenericAction.h"
#include "packages/shooter/WeaponHandler.h"

namespace game {

HOST_REGISTER(PlayerDanceAnimationHandlerScript) {
    r.field<&PlayerDanceAnimationHandlerScript::btnDance>("btnDance");
    r.field<&PlayerDanceAnimationHandlerScript::btnDanceStates>("btnDanceStates");
    r.field<&PlayerDanceAnimationHandlerScript::danceBarHolder>("danceBarHolder");
    r.field<&PlayerDanceAnimationHandlerScript::danceBar>("danceBar");
    r.field<&PlayerDanceAnimationHandlerScript::barPercentage>("barPercentage");
    r.field<&PlayerDanceAnimationHandlerScript::btnCanDance>("btnCanDance");
    r.field<&PlayerDanceAnimationHandlerScript::rejectDance>("rejectDance");
    r.field<&PlayerDanceAnimationHandlerScript::UIToBeDisable>("UIToBeDisable");
    r.field<&PlayerDanceAnimationHandlerScript::playerAnimation>("playerAnimation");
    r.field<&PlayerDanceAnimationHandlerScript::shooterManager>("shooterManager");
    r.field<&PlayerDanceAnimationHandlerScript::animationsStatsName>("animationsStatsName");
    r.field<&PlayerDanceAnimationHandlerScript::animationLength>("animationLength");
    r.state<&PlayerDanceAnimationHandlerScript::selectedDanceSFXID>("selectedDanceSFXID").copied();
    r.field<&PlayerDanceAnimationHandlerScript::foxAnim>("foxAnim");
    r.op<&PlayerDanceAnimationHandlerScript::SetRandomAnimationState>("SetRandomAnimationState");
    r.op<&PlayerDanceAnimationHandlerScript::StartDanceMusic>("StartDanceMusic");
    r.op<&PlayerDanceAnimationHandlerScript::DisableIK>("DisableIK");
    r.op<&PlayerDanceAnimationHandlerScript::CancelDance>("CancelDance");
    r.op<&PlayerDanceAnimationHandlerScript::ResetButtonStates>("ResetButtonStates");
    r.op<&PlayerDanceAnimationHandlerScript::TriggerVictoryAnimation>("TriggerVictoryAnimation");
    r.op<&PlayerDanceAnimationHandlerScript::TriggerMissionCompleteScreen>("TriggerMissionCompleteScreen");
    r.op<&PlayerDanceAnimationHandlerScript::OnBtnDanceClick>("OnBtnDanceClick");
}

void PlayerDanceAnimationHandlerScript::set_ik(bool on) {
    if (shooterManager) shooterManager->set_hand_ik(on);
}

void PlayerDanceAnimationHandlerScript::SetRandomAnimationState() {
    // An empty list has no valid index to draw, so this leaves early and selectedDanceSFXID keeps
    // its previous value.
    if (animationsStatsName.empty()) {
        refuse("PlayerDanceAnimationHandlerScript: no dance states");
        return;
    }
    // The index is used directly on animationsStatsName below, so it must stay under the size:
    // with 3 states, 0, 1 or 2.
    const int a = host::random::range(0, static_cast<int>(animationsStatsName.size()));
    selectedDanceSFXID = a;
    const std::size_t i = static_cast<std::size_t>(a);
    const float* length = host::at(animationLength, i);
    // animationLength may be shorter than the list of states: with 3 states and 2 lengths, index 2
    // finds no length and passes 0.
    const float end = length ? *length : 0.0f;
    if (playerAnimation) {
        // The action component is searched for from the animator's object up through its parents,
        // so it need not sit on the animated model itself.
        if (auto* action = playerAnimation->object().get_component_in_parent<pkg::shooter::GenericAction>())
            action->set_action(animationsStatsName[i], end);
    }
    // Choosing a dance does not start it: the dance sound is switched off and the fox stops until
    // StartDanceMusic runs.
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->SetDanceSFX(false, 0);
    if (foxAnim) foxAnim->set_bool("isDance", false);
}

void PlayerDanceAnimationHandlerScript::StartDanceMusic() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce))
        s->SetDanceSFX(true, selectedDanceSFXID);
    if (foxAnim) foxAnim->set_bool("isDance", true);
}

// Does more than its name says: it also starts the music and the fox, using the index chosen
// earlier.
void PlayerDanceAnimationHandlerScript::DisableIK() {
    set_ik(false);
    StartDanceMusic();
}

void PlayerDanceAnimationHandlerScript::CancelDance() {
    if (playerAnimation) playerAnimation->set_trigger("DanceCancel");
    set_ik(true);
    // Runs last because it stops the sound and the fox of the cancelled dance as well as picking
    // the next one.
    SetRandomAnimationState();
}

// Shares the IK and re-pick steps with CancelDance but sends no cancel trigger to the animator; it
// resets the two buttons instead.
void PlayerDanceAnimationHandlerScript::ResetButtonStates() {
    set_shown(btnCanDance, true);
    set_shown(rejectDance, false);
    set_ik(true);
    SetRandomAnimationState();
}

void PlayerDanceAnimationHandlerScript::TriggerVictoryAnimation() {
    // IK goes off so that it does not pull the hands away from the animation; it stays off until
    // CancelDance or ResetButtonStates turns it on.
    set_ik(false);
    set_shown(UIToBeDisable, false);
    if (playerAnimation) playerAnimation->play("Victory");
}

void PlayerDanceAnimationHandlerScript::TriggerMissionCompleteScreen() {
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce))
        ui->TriggerScreen(UIManagerScript::MissionComplete, 1.0f);
}

}  // namespace game
