/*
 * Runs the outfit panel with one code path for four pieces, whose differences sit in a table of
 * member pointers. Each piece has two indexes into playerOutfit: the item shown on the character
 * and the item chosen to be worn. The first frame works out the locks and the starting choices,
 * which the other operations rely on. ShowItem then moves the shown index, and the chosen one too
 * if the item is open; BuyProps sells the shown item of the piece displayed last. BackBtn returns
 * the character to the chosen items, and SelectedOutFit also stores them.
 */
#include "game/career/PlayerCustomization.h"

#include <algorithm>
#include <string_view>

#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Prefs.h"

namespace game {

host::ClassSlot<PlayerCustomization> PlayerCustomization::instance;

HOST_RECORD(Customization) {
    // The locks are worked out when the panel starts, from the unlock keys.
    r.field<&Customization::shirt>("shirt");
    r.state<&Customization::isShirtLock>("isShirtLock");
    r.field<&Customization::shirtPrice>("shirtPrice").range(0, 1e9);
    r.field<&Customization::ShirtDiamondPrice>("ShirtDiamondPrice").range(0, 1e9);
    r.field<&Customization::Tshirt>("Tshirt");
    r.state<&Customization::isTShirtLock>("isTShirtLock");
    r.field<&Customization::TshirtPrice>("TshirtPrice").range(0, 1e9);
    r.field<&Customization::TshirtDiamondPrice>("TshirtDiamondPrice").range(0, 1e9);
    r.field<&Customization::pant>("pant");
    r.state<&Customization::isPantLock>("isPantLock");
    r.field<&Customization::pantPrice>("pantPrice").range(0, 1e9);
    r.field<&Customization::pantDiamondPrice>("pantDiamondPrice").range(0, 1e9);
    r.field<&Customization::shoes>("shoes");
    r.state<&Customization::isShoesLock>("isShoesLock");
    r.field<&Customization::shoesPrice>("shoesPrice").range(0, 1e9);
    r.field<&Customization::shoesDiamondPrice>("shoesDiamondPrice").range(0, 1e9);
}

HOST_REGISTER(PlayerCustomization) {
    using P = PlayerCustomization;
    r.slot<&P::instance>("instance");
    r.field<&P::playerOutfit>("playerOutfit");
    r.field<&P::shirtSelectionHilights>("shirtSelectionHilights");
    r.field<&P::TshirtSelectionHilights>("TshirtSelectionHilights");
    r.field<&P::PentSelectionHilights>("PentSelectionHilights");
    r.field<&P::ShoesSelectionHilights>("ShoesSelectionHilights");
    r.field<&P::buybtn>("buybtn");
    r.field<&P::nextbtn>("nextbtn");
    r.field<&P::player>("player");
    r.field<&P::InsufficientPanel>("InsufficientPanel");
    r.field<&P::priceText>("priceText");
    r.field<&P::DiamondPriceText>("DiamondPriceText");
    r.field<&P::headerTotalPrice>("headerTotalPrice");
    r.field<&P::AnimStates>("AnimStates");
    r.field<&P::selectedButton>("selectedButton");
    r.field<&P::SelectedPanel>("SelectedPanel");
    r.field<&P::BtnSelectionPanel>("BtnSelectionPanel");
    r.field<&P::weaponSelectionPanel>("weaponSelectionPanel");
    r.state<&P::statesOfMaterial_>("statesOfMaterial");
    r.state<&P::shirtCount_>("shirtCount");
    r.state<&P::TshirtCount_>("TshirtCount");
    r.state<&P::PantCount_>("PantCount");
    r.state<&P::shoesCount_>("shoesCount");
    r.state<&P::shirtUnlockCount_>("shirtUnlockCount");
    r.state<&P::TshirtUnlockCount_>("TshirtUnlockCount");
    r.state<&P::PentUnlockCount_>("PentUnlockCount");
    r.state<&P::ShoesUnlockCount_>("ShoesUnlockCount");
    // Shirt, Pant and Shoes each have an overload that takes an item index and one without
    // arguments, so a cast has to name which is meant; TShirt has just one.
    r.op<static_cast<void (P::*)(int)>(&P::Shirt)>("Shirt");
    r.op<&P::TShirt>("TShirt");
    r.op<static_cast<void (P::*)(int)>(&P::Pant)>("Pant");
    r.op<static_cast<void (P::*)(int)>(&P::Shoes)>("Shoes");
    r.op<&P::BuyProps>("BuyProps");
    r.op<&P::SelectPanel>("SelectPanel");
    r.op<&P::BackBtn>("BackBtn");
    r.op<&P::SelectedOutFit>("SelectedOutFit");
    r.op<&P::Customization>("Customization");
    // These overloads only set AnimStates and share their registered names with the indexed ones
    // above.
    r.op<static_cast<void (P::*)()>(&P::Shirt)>("Shirt");
    r.op<static_cast<void (P::*)()>(&P::Pant)>("Pant");
    r.op<static_cast<void (P::*)()>(&P::Shoes)>("Shoes");
}

namespace {

using Piece = PlayerCustomization::Piece;

// What differs between the four pieces.
struct PieceInfo {
    // ShowItem copies this into statesOfMaterial_ and BuyProps searches for it, so the four names
    // must differ.
    std::string_view category;
    // Index of the piece's material on the character's renderer. The slots are neither consecutive
    // nor in table order.
    int slot;
    // The store keeps one number per piece, the highest unlocked index, rather than a flag for
    // each item.
    std::string_view unlock_key;
    const host::Material* Customization::*material;
    bool Customization::*lock;
    int Customization::*price;
    int Customization::*diamonds;
    std::vector<host::Ref<host::Object>> PlayerCustomization::*highlights;
    // Getter and setter share one name in Preferences; the types of these two members select the
    // right overload in each table row.
    int (Preferences::*stored)() const;
    void (Preferences::*store)(int);
};

// The enum value is the row number, so the rows must follow the order of Piece: Tshirt is 1 and
// finds the second row, with slot 5. The table is static, which keeps the returned reference
// valid.
const PieceInfo& info(Piece p) {
    static const PieceInfo table[PlayerCustomization::piece_count] = {
        {"Shirt", 0, key::shirtUnLock, &Customization::shirt, &Customization::isShirtLock,
         &Customization::shirtPrice, &Customization::ShirtDiamondPrice,
         &PlayerCustomization::shirtSelectionHilights, &Preferences::ShirtID, &Preferences::ShirtID},
        {"Tshirt", 5, key::TshirtUnLock, &Customization::Tshirt, &Customization::isTShirtLock,
         &Customization::TshirtPrice, &Customization::TshirtDiamondPrice,
         &PlayerCustomization::TshirtSelectionHilights, &Preferences::TshirtID, &Preferences::TshirtID},
        {"Pant", 2, key::pantUnlock, &Customization::pant, &Customization::isPantLock,
         &Customization::pantPrice, &Customization::pantDiamondPrice,
         &PlayerCustomization::PentSelectionHilights, &Preferences::pantID, &Preferences::pantID},
        {"Shoes", 3, key::shoesUnlock, &Customization::shoes, &Customization::isShoesLock,
         &Customization::shoesPrice, &Customization::shoesDiamondPrice,
         &PlayerCustomization::ShoesSelectionHilights, &Preferences::shoesID, &Preferences::shoesID},
    };
    return table[static_cast<int>(p)];
}

// The loops below visit the pieces in this order. A new piece needs an entry here, an enum value,
// a higher piece_count, a table row and its own case in shown_ref and chosen_ref, whose default
// branch returns the counter of the shoes.
constexpr Piece pieces[] = {Piece::shirt, Piece::Tshirt, Piece::pant, Piece::shoes};

}  // namespace

int& PlayerCustomization::shown_ref(Piece p) {
    switch (p) {
        case Piece::shirt:
            return shirtCount_;
        case Piece::Tshirt:
            return TshirtCount_;
        case Piece::pant:
            return PantCount_;
        default:
            return shoesCount_;
    }
}

// The counters returned here hold the index of the chosen item, although their names speak of an
// unlock count.
int& PlayerCustomization::chosen_ref(Piece p) {
    switch (p) {
        case Piece::shirt:
            return shirtUnlockCount_;
        case Piece::Tshirt:
            return TshirtUnlockCount_;
        case Piece::pant:
            return PentUnlockCount_;
        default:
            return ShoesUnlockCount_;
    }
}

int PlayerCustomization::shown(Piece p) const {
    // The cast lets the const getter reuse the switch in shown_ref; the value is only read and
    // returned as a copy.
    return const_cast<PlayerCustomization*>(this)->shown_ref(p);
}

int PlayerCustomization::chosen(Piece p) const {
    return const_cast<PlayerCustomization*>(this)->chosen_ref(p);
}

// An index outside the list gives false, the same as an open item, so callers must check the range
// themselves.
bool PlayerCustomization::locked(Piece p, int item) const {
    const ::game::Customization* c = host::at(playerOutfit, item);
    return c && c->*info(p).lock;
}

void PlayerCustomization::on_first_frame() {
    host::Prefs& store = host::prefs();
    Preferences& prefs = Preferences::Instance();
    for (Piece p : pieces) {
        const PieceInfo& pi = info(p);
        const int unlocked = store.get_int(pi.unlock_key, 0);
        // Items up to the stored number are open: with 2 stored and five items, 0 to 2 are open
        // and 3 and 4 are locked. Both sides are widened to a signed type because comparing an int
        // with the unsigned j would turn a negative number into a huge one.
        for (std::size_t j = 0; j < playerOutfit.size(); ++j)
            playerOutfit[j].*pi.lock = static_cast<long long>(unlocked) < static_cast<long long>(j);
        // A piece bought before is still the choice: start from it rather than from item 0.
        const int stored = (prefs.*pi.stored)();
        // The locks of this piece must already be set, since locked() reads them. A stored index
        // outside the list or still locked falls back to 0: with five items and 2 as the highest
        // unlocked, a stored 2 is kept, while 3 and 7 both become 0.
        chosen_ref(p) =
            stored > 0 && stored < static_cast<int>(playerOutfit.size()) && !locked(p, stored) ? stored : 0;
    }
    instance = this;
    // Shoes come last, so the buy button, the prices and statesOfMaterial_ start out describing
    // the shoes.
    for (Piece p : pieces) ShowItem(p, chosen_ref(p));
}

// Puts item i of one piece on the character and sets the buttons and prices to match. A bad index
// returns before any state changes.
void PlayerCustomization::ShowItem(Piece p, int i) {
    const PieceInfo& pi = info(p);
    const ::game::Customization* item = at(playerOutfit, i, "PlayerCustomization: no outfit item");
    if (!item) return;
    shown_ref(p) = i;
    // Remembers which piece is on display, because BuyProps takes no argument.
    statesOfMaterial_ = std::string(pi.category);
    if (host::Renderer* r = player.get()) {
        // A character without this slot only misses the material; the buttons, prices and
        // highlight are still updated.
        if (pi.slot < r->material_count())
            r->set_material(pi.slot, item->*pi.material);
        else
            refuse("PlayerCustomization: the character has no material slot ", pi.slot);
    }
    // A locked item is a preview: it is shown with its prices, but the chosen index stays. With
    // item 1 chosen and locked item 4 on view, BackBtn puts item 1 back.
    if (item->*pi.lock) {
        set_shown(buybtn, true);
        set_shown(nextbtn, false);
        if (host::Text* t = priceText.get()) {
            t->object().set_shown(true);
            t->text = host::cat(item->*pi.price);
        }
        if (host::Text* t = DiamondPriceText.get()) t->text = host::cat(item->*pi.diamonds);
    } else {
        set_shown(buybtn, false);
        set_shown(nextbtn, true);
        if (host::Text* t = priceText.get()) t->object().set_shown(false);
        // An open item becomes the choice as soon as it is shown, but only in memory until
        // SelectedOutFit stores it.
        chosen_ref(p) = i;
    }
    show_only(this->*pi.highlights, i);
}

// Buys the item on display for cash and diamonds together, then records it as worn and unlocked.
void PlayerCustomization::BuyProps() {
    const Piece* piece = nullptr;
    // The pointer goes into the static pieces array, so it stays valid after the loop.
    for (const Piece& p : pieces)
        if (info(p).category == statesOfMaterial_) piece = &p;
    if (!piece) {
        refuse("PlayerCustomization: no piece \"", statesOfMaterial_, "\" to buy");
        return;
    }
    const Piece p = *piece;
    const PieceInfo& pi = info(p);
    const int i = shown_ref(p);
    ::game::Customization* item = at(playerOutfit, i, "PlayerCustomization: no outfit item");
    if (!item) return;
    Preferences& prefs = Preferences::Instance();
    const int cash = item->*pi.price;
    const int diamonds = item->*pi.diamonds;
    // Both balances must cover their price before anything is written, so neither goes below zero
    // and no half payment is made. At 500 cash and 10 diamonds, a player with 800 and 9 pays
    // nothing, while one with 800 and 10 is left with 300 and 0. An item that is already open is
    // not sold again.
    if (!(item->*pi.lock) || prefs.Score() < cash || prefs.Diamond() < diamonds) {
        set_shown(InsufficientPanel, true);
        return;
    }
    (prefs.*pi.store)(i);
    // The bought piece is worn at once and stays bought on the next start.
    chosen_ref(p) = i;
    prefs.Score(prefs.Score() - cash);
    prefs.Diamond(prefs.Diamond() - diamonds);
    item->*pi.lock = false;
    host::Prefs& store = host::prefs();
    // The maximum keeps a later purchase of a lower item from locking a higher one at the next
    // start: after buying item 4, buying item 2 leaves 4 in the store.
    store.set_int(pi.unlock_key, std::max(store.get_int(pi.unlock_key, 0), i));
    if (host::Text* t = priceText.get()) t->object().set_shown(false);
    set_shown(buybtn, false);
    set_shown(nextbtn, true);
    // Reads the balance again after the payment, so the header shows what is left.
    if (host::Text* t = headerTotalPrice.get()) t->text = host::cat(prefs.Score());
    // Empty entries and objects without a Button are skipped.
    for (const auto& r : selectedButton)
        if (host::Object* o = r.get())
            if (auto* b = o->get_component<host::Button>()) b->interactable = true;
}

void PlayerCustomization::SelectPanel(int i) {
    // A bad index returns early and leaves the current category panel up.
    if (!at(SelectedPanel, i, "PlayerCustomization: no category panel")) return;
    show_only(SelectedPanel, i);
}

void PlayerCustomization::BackBtn() {
    set_shown(SelectedPanel, false);
    set_shown(BtnSelectionPanel, false);
    // Drops previews of locked items by showing the chosen item of each piece again.
    for (Piece p : pieces) ShowItem(p, chosen_ref(p));
}

void PlayerCustomization::SelectedOutFit() {
    Preferences& prefs = Preferences::Instance();
    // Stores the chosen indexes, not the shown ones, so a locked item that was merely previewed is
    // not saved as worn.
    for (Piece p : pieces) (prefs.*info(p).store)(chosen_ref(p));
    set_shown(weaponSelectionPanel, false);
    BackBtn();
}

}  // namespace game
