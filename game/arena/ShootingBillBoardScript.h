#pragma once

#include "host/Component.h"

namespace game {

// A marker on the shooting billboards; it has no behaviour of its own.
class ShootingBillBoardScript : public host::Behaviour {
    HOST_COMPONENT(ShootingBillBoardScript, host::Behaviour)
};

}  // namespace game
