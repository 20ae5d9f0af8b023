#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The guard of the candy challenge; its animation shows the gun and the muzzle flash.
class candySquidMan : public host::Behaviour {
    HOST_COMPONENT(candySquidMan, host::Behaviour)
public:
    host::Ref<host::Object> gun;
    host::Ref<host::Object> muzzleFire;

    void ShowGun();
    void ShowMuzzle();

    void on_create() override;
};

}  // namespace game
