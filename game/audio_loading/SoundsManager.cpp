/*
 * Plays music and sounds through two audio sources, with the switches and volumes in Preferences
 * deciding whether and how loudly. The first instance to be created claims the class slot and
 * survives scene loads; a later one hands its clips to that instance and removes its own object.
 * Callers pass an Audio_Type to SetAudio, which picks the clip and source and ends in SetMusic or
 * SetSound. The reward sources are played directly, with the clip and volume they already carry.
 */
#include "game/audio_loading/SoundsManager.h"

#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/profile/Preferences.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<SoundsManager> SoundsManager::instance;

HOST_REGISTER(SoundsManager) {
    r.slot<&SoundsManager::instance>("instance");
    r.field<&SoundsManager::musicBGmm>("musicBGmm");
    r.field<&SoundsManager::musicBGgp>("musicBGgp");
    r.field<&SoundsManager::soundNextScene>("soundNextScene");
    r.field<&SoundsManager::soundBackScene>("soundBackScene");
    r.field<&SoundsManager::openDoor>("openDoor");
    r.field<&SoundsManager::closeDoor>("closeDoor");
    r.field<&SoundsManager::musicSource>("musicSource");
    r.field<&SoundsManager::soundSource>("soundSource");
    r.field<&SoundsManager::audioReward>("audioReward");
    r.field<&SoundsManager::musicBGGP>("musicBGGP");
    r.field<&SoundsManager::soundStart>("soundStart");
    r.field<&SoundsManager::soundWin>("soundWin");
    r.field<&SoundsManager::soundLose>("soundLose");
    r.op<&SoundsManager::SetAudio>("SetAudio");
    r.op<&SoundsManager::SetaudioSpin>("SetaudioSpin");
    r.op<&SoundsManager::SetAuioCollect>("SetAuioCollect");
    r.op<&SoundsManager::PauseAll>("PauseAll");
}

void SoundsManager::on_create() {
    if (instance.claim_if_empty(this)) {
        host::keep_across_loads(&object());
    } else if (SoundsManager* kept = instance.get(); kept != this) {
        // The router kept from an earlier scene serves this one: it takes this scene's clips, so each
        // scene's music is the one asked for there, whichever scene the player started in.
        kept->TakeClips(*this);
        // Removal comes after TakeClips, which reads the clips out of this instance.
        host::remove(&object());
    }
}

void SoundsManager::TakeClips(const SoundsManager& from) {
    // A null clip means this scene has no say, so the kept one stays: a scene that sets only
    // soundWin changes only soundWin.
    for (auto field : {&SoundsManager::musicBGmm, &SoundsManager::soundNextScene,
                       &SoundsManager::soundBackScene, &SoundsManager::openDoor, &SoundsManager::closeDoor,
                       &SoundsManager::soundStart, &SoundsManager::soundWin, &SoundsManager::soundLose})
        if (from.*field) this->*field = from.*field;
    // The list is replaced whole, not merged: three kept tracks and two new ones leave two. An
    // empty list keeps the old tracks.
    if (!from.musicBGgp.empty()) musicBGgp = from.musicBGgp;
}

void SoundsManager::SetAudio(Audio_Type type) {
    // Music goes to musicSource and loops; the other types share soundSource and play once, so a
    // new sound takes over the clip of the one before it. A value outside the enum matches no case
    // and does nothing.
    switch (type) {
        case Audio_Type::BGmm:
            host::log("MainMenuMusic");
            SetMusic(musicSource.get(), musicBGmm, 1.0f, true);
            break;
        case Audio_Type::BGgp:
            SetMusicMix(musicSource.get(), musicBGgp, 1.0f, true);
            break;
        case Audio_Type::SoundNextScene:
            SetSound(soundSource.get(), soundNextScene, 1.0f, false);
            break;
        case Audio_Type::SoundBackScene:
            SetSound(soundSource.get(), soundBackScene, 1.0f, false);
            break;
        case Audio_Type::SoundLose:
            SetSound(soundSource.get(), soundLose, 1.0f, false);
            break;
        case Audio_Type::SoundWin:
            SetSound(soundSource.get(), soundWin, 1.0f, false);
            break;
        case Audio_Type::SoundStart:
            SetSound(soundSource.get(), soundStart, 1.0f, false);
            break;
        case Audio_Type::openDoor:
            SetSound(soundSource.get(), openDoor, 1.0f, false);
            break;
        case Audio_Type::closeDoor:
            SetSound(soundSource.get(), closeDoor, 1.0f, false);
            break;
    }
}

void SoundsManager::SetMusic(host::AudioSource* s, const host::Clip* a, float, bool loop) {
    const Preferences& p = Preferences::Instance();
    // With the switch off, or without a source or clip, the source is left untouched, so whatever
    // it was playing is not stopped here.
    if (p.Music() != 1 || !s || !a) return;
    s->clip = a;
    // The volume is read when a track starts; a later change in the settings reaches the source
    // through here only at the next start.
    s->volume = p.MusicVolume();
    s->loop = loop;
    s->play();
}

void SoundsManager::SetMusicMix(host::AudioSource* s, const std::vector<const host::Clip*>& a, float volume,
                                bool loop) {
    // The emptiness test has to come before pick, whose result is dereferenced below.
    if (a.empty() || Preferences::Instance().Music() != 1) return;
    SetMusic(s, *pick(a), volume, loop);
}

void SoundsManager::SetSound(host::AudioSource* s, const host::Clip* a, float, bool loop) {
    const Preferences& p = Preferences::Instance();
    // Same rule as SetMusic, but under the Sound switch, so music and sounds can be turned off
    // separately.
    if (p.Sound() != 1 || !s || !a) return;
    s->clip = a;
    s->volume = p.SoundVolume();
    s->loop = loop;
    s->play();
}

void SoundsManager::MixSound(host::AudioSource* s, const std::vector<const host::Clip*>& a, float volume,
                             bool loop) {
    // As in SetMusicMix, an empty list ends here, before pick is dereferenced.
    if (a.empty() || Preferences::Instance().Sound() != 1) return;
    SetSound(s, *pick(a), volume, loop);
}

host::AudioSource* SoundsManager::reward(std::size_t i) const {
    // The callers test the result for null before playing it.
    return object_at(audioReward, i);
}

void SoundsManager::SetaudioSpin() {
    if (host::AudioSource* s = reward(1)) s->play();
}

void SoundsManager::SetAuioCollect() {
    if (host::AudioSource* s = reward(0)) s->play();
}

void SoundsManager::PauseAll() {
    // Reaches soundSource only; the music and the reward sources play on.
    if (host::AudioSource* s = soundSource.get()) s->pause();
}

}  // namespace game
