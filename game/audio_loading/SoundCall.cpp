/*
 * Plays one-shot clips through the audio source on its own object, given either a clip or a name
 * looked up in the current world. On its first frame the newest player takes the class slot from
 * the previous holder and is kept across loads, so the slot follows the latest player.
 */
#include "game/audio_loading/SoundCall.h"

#include "game/common/refuse.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<SoundCall> SoundCall::instance;

HOST_REGISTER(SoundCall) {
    r.slot<&SoundCall::instance>("instance");
    r.field<&SoundCall::SlideSound>("SlideSound");
    r.field<&SoundCall::BackSound>("BackSound");
    r.field<&SoundCall::StartSound>("StartSound");
    r.field<&SoundCall::WinSound>("WinSound");
    r.field<&SoundCall::LoseSound>("LoseSound");
    r.field<&SoundCall::ErrorSound>("ErrorSound");
    r.field<&SoundCall::UnlockSound>("UnlockSound");
    r.field<&SoundCall::PauseSound>("PauseSound");
    r.field<&SoundCall::HitSound>("HitSound");
    r.field<&SoundCall::GoodJobTeam>("GoodJobTeam");
    r.field<&SoundCall::NextSound>("NextSound");
    r.field<&SoundCall::ClickSound>("ClickSound");
    r.field<&SoundCall::EnemyDown>("EnemyDown");
    r.state<&SoundCall::audios>("audios");
    // Registered as PlaySound although it binds the by-name method, since a button passes a string
    // and not a clip pointer.
    r.op<&SoundCall::PlaySoundNamed>("PlaySound");
}

void SoundCall::on_first_frame() {
    if (instance.get() != this) {
        // The newest player takes over (its scene's buttons are bound to it); the one kept from an
        // earlier scene goes, so copies do not pile up across loads.
        if (SoundCall* old = instance.get()) host::remove(&old->object());
        instance = this;
        host::keep_across_loads(&object());
    }
    // Until this lookup has found a source, PlaySound returns without a sound or a message.
    audios = object().get_component<host::AudioSource>();
}

void SoundCall::PlaySound(const host::Clip* clip) {
    host::AudioSource* s = audios.get();
    if (!s || !clip) return;
    s->play_one_shot(clip, 1.0f);
}

void SoundCall::PlaySoundNamed(std::string clip) {
    const host::Clip* c = host::World::current().clip(clip);
    if (!c) {
        refuse("SoundCall: no clip \"", clip, "\"");
        return;
    }
    PlaySound(c);
}

}  // namespace game
