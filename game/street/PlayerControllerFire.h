#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// The fire blast: the effect shows, its second stage (the burning volume) joins it a second later, and
// half a second after that the first effect goes. The second stage stays.
class PlayerControllerFire : public host::Behaviour {
    HOST_COMPONENT(PlayerControllerFire, host::Behaviour)
public:
    host::Ref<host::Object> fireEffect;
    host::Ref<host::Object> fireSecondStage;

    void FireButtonClicked();

private:
    host::Sequence Blast();
};

// The lightning blast, timed like the fire blast: the effect, then its hit volume, then the effect goes.
class PlayerControllerLigthening : public host::Behaviour {
    HOST_COMPONENT(PlayerControllerLigthening, host::Behaviour)
public:
    host::Ref<host::Object> lightningEffect;
    host::Ref<host::Object> LightCollider;

    void LightButtonClicked();

private:
    host::Sequence Blast();
};

}  // namespace game
