#include "game/settings/Rotate.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Rotate) {
    r.state<&Rotate::angles>("angles");
}

HOST_REGISTER(RotateObject) {
    r.field<&RotateObject::RotateValue>("RotateValue");
}

void Rotate::on_first_frame() {
    angles = transform().euler_angles();
}

void Rotate::on_frame() {
    angles.y += degrees_per_second * host::time::delta();
    transform().set_euler_angles(angles);
}

void RotateObject::on_frame() {
    transform().rotate({0.0f, 0.0f, RotateValue * host::time::delta()});
}

}  // namespace game
