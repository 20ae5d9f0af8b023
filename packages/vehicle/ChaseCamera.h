#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"
#include "packages/vehicle/CarController.h"

namespace host {
class Camera;
}

namespace pkg::vehicle {

// Follows its target car from behind after every frame's updates: the rig stands `distance` behind and
// `height` above the car, facing its heading; the pivot (a child holding the camera) carries an offset
// that scripts may set for a shot and reset.
class ChaseCamera : public host::Behaviour {
    HOST_COMPONENT(ChaseCamera, host::Behaviour)
public:
    host::Ref<CarController> target;  // without one, the player's active vehicle
    host::Ref<host::Object> pivot;
    host::Ref<host::Camera> camera;
    float distance = 6.0f;
    float height = 2.5f;

    CarController* target_car() const;
    // Moves the pivot to a local pose (a camera spot's local position and rotation).
    void set_pivot(host::Vec3 local_position, host::Quat local_rotation);
    void reset_pivot();
    // Switches the chase camera's own camera on or off.
    void set_camera_on(bool on);
    bool camera_on() const;

    void on_late_frame() override;
};

}  // namespace pkg::vehicle
