#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Camera;
}

namespace pkg::hud {

// The HUD navigation marker system: the markers point from the player object it tracks, seen through
// the camera it is given. The game tells it whenever the player changes body (on foot, in a car).
class HudNavigation : public host::Behaviour {
    HOST_COMPONENT(HudNavigation, host::Behaviour)
public:
    static host::ClassSlot<HudNavigation> instance;
    host::Ref<host::Object> playerController;
    host::Ref<host::Camera> playerCamera;

    void set_player(host::Object* o) { playerController = o; }
    void set_camera(host::Camera* c);

    void on_create() override;
};

}  // namespace pkg::hud
