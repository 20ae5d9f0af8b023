/*
 * Registers the camera's two turn speeds by name and adds no behaviour.
 */
#include "packages/shooter/ThirdPersonCamera.h"

namespace pkg::shooter {

HOST_REGISTER(ThirdPersonCamera) {
    r.field<&ThirdPersonCamera::horizontal_speed>("horizontalSpeed");
    r.field<&ThirdPersonCamera::vertical_speed>("verticalSpeed");
}

}  // namespace pkg::shooter
