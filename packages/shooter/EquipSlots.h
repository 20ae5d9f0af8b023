#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace pkg::shooter {

class Weapon;

// The weapons a character carries, one shown at a time; `current` is -1 while nothing is in hand.
//
// Extension points: the game selects a slot by id (`EquipedWeaponByID`, which logs "WeaponCallHere" as a
// selection request does) and puts the weapon away (`UnEquip`). A slot's object may carry a `Weapon`; the
// motor fires with the equipped one's numbers.
class EquipSlots : public host::Behaviour {
    HOST_COMPONENT(EquipSlots, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> slots;
    int current = 0;

    // Shows slot i and hides the others; false (nothing changed) for a slot that does not exist.
    bool equip(int i);
    // Hides the slot in hand; false when nothing was.
    bool unequip();
    host::Object* equipped() const;
    // The weapon of the slot in hand, or null (nothing in hand, or a slot without a Weapon).
    Weapon* equipped_weapon() const;

    void on_enable() override;
    void Equip(int i) { equip(i); }
    void EquipedWeaponByID(int weaponID);
    void UnEquip() { unequip(); }
};

}  // namespace pkg::shooter
