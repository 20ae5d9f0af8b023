#pragma once

#include <string_view>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class Renderer;
}

namespace game {

// What the city character wears for one outfit item index.
struct Customizations {
    HOST_RECORD_DECL
    const host::Material* shirt = nullptr;
    const host::Material* Tshirt = nullptr;
    const host::Material* pant = nullptr;
    const host::Material* shoes = nullptr;
};

// Dresses the city character in the outfit pieces stored by the outfit shop ("shirtID", "TshirtID",
// "PantID", "shoesID"), each piece in its own material slot of the body mesh.
class PlayerOutfit : public host::Behaviour {
    HOST_COMPONENT(PlayerOutfit, host::Behaviour)
public:
    static constexpr int shirt_slot = 0;
    static constexpr int pant_slot = 2;
    static constexpr int shoes_slot = 3;
    static constexpr int tshirt_slot = 5;

    host::Ref<host::Renderer> player;
    std::vector<Customizations> playerCustomization;

    void on_first_frame() override;

    void CheckOutfitSatus();
    void ForShirtOutfit();
    void ForTShirtOutfit();
    void ForPantOutfit();
    void ForShoesOutfit();

private:
    void wear(std::string_view line, int choice, const host::Material* Customizations::*piece, int slot);
};

}  // namespace game
