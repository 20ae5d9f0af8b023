#pragma once

#include <string>

#include "host/Assets.h"
#include "host/Registry.h"

namespace game {

// One car of the stunt garage and courses: its template, name, stat bars (0..1) and price in "Cash".
struct CarStats {
    HOST_RECORD_DECL
    host::TemplateRef CarModel;
    std::string objectName;
    float Acceleration = 0.0f;
    float Handling = 0.0f;
    float Grip = 0.0f;
    float TopSpeed = 0.0f;
    int Price = 0;
};

}  // namespace game
