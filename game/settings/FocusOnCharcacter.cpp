/*
 * Switches the outfit menu between a close view and the panel view by playing animator states and
 * toggling the panel. The state for the way back belongs to another class, which is reached
 * through the registry by name instead of by include.
 */
#include "game/settings/FocusOnCharcacter.h"

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Registry.h"
#include "host/animation.h"

namespace game {

HOST_REGISTER(FocusOnCharcacter) {
    r.field<&FocusOnCharcacter::anim>("anim");
    r.field<&FocusOnCharcacter::characterSelectionPanel>("characterSelectionPanel");
    r.op<&FocusOnCharcacter::FocusONPlayer>("FocusONPlayer");
    r.op<&FocusOnCharcacter::UnFocusONPlayer>("UnFocusONPlayer");
}

const std::string* FocusOnCharcacter::OutfitAnimState() {
    const host::ClassInfo* cls = host::Registry::get().find(outfit_panel_class);
    if (!cls) return nullptr;
    const host::StaticInfo* slot = cls->find_static("instance");
    if (!slot || !slot->addr || !slot->type || !slot->type->get_component) return nullptr;
    // The static's address is read on every call, so a panel that has been replaced or has gone is
    // noticed.
    void* where = slot->addr();
    host::Component* panel = where ? slot->type->get_component(where) : nullptr;
    if (!panel) return nullptr;
    const host::FieldInfo* f = cls->find_field("AnimStates");
    // The kind check must come before the cast below, which would otherwise read some other type
    // as a string.
    if (!f || !f->type || f->type->kind != host::Kind::String) return nullptr;
    return static_cast<const std::string*>(f->addr(panel));
}

host::Animator* FocusOnCharcacter::Camera() const {
    if (host::Animator* a = anim.get()) return a;
    return object().get_component<host::Animator>();
}

void FocusOnCharcacter::FocusONPlayer(std::string state) {
    if (host::Animator* a = Camera()) a->play(state);
    set_shown(characterSelectionPanel, false);
}

void FocusOnCharcacter::UnFocusONPlayer(std::string) {
    const std::string* state = OutfitAnimState();
    host::Animator* a = Camera();
    // A missing animator is passed over quietly; only a missing state is reported.
    if (state && a)
        a->play(*state);
    else if (!state)
        refuse("FocusOnCharcacter: no PlayerCustomization.instance");
    // Runs in every case, so the player gets the panel back even when no state could be played.
    set_shown(characterSelectionPanel, true);
}

}  // namespace game
