#pragma once

#include "host/Component.h"

namespace game {

// A marker the scenes carry; it does nothing.
class ViewDragScriptHandler : public host::Behaviour {
    HOST_COMPONENT(ViewDragScriptHandler, host::Behaviour)
};

}  // namespace game
