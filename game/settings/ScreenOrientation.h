#pragma once

#include "host/Component.h"

namespace game {

// Portrait on the first frame; ChangeOrientation toggles portrait and landscape (left).
class ScreenOrientation : public host::Behaviour {
    HOST_COMPONENT(ScreenOrientation, host::Behaviour)
public:
    static constexpr const char* portrait = "Portrait";
    static constexpr const char* landscape_left = "LandscapeLeft";

    void ChangeOrientation();
    void on_first_frame() override;
};

}  // namespace game
