#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/audio.h"

namespace game {

enum class Audio_Type {
    BGmm = 0,
    BGgp = 1,
    SoundNextScene = 2,
    SoundBackScene = 3,
    SoundLose = 4,
    SoundWin = 5,
    SoundStart = 6,
    openDoor = 7,
    closeDoor = 8,
};
HOST_ENUM(Audio_Type, "BGmm", "BGgp", "SoundNextScene", "SoundBackScene", "SoundLose", "SoundWin",
          "SoundStart", "openDoor", "closeDoor")

// The city and stunt modes' sound router; it survives scene loads and honours the settings record.
class SoundsManager : public host::Behaviour {
    HOST_COMPONENT(SoundsManager, host::Behaviour)
public:
    static host::ClassSlot<SoundsManager> instance;

    const host::Clip* musicBGmm = nullptr;
    std::vector<const host::Clip*> musicBGgp;
    const host::Clip* soundNextScene = nullptr;
    const host::Clip* soundBackScene = nullptr;
    const host::Clip* openDoor = nullptr;
    const host::Clip* closeDoor = nullptr;
    host::Ref<host::AudioSource> musicSource;
    host::Ref<host::AudioSource> soundSource;
    std::vector<host::Ref<host::AudioSource>> audioReward;
    host::Ref<host::Object> musicBGGP;
    const host::Clip* soundStart = nullptr;
    const host::Clip* soundWin = nullptr;
    const host::Clip* soundLose = nullptr;

    void on_create() override;

    void SetAudio(Audio_Type type);
    // The volume argument is ignored: the settings record decides it.
    void SetMusic(host::AudioSource* s, const host::Clip* a, float volume, bool loop);
    void SetMusicMix(host::AudioSource* s, const std::vector<const host::Clip*>& a, float volume, bool loop);
    void SetSound(host::AudioSource* s, const host::Clip* a, float volume, bool loop);
    void MixSound(host::AudioSource* s, const std::vector<const host::Clip*>& a, float volume, bool loop);
    void SetaudioSpin();
    void SetAuioCollect();
    void PauseAll();
    // A later scene's copy hands over the clips it sets (assets live for the whole run); the sources stay.
    void TakeClips(const SoundsManager& from);

private:
    host::AudioSource* reward(std::size_t i) const;
};

}  // namespace game
