#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace game {

// Draws the scene's sky from its materials on the first frame. The host draws no sky: the chosen
// material is the run's `sky`, for whoever renders it.
class SkyBoxes : public host::Behaviour {
    HOST_COMPONENT(SkyBoxes, host::Behaviour)
public:
    std::vector<const host::Material*> skyBoxes;
    int number = -1;
    static host::ClassValue<std::string> sky;

    void on_first_frame() override;
};

}  // namespace game
