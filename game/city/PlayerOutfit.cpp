/*
 * Dresses the body mesh from the stored outfit choices on the component's first frame.
 * CheckOutfitSatus runs four piece methods, and each hands wear a stored item index, the
 * Customizations member to read and the material slot to fill. The pieces are independent, so the
 * shirt of item 2 can go with the shoes of item 0. Calling one of the operations again re-reads
 * the profile and reapplies its piece.
 */
#include "game/city/PlayerOutfit.h"

#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/profile/Preferences.h"
#include "host/animation.h"
#include "host/log.h"

namespace game {

HOST_RECORD(Customizations) {
    r.field<&Customizations::shirt>("shirt");
    r.field<&Customizations::Tshirt>("Tshirt");
    r.field<&Customizations::pant>("pant");
    r.field<&Customizations::shoes>("shoes");
}

HOST_REGISTER(PlayerOutfit) {
    r.field<&PlayerOutfit::player>("player");
    r.field<&PlayerOutfit::playerCustomization>("playerCustomization");
    r.op<&PlayerOutfit::CheckOutfitSatus>("CheckOutfitSatus");
    r.op<&PlayerOutfit::ForShirtOutfit>("ForShirtOutfit");
    r.op<&PlayerOutfit::ForTShirtOutfit>("ForTShirtOutfit");
    r.op<&PlayerOutfit::ForPantOutfit>("ForPantOutfit");
    r.op<&PlayerOutfit::ForShoesOutfit>("ForShoesOutfit");
}

void PlayerOutfit::on_first_frame() {
    CheckOutfitSatus();
}

void PlayerOutfit::CheckOutfitSatus() {
    ForShirtOutfit();
    ForTShirtOutfit();
    ForPantOutfit();
    ForShoesOutfit();
}

void PlayerOutfit::ForShirtOutfit() {
    // The pointer to member picks the column and the stored id picks the row of
    // playerCustomization, so one wear serves all four pieces.
    wear("ShirtId", Preferences::Instance().ShirtID(), &Customizations::shirt, shirt_slot);
}

void PlayerOutfit::ForTShirtOutfit() {
    wear("TShirtId", Preferences::Instance().TshirtID(), &Customizations::Tshirt, tshirt_slot);
}

void PlayerOutfit::ForPantOutfit() {
    wear("PantId", Preferences::Instance().pantID(), &Customizations::pant, pant_slot);
}

void PlayerOutfit::ForShoesOutfit() {
    wear("ShoesId", Preferences::Instance().shoesID(), &Customizations::shoes, shoes_slot);
}

// A stored choice past the wear list, or a mesh without the slot, leaves that piece as it is.
void PlayerOutfit::wear(std::string_view line, int choice, const host::Material* Customizations::*piece,
                        int slot) {
    host::log(host::cat(line, choice));
    const Customizations* item =
        at(playerCustomization, choice, host::cat("PlayerOutfit: no ", line, " item"));
    host::Renderer* mesh = player.get();
    if (!item || !mesh) return;
    // Slots count from 0, so the T-shirt's slot 5 needs a mesh with at least six materials.
    if (slot >= mesh->material_count()) {
        refuse("PlayerOutfit: the body mesh has no material slot ", slot);
        return;
    }
    // An item may leave a piece null; the slot then keeps the material it has.
    if (const host::Material* m = item->*piece) mesh->set_material(slot, m);
}

}  // namespace game
