#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// One frame of an orbit camera: the turn x blends toward the finger's sideways movement (one moving
// touch) or toward a slow idle spin, the main camera's field of view toward 50 or 60, and the camera turns
// about the world's up axis through the orbited object by x degrees. `touch_blend` scales the frame time
// in the finger's blend.
void orbit_frame(host::Transform& camera, const host::Object* root, float speed, float& x, float touch_blend);

// Orbits the menu camera around the car on show.
class CameraRotate : public host::Behaviour {
    HOST_COMPONENT(CameraRotate, host::Behaviour)
public:
    float cameraRotateSpeed = 5.0f;
    host::Ref<host::Object> vehicleRoot;
    float x = 0.0f;  // degrees per frame

    void on_frame() override;
};

// The weapon showcase's orbit: as CameraRotate, following the finger three times as fast.
class weaponRotate : public host::Behaviour {
    HOST_COMPONENT(weaponRotate, host::Behaviour)
public:
    float cameraRotateSpeed = 5.0f;
    host::Ref<host::Object> vehicleRoot;
    float x = 0.0f;

    void on_frame() override;
};

}  // namespace game
