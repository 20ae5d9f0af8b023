/*
 * Drives the race as one endless sequence that raises static events for the runners and switches
 * lights, sounds and the head animation in step with them. The order of the events is the rule of
 * the game: walk, stop, kill, stop killing.
 */
#include "game/survival/Doll.h"

#include "game/common/shown.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"

namespace game {

host::Event<> Doll::StartMoveAi;
host::Event<> Doll::StopAi;
host::Event<> Doll::KillNow;
host::Event<> Doll::DontKill;

HOST_REGISTER(Doll) {
    r.field<&Doll::Dollsound>("Dollsound");
    r.field<&Doll::headrotate>("headrotate");
    r.field<&Doll::Searching>("Searching");
    r.field<&Doll::DollHead>("DollHead");
    r.field<&Doll::Redlight>("Redlight");
    r.field<&Doll::GreenLight>("GreenLight");
    r.field<&Doll::rotateback>("rotateback");
    r.field<&Doll::rotateforward>("rotateforward");
    r.field<&Doll::canKill>("canKill");
    r.state<&Doll::audios_>("audios");
    r.op<&Doll::Count>("Count");
    r.op<&Doll::rotatingHead>("rotatingHead");
}

void Doll::on_first_frame() {
    audios_ = object().get_component<host::AudioSource>();
    start_sequence(Cycle(5.0f));
}

void Doll::Count() {
    PlayOnce(Dollsound);
}

void Doll::PlayOnce(const host::Clip* c) {
    if (audios_ && c) audios_->play_one_shot(c);
}

host::Sequence Doll::Cycle(float firstWait) {
    // Only the first round waits before the walk; later ones go straight on.
    for (float w = firstWait;; w = 0.0f) {
        co_await host::wait(w);
        StartMoveAi.raise();
        PlayOnce(Dollsound);
        co_await host::wait(host::random::range(4.0f, 5.0f));

        set_shown(Redlight, true);
        set_shown(GreenLight, false);
        if (DollHead) DollHead->set_trigger("rotateback");
        PlayOnce(headrotate);
        PlayOnce(Searching);
        StopAi.raise();
        // This is the runners' grace time: a CharacterAi takes up to 0.8 seconds to stop, so slow
        // ones are still moving at KillNow.
        co_await host::wait(0.7);

        KillNow.raise();
        co_await host::wait(4.0);

        if (DollHead) DollHead->set_trigger("rotateforward");
        PlayOnce(headrotate);
        co_await host::wait(1.0);

        // Raised before the next round's StartMoveAi; the other way round, bots would set off
        // while they can still be shot. The window is 4 + 1 = 5 seconds long.
        DontKill.raise();
        set_shown(GreenLight, true);
        set_shown(Redlight, false);
    }
}

}  // namespace game
