/*
 * Answers a flag tap by swapping the country panel for the loading panel and marking the question
 * as answered in the profile. That mark is what makes IsDue false from then on.
 */
#include "game/menus/CountrySelectionScreenHandler.h"

#include "game/profile/Keys.h"
#include "host/Prefs.h"

namespace game {

HOST_REGISTER(CountrySelectionScreenHandler) {
    r.field<&CountrySelectionScreenHandler::CountryScreen>("CountryScreen");
    r.field<&CountrySelectionScreenHandler::Loading>("Loading");
    r.field<&CountrySelectionScreenHandler::UserProfile>("UserProfile");
    r.op<&CountrySelectionScreenHandler::OnFlagClick>("OnFlagClick");
    r.op<&CountrySelectionScreenHandler::LoadingDelay>("LoadingDelay");
}

bool CountrySelectionScreenHandler::IsDue() {
    host::Prefs& p = host::prefs();
    return p.get_int(key::MMT) == 0 && p.get_int(key::CountrySelect) == 0;
}

// The flag's number is not used: every flag leads to the same step.
void CountrySelectionScreenHandler::OnFlagClick(int /*flagID*/) {
    LoadingDelay();
}

void CountrySelectionScreenHandler::LoadingDelay() {
    if (host::Object* o = CountryScreen.get()) o->set_shown(false);
    if (host::Object* o = Loading.get()) o->set_shown(true);
    // Written even if either panel is gone, so that the question still counts as answered.
    host::prefs().set_int(key::CountrySelect, 1);
}

}  // namespace game
