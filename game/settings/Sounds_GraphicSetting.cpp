/*
 * Keeps three things in step: the stored preferences, the panel's pictures and the running audio
 * or quality level. CheckStatus goes from the store to the panel on each enabling, while the
 * switch operations write the store, the panel and the running state together. Each operation ends
 * in Click, even when its argument was out of range and changed nothing.
 */
#include "game/settings/Sounds_GraphicSetting.h"

#include "game/audio_loading/SoundsManager.h"
#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(Sounds_GraphicSetting) {
    r.field<&Sounds_GraphicSetting::MusicOn>("MusicOn");
    r.field<&Sounds_GraphicSetting::MusicOff>("MusicOff");
    r.field<&Sounds_GraphicSetting::SoundOn>("SoundOn");
    r.field<&Sounds_GraphicSetting::SoundOff>("SoundOff");
    r.field<&Sounds_GraphicSetting::GraphicsBtn>("GraphicsBtn");
    r.field<&Sounds_GraphicSetting::GraphicSelection>("GraphicSelection");
    r.field<&Sounds_GraphicSetting::GraphicUnSelection>("GraphicUnSelection");
    r.op<&Sounds_GraphicSetting::MusicON_OFF>("MusicON_OFF");
    r.op<&Sounds_GraphicSetting::SoundOn_Off>("SoundOn_Off");
    r.op<&Sounds_GraphicSetting::ChangeGraphics>("ChangeGraphics");
    r.op<&Sounds_GraphicSetting::CheckStatus>("CheckStatus");
}

int Sounds_GraphicSetting::QualityLevel(int choice) {
    // Choices 0, 1 and 2 become levels 2, 3 and 4; -1 marks any other choice, and callers test for
    // it before use.
    return choice >= 0 && choice <= 2 ? choice + 2 : -1;
}

void Sounds_GraphicSetting::ApplyStoredQuality() {
    const int level = QualityLevel(Preferences::Instance().GraphicSelection());
    if (level >= 0) host::app::state().quality_level = level;
}

void Sounds_GraphicSetting::on_enable() {
    CheckStatus();
}

void Sounds_GraphicSetting::CheckStatus() {
    const Preferences& p = Preferences::Instance();
    // Any volume other than zero counts as on, so the switch needs no stored flag of its own.
    const bool music = p.MusicVolume() != 0.0f;
    set_shown(MusicOn, music);
    set_shown(MusicOff, !music);
    const bool sound = p.SoundVolume() != 0.0f;
    set_shown(SoundOn, sound);
    set_shown(SoundOff, !sound);
    Mark(p.GraphicSelection());
}

// A choice outside the three leaves the pictures as they are; a missing button is passed over.
void Sounds_GraphicSetting::Mark(int chosen) {
    // Checked before the loop, since an unknown choice would otherwise mark every button as
    // unselected.
    if (QualityLevel(chosen) < 0) return;
    for (std::size_t i = 0; i < GraphicsBtn.size(); ++i) {
        host::Button* b = GraphicsBtn[i].get();
        host::Image* img = b ? b->object().get_component<host::Image>() : nullptr;
        // The index in GraphicsBtn is the choice itself, so the order of the buttons in the scene
        // matters.
        if (img) img->picture = static_cast<int>(i) == chosen ? GraphicSelection : GraphicUnSelection;
    }
}

void Sounds_GraphicSetting::Click() {
    // Without a sounds manager the click is silently skipped.
    if (SoundsManager* s = host::shared(SoundsManager::instance)) s->SetAudio(Audio_Type::SoundBackScene);
}

void Sounds_GraphicSetting::MusicON_OFF(int i) {
    if (i == 0 || i == 1) {
        Preferences& p = Preferences::Instance();
        p.MusicVolume(i == 1 ? music_on_volume : 0.0f);
        set_shown(MusicOn, i == 1);
        set_shown(MusicOff, i == 0);
        // The preference is written first because the live source takes its volume from it;
        // without a manager only the stored value and the pictures change.
        if (SoundsManager* s = host::shared(SoundsManager::instance))
            if (host::AudioSource* src = s->musicSource.get()) src->volume = p.MusicVolume();
    }
    Click();
}

void Sounds_GraphicSetting::SoundOn_Off(int i) {
    // Same path as the music switch, but on means full volume and the target is the manager's
    // soundSource.
    if (i == 0 || i == 1) {
        Preferences& p = Preferences::Instance();
        p.SoundVolume(i == 1 ? 1.0f : 0.0f);
        set_shown(SoundOn, i == 1);
        set_shown(SoundOff, i == 0);
        if (SoundsManager* s = host::shared(SoundsManager::instance))
            if (host::AudioSource* src = s->soundSource.get()) src->volume = p.SoundVolume();
    }
    Click();
}

void Sounds_GraphicSetting::ChangeGraphics(int i) {
    const int level = QualityLevel(i);
    // Only a valid choice is stored, so a bad argument cannot replace the last good one.
    if (level >= 0) {
        Mark(i);
        Preferences::Instance().GraphicSelection(i);
        host::app::state().quality_level = level;
    }
    Click();
}

}  // namespace game
