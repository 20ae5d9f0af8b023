#include "game/city/PickupOfferPopup.h"

#include "game/ads/Handler.h"
#include "game/city/WeaponSelectionInventory.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Event.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(PickupOfferPopup) {
    r.field<&PickupOfferPopup::PopUp>("PopUp");
    r.field<&PickupOfferPopup::GunValue>("GunValue");
    r.field<&PickupOfferPopup::GunCollider>("GunCollider");
    r.field<&PickupOfferPopup::Bat>("Bat");
    r.op<&PickupOfferPopup::YesBtn>("YesBtn");
    r.op<&PickupOfferPopup::YesBtnRewarded>("YesBtnRewarded");
    r.op<&PickupOfferPopup::NoBtn>("NoBtn");
    r.op<&PickupOfferPopup::ColliderOff>("ColliderOff");
    r.op<&PickupOfferPopup::ColliderOnOff>("ColliderOnOff");
}

namespace {
void switch_box(const host::Ref<host::Object>& o, bool on) {
    if (host::Object* obj = o.get())
        if (auto* box = obj->get_component<host::BoxCollider>()) box->set_enabled(on);
}

// The arena's weapon inventory, when the scene has one (the city has none of its own).
void select_weapon_slot(int slot) {
    const host::ClassInfo* cls = host::Registry::get().find("InGameInventoryHandlerScript");
    host::Component* inventory = cls ? host::World::current().find_object_of_type(*cls) : nullptr;
    if (!inventory) return;
    const host::Value arg = host::Value::of(slot);
    host::call_op(*inventory, "OnWeaponClick", {&arg, 1});
}
}  // namespace

// The player's other volumes (its hands, the police-stop sphere around it) report their contacts here too:
// only a pick-up that the body itself walked into is offered.
bool PickupOfferPopup::touches_body(const host::Collider& other) const {
    for (const auto& c : object().components())
        if (const auto* body = host::ref_cast<host::Collider>(c.get());
            body && !body->is_trigger && body->is_active())
            return body->bounds().intersects(other.bounds());
    return true;
}

void PickupOfferPopup::on_trigger_enter(host::Collider& other) {
    if (!touches_body(other)) return;
    host::Object& o = other.object();
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        if (!o.compare_tag(pickups[i].tag)) continue;
        GunValue = static_cast<int>(i);
        GunCollider = host::Ref<host::Object>(&o);
        set_shown(PopUp, true);
        invoke("ColliderOff", 1.0);
        // The bat's volume stays on for the second before ColliderOff.
        if (static_cast<int>(i) != bat) switch_box(GunCollider, false);
        return;
    }
}

void PickupOfferPopup::ColliderOff() {
    switch_box(GunCollider, false);
}

void PickupOfferPopup::YesBtnRewarded() {
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &PickupOfferPopup::YesBtn));
}

// The pop-up the buttons close is the scene's single one, this one when none is shown.
PickupOfferPopup* PickupOfferPopup::scene_popup() {
    PickupOfferPopup* scene = host::find_object_of_type<PickupOfferPopup>();
    return scene ? scene : this;
}

void PickupOfferPopup::YesBtn() {
    PickupOfferPopup* scene = scene_popup();
    if (GunValue < 0 || static_cast<std::size_t>(GunValue) >= pickups.size()) {
        refuse("PickupOfferPopup: no pick-up ", GunValue);
    } else {
        const Pickup& p = pickups[static_cast<std::size_t>(GunValue)];
        if (WeaponSelectionInventory* inv = host::shared(WeaponSelectionInventory::instance))
            inv->SelectGun(p.inventoryIndex);
        select_weapon_slot(p.weaponSlot);
        if (GunValue == bat) set_shown(scene->Bat, true);
    }
    host::log("PopUpShow");
    set_shown(scene->PopUp, false);
}

void PickupOfferPopup::NoBtn() {
    set_shown(scene_popup()->PopUp, false);
    invoke("ColliderOnOff", 2.0);
}

void PickupOfferPopup::ColliderOnOff() {
    PickupOfferPopup* scene = host::find_object_of_type<PickupOfferPopup>();
    if (scene && scene->object().shown()) switch_box(scene->GunCollider, true);
}

}  // namespace game
