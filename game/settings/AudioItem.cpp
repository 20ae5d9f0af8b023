/*
 * Registers the volume field under its name with the host.
 */
#include "game/settings/AudioItem.h"

namespace game {

HOST_REGISTER(AudioItem) {
    r.field<&AudioItem::volume>("volume");
}

}  // namespace game
