#pragma once

#include <string>

#include "host/Component.h"

namespace game {

// Writes diagnostic lines to the log unless the ad layer's log switch (`DisableDebugLogs` of the scene's
// Handler) is set.
class Logging : public host::Behaviour {
    HOST_COMPONENT(Logging, host::Behaviour)
public:
    static void Log(std::string message);
    void LogLine(std::string message) { Log(std::move(message)); }
};

}  // namespace game
