#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/audio.h"

namespace game {

// A one-shot player kept across scene loads; the calling button chooses the clip.
class SoundCall : public host::Behaviour {
    HOST_COMPONENT(SoundCall, host::Behaviour)
public:
    static host::ClassSlot<SoundCall> instance;

    host::Ref<host::AudioSource> audios;
    const host::Clip* SlideSound = nullptr;
    const host::Clip* BackSound = nullptr;
    const host::Clip* StartSound = nullptr;
    const host::Clip* WinSound = nullptr;
    const host::Clip* LoseSound = nullptr;
    const host::Clip* ErrorSound = nullptr;
    const host::Clip* UnlockSound = nullptr;
    const host::Clip* PauseSound = nullptr;
    const host::Clip* HitSound = nullptr;
    const host::Clip* GoodJobTeam = nullptr;
    std::vector<const host::Clip*> NextSound;
    std::vector<const host::Clip*> ClickSound;
    std::vector<const host::Clip*> EnemyDown;

    void on_first_frame() override;

    void PlaySound(const host::Clip* clip);
    // By asset name, for buttons of the scene data.
    void PlaySoundNamed(std::string clip);
};

}  // namespace game
