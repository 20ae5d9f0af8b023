#pragma once

#include "host/Component.h"

namespace game {

// A volume the scenes carry; nothing reads it.
class AudioItem : public host::Behaviour {
    HOST_COMPONENT(AudioItem, host::Behaviour)
public:
    float volume = 1.0f;
};

}  // namespace game
