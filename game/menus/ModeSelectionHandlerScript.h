#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The mode screen: solo, squad or free for all; it always reopens with solo chosen.
class ModeSelectionHandlerScript : public host::Behaviour {
    HOST_COMPONENT(ModeSelectionHandlerScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> modeIsSelected;

    void on_enable() override { OnModeSelectWithID(0); }
    void OnModeSelectWithID(int modeID);
};

}  // namespace game
