/*
 * Declares the outfit records and the panel that shows, sells and stores them. One index runs
 * across the whole design: entry i of playerOutfit describes item i of all four pieces, and entry
 * i of each highlight list marks it. Public operations name a piece and pass the index to the
 * private ShowItem, which keeps the shown and chosen counters up to date.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/animation.h"
#include "host/ui.h"

namespace game {

// One outfit item index: its four pieces, each a material with a lock and two prices.
struct Customization {
    HOST_RECORD_DECL
    const host::Material* shirt = nullptr;
    // Recomputed on the first frame from the stored unlock number, and cleared when the item is
    // bought.
    bool isShirtLock = false;
    // The cash and the diamond price are both due; they are not alternatives.
    int shirtPrice = 0;
    int ShirtDiamondPrice = 0;
    const host::Material* Tshirt = nullptr;
    bool isTShirtLock = false;
    int TshirtPrice = 0;
    int TshirtDiamondPrice = 0;
    const host::Material* pant = nullptr;
    bool isPantLock = false;
    int pantPrice = 0;
    int pantDiamondPrice = 0;
    const host::Material* shoes = nullptr;
    bool isShoesLock = false;
    int shoesPrice = 0;
    int shoesDiamondPrice = 0;
};

// The outfit panel: dresses the menu character piece by piece and sells locked pieces for cash and
// diamonds.
class PlayerCustomization : public host::Behaviour {
    HOST_COMPONENT(PlayerCustomization, host::Behaviour)
public:
    // The order matters, because the values index the table of piece details in the source file.
    enum class Piece { shirt, Tshirt, pant, shoes };
    static constexpr int piece_count = 4;

    static host::ClassSlot<PlayerCustomization> instance;

    // The prefix is needed because the method Customization hides the record's name inside this
    // class.
    std::vector<::game::Customization> playerOutfit;
    std::vector<host::Ref<host::Object>> shirtSelectionHilights;
    std::vector<host::Ref<host::Object>> TshirtSelectionHilights;
    std::vector<host::Ref<host::Object>> PentSelectionHilights;
    std::vector<host::Ref<host::Object>> ShoesSelectionHilights;
    host::Ref<host::Object> buybtn;
    host::Ref<host::Object> nextbtn;
    host::Ref<host::Renderer> player;
    host::Ref<host::Object> InsufficientPanel;
    host::Ref<host::Text> priceText;
    host::Ref<host::Text> DiamondPriceText;
    host::Ref<host::Text> headerTotalPrice;
    std::string AnimStates = "Normal";
    std::vector<host::Ref<host::Object>> selectedButton;
    std::vector<host::Ref<host::Object>> SelectedPanel;
    host::Ref<host::Object> BtnSelectionPanel;
    host::Ref<host::Object> weaponSelectionPanel;

    void Shirt(int i) { ShowItem(Piece::shirt, i); }
    void TShirt(int i) { ShowItem(Piece::Tshirt, i); }
    void Pant(int i) { ShowItem(Piece::pant, i); }
    void Shoes(int i) { ShowItem(Piece::shoes, i); }
    void BuyProps();
    void SelectPanel(int i);
    void BackBtn();
    void SelectedOutFit();
    void Customization() { AnimStates = "Customization"; }
    void Shirt() { AnimStates = "Shirt"; }
    void Pant() { AnimStates = "Pant"; }
    void Shoes() { AnimStates = "Shoes"; }

    // The shown item may be a locked preview; chosen gives the one SelectedOutFit would store.
    int shown(Piece p) const;
    int chosen(Piece p) const;
    bool locked(Piece p, int item) const;

    void on_first_frame() override;

private:
    void ShowItem(Piece p, int i);
    // These return references so that the shared code can update a piece's counter without its own
    // switch.
    int& shown_ref(Piece p);
    int& chosen_ref(Piece p);
    // Category name of the piece shown last, which tells BuyProps what to sell.
    std::string statesOfMaterial_;
    // The shown and the chosen item of each piece.
    int shirtCount_ = 0, TshirtCount_ = 0, PantCount_ = 0, shoesCount_ = 0;
    int shirtUnlockCount_ = 0, TshirtUnlockCount_ = 0, PentUnlockCount_ = 0, ShoesUnlockCount_ = 0;
};

}  // namespace game
