#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/ui.h"

namespace game {

// One gun of the gun panel: its model, prices, lock and strength bars (0..1).
struct GunLockCheck {
    HOST_RECORD_DECL
    std::string gunName;
    host::Ref<host::Object> guns;
    int Coinprices = 0;
    int Diamondsprice = 0;
    bool islock = false;
    float bulletDamage = 0.0f;
    float fireRate = 0.0f;
    float ammo = 0.0f;
    float zoom = 0.0f;
};

// The gun panel: one gun model at a time with four strength bars; unlocks guns for cash and diamonds.
// Guns up to "GunsUnlocked" are owned; the chosen one goes to "Guns", which the city opens on.
class GunsSelection : public host::Behaviour {
    HOST_COMPONENT(GunsSelection, host::Behaviour)
public:
    std::vector<GunLockCheck> GunsLockChecks;
    host::Ref<host::Text> coinsPriceText;
    host::Ref<host::Text> diamondPriceText;
    host::Ref<host::Object> buyBtn;
    host::Ref<host::Object> NextBtn;
    host::Ref<host::Object> congratulationPopUp;
    host::Ref<host::Object> insuffBlnc;
    host::Ref<host::Image> damage;
    host::Ref<host::Image> zoom;
    host::Ref<host::Image> fireRate;
    host::Ref<host::Image> ammo;
    std::vector<host::Ref<host::Object>> selectedGun;

    void NextGun();
    void PrevGun();
    void SelectGuns(int a);
    void BuyGun();
    void SelectGun();
    void CheckGunStrength(int i);
    void CheckGunLockedStatus();

    int shownGun() const { return gunIndex_; }

    void on_first_frame() override;

private:
    void ShowGun(int i);
    void Buttons(bool locked);
    int gunIndex_ = 0;
};

}  // namespace game
