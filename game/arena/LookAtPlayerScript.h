#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace game {

// Turns `HB` (a health bar) to face the player every frame.
class LookAtPlayerScript : public host::Behaviour {
    HOST_COMPONENT(LookAtPlayerScript, host::Behaviour)
public:
    host::Ref<host::Object> target;
    host::Ref<host::Object> HB;
    host::Vec3 relativePos;
    void on_create() override;
    void on_frame() override;

private:
    void resolve_target();
};

}  // namespace game
