#include "packages/shooter/EquipSlots.h"

#include "host/checked.h"
#include "host/log.h"

namespace pkg::shooter {

HOST_REGISTER(EquipSlots) {
    r.field<&EquipSlots::slots>("slots");
    r.field<&EquipSlots::current>("current");
    r.op<&EquipSlots::Equip>("Equip");
}

void EquipSlots::on_enable() {
    if (host::at(slots, current)) equip(current);
}

bool EquipSlots::equip(int i) {
    if (!host::at(slots, i)) {
        host::log(host::cat("EquipSlots: no slot ", i));
        return false;
    }
    current = i;
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (host::Object* o = slots[k].get()) o->set_shown(k == static_cast<std::size_t>(i));
    return true;
}

host::Object* EquipSlots::equipped() const {
    const host::Ref<host::Object>* slot = host::at(slots, current);
    return slot ? slot->get() : nullptr;
}

}  // namespace pkg::shooter
