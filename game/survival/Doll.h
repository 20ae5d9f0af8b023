#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Animator;
class AudioSource;
}  // namespace host

namespace game {

// The singing doll of the race: green light, red light, then a window in which movers are shot.
class Doll : public host::Behaviour {
    HOST_COMPONENT(Doll, host::Behaviour)
public:
    // Class-level: every runner listens to the one doll of the scene.
    static host::Event<> StartMoveAi;
    static host::Event<> StopAi;
    static host::Event<> KillNow;
    static host::Event<> DontKill;

    const host::Clip* Dollsound = nullptr;
    const host::Clip* headrotate = nullptr;
    const host::Clip* Searching = nullptr;
    host::Ref<host::Animator> DollHead;
    host::Ref<host::Object> Redlight;
    host::Ref<host::Object> GreenLight;
    bool rotateback = false;
    bool rotateforward = false;
    bool canKill = false;

    void Count();
    void rotatingHead() {}

    void on_first_frame() override;

private:
    host::Sequence Cycle(float firstWait);
    void PlayOnce(const host::Clip* c);
    host::Ref<host::AudioSource> audios_;
};

}  // namespace game
