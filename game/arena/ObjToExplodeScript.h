#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Shows its start objects each time it is enabled; the explosion itself shows nothing here.
class ObjToExplodeScript : public host::Behaviour {
    HOST_COMPONENT(ObjToExplodeScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objToEnableOnStart;
    host::Ref<host::Object> objToExplode;
    void on_enable() override;
    void ExplodeObjMesh() {}
};

}  // namespace game
