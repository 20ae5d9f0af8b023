#include "game/audio_loading/ClickSound.h"

#include "game/audio_loading/SoundsManager.h"

namespace game {

HOST_REGISTER(ClickSound) {
    r.op<&ClickSound::ClickBtnSound>("ClickBtnSound");
}

void ClickSound::ClickBtnSound() {
    if (SoundsManager* m = SoundsManager::instance.get()) m->SetAudio(Audio_Type::SoundBackScene);
}

}  // namespace game
