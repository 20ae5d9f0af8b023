#include "packages/shooter/EquipSlots.h"

#include "host/log.h"

namespace pkg::shooter {

HOST_REGISTER(EquipSlots) {
    r.field<&EquipSlots::slots>("slots");
    r.field<&EquipSlots::current>("current");
    r.op<&EquipSlots::Equip>("Equip");
}

void EquipSlots::on_enable() {
    if (current >= 0 && static_cast<std::size_t>(current) < slots.size()) equip(current);
}

bool EquipSlots::equip(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= slots.size()) {
        host::log(host::cat("EquipSlots: no slot ", i));
        return false;
    }
    current = i;
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (host::Object* o = slots[k].get()) o->set_shown(k == static_cast<std::size_t>(i));
    return true;
}

host::Object* EquipSlots::equipped() const {
    if (current < 0 || static_cast<std::size_t>(current) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(current)].get();
}

}  // namespace pkg::shooter
