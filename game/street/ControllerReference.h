#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Camera;
class Image;
}  // namespace host

namespace game {

class GrapplingHook;

// The player's aiming aid for the hooks: the aim dot shows while the screen centre points at something
// on the hook layers; Stretching turns the player toward what the view centre meets and shoots both
// hooks. A car's handle volume in its trigger shows the get-in button.
class ControllerReference : public host::Behaviour {
    HOST_COMPONENT(ControllerReference, host::Behaviour)
public:
    // Layers 1, 2 and 4: what the dot reacts to.
    static constexpr int dot_mask = 22;
    static constexpr float dot_range = 999.0f;
    static constexpr float stretch_range = 300.0f;

    host::Ref<GrapplingHook> leftHand;
    host::Ref<GrapplingHook> rightHand;
    host::Ref<host::Camera> camera;
    host::Ref<host::Image> dot;

    void Stretching();

    void on_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;
};

}  // namespace game
