#include "game/ads/Handler.h"

#include "host/World.h"

namespace game {

HOST_REGISTER(Handler) {}

Handler* Handler::Find() {
    return host::find_object_of_type<Handler>();
}

}  // namespace game
