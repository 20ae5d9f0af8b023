/*
 * Keeps `current` and the visibility of the slot objects in step: equipping shows one and hides
 * the rest, and the lookups go through `current`.
 */
#include "packages/shooter/EquipSlots.h"

#include "host/checked.h"
#include "host/log.h"
#include "packages/shooter/Weapon.h"

namespace pkg::shooter {

HOST_REGISTER(EquipSlots) {
    r.field<&EquipSlots::slots>("slots");
    r.field<&EquipSlots::current>("current").range(-1, 1000);
    r.op<&EquipSlots::Equip>("Equip");
    r.op<&EquipSlots::EquipedWeaponByID>("EquipedWeaponByID");
    r.op<&EquipSlots::UnEquip>("UnEquip");
}

void EquipSlots::on_enable() {
    // With -1 or an index outside the list, nothing is equipped or logged at start.
    if (host::at(slots, current)) equip(current);
}

bool EquipSlots::equip(int i) {
    if (!host::at(slots, i)) {
        host::log(host::cat("EquipSlots: no slot ", i));
        return false;
    }
    current = i;
    // Slots with no object are passed over, yet choosing one still succeeds and leaves equipped()
    // null.
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (host::Object* o = slots[k].get()) o->set_shown(k == static_cast<std::size_t>(i));
    return true;
}

void EquipSlots::EquipedWeaponByID(int weaponID) {
    host::log("WeaponCallHere");
    equip(weaponID);
}

bool EquipSlots::unequip() {
    // Must be read before `current` is reset, since equipped() looks the object up by it.
    host::Object* o = equipped();
    const bool had = current >= 0;
    current = -1;
    if (o) o->set_shown(false);
    return had;
}

host::Object* EquipSlots::equipped() const {
    const host::Ref<host::Object>* slot = host::at(slots, current);
    return slot ? slot->get() : nullptr;
}

Weapon* EquipSlots::equipped_weapon() const {
    host::Object* o = equipped();
    return o ? o->get_component<Weapon>() : nullptr;
}

}  // namespace pkg::shooter
