#include "game/arena/PlayerDyingHandlerScript.h"

#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/profile/MMStatsHolder.h"

namespace game {

HOST_REGISTER(PlayerDyingHandlerScript) {
    r.op<&PlayerDyingHandlerScript::TriggerMissionFailedScreen>("TriggerMissionFailedScreen");
    r.op<&PlayerDyingHandlerScript::HideOtherUI>("HideOtherUI");
}

void PlayerDyingHandlerScript::on_create() {
    ui_ = UIManagerScript::Find();
    if (SoundHandlerScript* s = SoundHandlerScript::Find()) s->TriggerPlayerDeadSFX();
    if (ui_) ui_->DisableSoloModeOtherUI();
}

void PlayerDyingHandlerScript::TriggerMissionFailedScreen() {
    const MMStatsHolder* h = MMStatsHolder::Instance.get();
    if (!h || h->selectedMode != 0) return;
    if (!ui_) ui_ = UIManagerScript::Find();
    if (ui_) ui_->TriggerScreen(UIManagerScript::MissionFailed, 0.0f);
}

void PlayerDyingHandlerScript::HideOtherUI() {
    if (!ui_) ui_ = UIManagerScript::Find();
    if (ui_) ui_->ToSetOtherUI(false);
}

}  // namespace game
