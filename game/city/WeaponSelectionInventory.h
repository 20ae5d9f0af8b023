#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Button;
class Image;
class Text;
}  // namespace host

namespace game {

// The city HUD's gun inventory: the guns unlocked so far ("GunsUnlocked", which only rises) can be
// chosen, and it opens on the chosen gun ("Guns").
class WeaponSelectionInventory : public host::Behaviour {
    HOST_COMPONENT(WeaponSelectionInventory, host::Behaviour)
public:
    static host::ClassSlot<WeaponSelectionInventory> instance;

    host::Ref<host::Image> gunIconImages;
    std::vector<const host::Picture*> icons;
    std::vector<host::Ref<host::Object>> selectedGuns;
    std::vector<host::Ref<host::Object>> lockedGuns;
    std::vector<host::Ref<host::Object>> InventoryGunImages;
    std::vector<host::Ref<host::Button>> GunSelectionButton;
    host::Ref<host::Object> PlayerPos;
    std::vector<host::Ref<host::Object>> _GunsPrfab;
    host::Ref<host::Text> displayAmmos;
    int currentGun = 0;

    void on_first_frame() override;

    void SelectGun(int index);
    void CheckGunLockedStatus();
    // The gun it opens on: the chosen one while it is unlocked, else the highest unlocked.
    static int OpeningGun();
};

// The chosen city gun, read from the settings record.
class SelectedWeapon : public host::Behaviour {
    HOST_COMPONENT(SelectedWeapon, host::Behaviour)
public:
    int WeaponToUse = 0;

    void on_first_frame() override;

    void Weapons();
};

}  // namespace game
