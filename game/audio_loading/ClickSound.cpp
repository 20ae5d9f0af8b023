/*
 * Passes button events to the shared SoundsManager, either setting its SoundBackScene audio or
 * calling its PauseAll, and does nothing when there is no manager.
 */
#include "game/audio_loading/ClickSound.h"

#include "game/audio_loading/SoundsManager.h"
#include "host/Shared.h"

namespace game {

HOST_REGISTER(ClickSound) {
    r.op<&ClickSound::ClickBtnSound>("ClickBtnSound");
    r.op<&ClickSound::PauseAll>("PauseAll");
}

void ClickSound::ClickBtnSound() {
    if (SoundsManager* m = SoundsManager::instance.get()) m->SetAudio(Audio_Type::SoundBackScene);
}

void ClickSound::PauseAll() {
    if (SoundsManager* m = host::shared(SoundsManager::instance)) m->PauseAll();
}

}  // namespace game
