#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Shows one ambience variant at a time, picked at random, changing every 20 to 49 seconds; each enabling
// starts one more cycle, 10 to 19 seconds later.
class EnvAmbienceHandler : public host::Behaviour {
    HOST_COMPONENT(EnvAmbienceHandler, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> ambieneces;

    void ChangeAmbience();
    void on_enable() override;

private:
    void Schedule(int lo, int hi);
    int nextChange_ = 0;  // seconds until the call just scheduled
};

}  // namespace game
