#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace pkg::shooter {

// The weapons a character carries, one shown at a time.
class EquipSlots : public host::Behaviour {
    HOST_COMPONENT(EquipSlots, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> slots;
    int current = 0;

    // Shows slot i and hides the others; false (nothing changed) for a slot that does not exist.
    bool equip(int i);
    host::Object* equipped() const;

    void on_enable() override;
    void Equip(int i) { equip(i); }
};

}  // namespace pkg::shooter
