/*
 * Plays the death sound and clears the solo interface as soon as it is created, then waits for its
 * two named operations to be called. Both look the interface manager up again before using it, so
 * they do not depend on on_create having found one.
 */
#include "game/arena/PlayerDyingHandlerScript.h"

#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(PlayerDyingHandlerScript) {
    r.op<&PlayerDyingHandlerScript::TriggerMissionFailedScreen>("TriggerMissionFailedScreen");
    r.op<&PlayerDyingHandlerScript::HideOtherUI>("HideOtherUI");
}

void PlayerDyingHandlerScript::on_create() {
    ui_ = host::shared(UIManagerScript::Insatnce);
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerPlayerDeadSFX();
    if (ui_) ui_->DisableSoloModeOtherUI();
}

void PlayerDyingHandlerScript::TriggerMissionFailedScreen() {
    const MMStatsHolder* h = MMStatsHolder::Instance.get();
    // Only mode 0 opens the failure screen from here; without a stats holder the mode is unknown,
    // so nothing opens.
    if (!h || h->selectedMode != 0) return;
    ui_ = host::shared(ui_, UIManagerScript::Insatnce);
    if (ui_) ui_->TriggerScreen(UIManagerScript::MissionFailed, 0.0f);
}

void PlayerDyingHandlerScript::HideOtherUI() {
    ui_ = host::shared(ui_, UIManagerScript::Insatnce);
    if (ui_) ui_->ToSetOtherUI(false);
}

}  // namespace game
