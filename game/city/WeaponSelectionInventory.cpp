/*
 * Shows the gun inventory according to the profile: which gun is displayed and which entries can
 * be pressed. On the first frame it picks an opening gun, displays it through SelectGun and then
 * opens the unlocked entries. SelectGun changes the display and stores nothing. SelectedWeapon is
 * a separate component that copies the stored choice into a member.
 */
#include "game/city/WeaponSelectionInventory.h"

#include <algorithm>

#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<WeaponSelectionInventory> WeaponSelectionInventory::instance;

HOST_REGISTER(WeaponSelectionInventory) {
    r.slot<&WeaponSelectionInventory::instance>("instance");
    r.field<&WeaponSelectionInventory::gunIconImages>("gunIconImages");
    r.field<&WeaponSelectionInventory::icons>("icons");
    r.field<&WeaponSelectionInventory::selectedGuns>("selectedGuns");
    r.field<&WeaponSelectionInventory::lockedGuns>("lockedGuns");
    r.field<&WeaponSelectionInventory::InventoryGunImages>("InventoryGunImages");
    r.field<&WeaponSelectionInventory::GunSelectionButton>("GunSelectionButton");
    r.field<&WeaponSelectionInventory::PlayerPos>("PlayerPos");
    r.field<&WeaponSelectionInventory::_GunsPrfab>("_GunsPrfab");
    r.field<&WeaponSelectionInventory::displayAmmos>("displayAmmos");
    r.field<&WeaponSelectionInventory::currentGun>("currentGun");
    r.op<&WeaponSelectionInventory::SelectGun>("SelectGun");
    r.op<&WeaponSelectionInventory::CheckGunLockedStatus>("CheckGunLockedStatus");
}

HOST_REGISTER(SelectedWeapon) {
    r.state<&SelectedWeapon::WeaponToUse>("WeaponToUse");
    r.op<&SelectedWeapon::Weapons>("Weapons");
}

int WeaponSelectionInventory::OpeningGun() {
    const Preferences& p = Preferences::Instance();
    // GunUnlocked is used as the highest open index, not as a number of guns, so 0 means that gun
    // 0 is open. A negative stored value counts as 0.
    const int unlocked = std::max(0, p.GunUnlocked());
    const int chosen = p.Guns();
    // With 3 unlocked, a stored choice of 1 opens on 1, while 5 or -1 opens on 3.
    return chosen >= 0 && chosen <= unlocked ? chosen : unlocked;
}

void WeaponSelectionInventory::on_first_frame() {
    instance = this;
    SelectGun(OpeningGun());
    CheckGunLockedStatus();
}

void WeaponSelectionInventory::SelectGun(int index) {
    if (host::Image* icon = gunIconImages.get()) {
        // An index outside the list keeps the present icon. The test for negatives comes first
        // because the cast would turn -1 into a huge number.
        if (index >= 0 && static_cast<std::size_t>(index) < icons.size())
            icon->picture = icons[static_cast<std::size_t>(index)];
    }
    show_only(selectedGuns, index);
    show_only(InventoryGunImages, index);
}

// The stored count can be anything a profile holds: the walk stops at the end of the lists.
void WeaponSelectionInventory::CheckGunLockedStatus() {
    const int unlocked = Preferences::Instance().GunUnlocked();
    host::log(host::cat("SelectedGun", unlocked));
    // The two lists may differ in length, so the walk covers the longer one and each list is
    // tested again inside the loop.
    const std::size_t lists = std::max(lockedGuns.size(), GunSelectionButton.size());
    // Signed arithmetic matters: two empty lists give -1 and the loop does not run, where an
    // unsigned 0 - 1 would wrap. With 9 stored and lists of 4 and 6, the walk ends at index 5.
    const long long last = std::min<long long>(unlocked, static_cast<long long>(lists) - 1);
    for (long long k = 0; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        host::log(host::cat("TheValueOf i is:", k));
        // Entries are only opened here; those past the stored index keep the state they already
        // have.
        if (i < lockedGuns.size()) set_shown(lockedGuns[i], false);
        if (i < GunSelectionButton.size())
            if (host::Button* b = GunSelectionButton[i].get()) b->interactable = true;
    }
}

void SelectedWeapon::on_first_frame() {
    // Has to come before the log line, which prints the value read here.
    Weapons();
    host::log(host::cat("GunIndex", WeaponToUse));
}

void SelectedWeapon::Weapons() {
    WeaponToUse = Preferences::Instance().Guns();
}

}  // namespace game
