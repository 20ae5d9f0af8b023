/*
 * Searches for the Handler on every call, so a changed switch counts at once; without a Handler,
 * lines are written.
 */
#include "game/settings/Logging.h"

#include "game/ads/Handler.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(Logging) {
    r.op<&Logging::LogLine>("Log");
}

void Logging::Log(std::string message) {
    const Handler* h = host::find_object_of_type<Handler>();
    if (h && h->DisableDebugLogs) return;
    host::log(message);
}

}  // namespace game
