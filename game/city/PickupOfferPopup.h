#pragma once

#include <array>
#include <string_view>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Collider;
}

namespace game {

// The city's weapon and outfit pick-ups: walking into one opens a yes/no pop-up (yes, or yes after a
// rewarded video) that puts its gun in the HUD inventory and its weapon slot in the player's hands. A
// refused pick-up can be offered again 2 s after the no.
class PickupOfferPopup : public host::Behaviour {
    HOST_COMPONENT(PickupOfferPopup, host::Behaviour)
public:
    struct Pickup {
        std::string_view tag;
        int inventoryIndex;
        int weaponSlot;
    };
    // By GunValue.
    static constexpr std::array<Pickup, 4> pickups{
        {{"SMG", 1, 0}, {"Gun", 2, 1}, {"Shirt", 3, 2}, {"Bat", 7, -1}}};
    static constexpr int bat = 3;

    host::Ref<host::Object> PopUp;
    int GunValue = 0;
    host::Ref<host::Object> GunCollider;
    host::Ref<host::Object> Bat;

    void on_trigger_enter(host::Collider& other) override;

    void YesBtn();
    void YesBtnRewarded();
    void NoBtn();
    void ColliderOff();
    void ColliderOnOff();

private:
    PickupOfferPopup* scene_popup();
    bool touches_body(const host::Collider& other) const;
};

}  // namespace game
