#include "packages/tpkit/ThirdPersonInput.h"

#include <algorithm>

#include "host/input.h"

namespace pkg::tpkit {

HOST_REGISTER(ThirdPersonInput) {
    r.field<&ThirdPersonInput::move_axis>("moveAxis");
    r.field<&ThirdPersonInput::aim_button>("aimButton");
    r.field<&ThirdPersonInput::sprint_button>("sprintButton");
}

host::Vec2 ThirdPersonInput::move() const {
    const host::Vec2 v = host::input().axis2(move_axis);
    return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

bool ThirdPersonInput::aim() const {
    return host::input().button(aim_button);
}

bool ThirdPersonInput::sprint() const {
    return host::input().button(sprint_button);
}

}  // namespace pkg::tpkit
