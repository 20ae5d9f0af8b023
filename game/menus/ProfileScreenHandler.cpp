#include "game/menus/ProfileScreenHandler.h"

#include "game/common/refuse.h"
#include "game/menus/MMHandler.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/checked.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(ProfileScreenHandler) {
    r.field<&ProfileScreenHandler::playerNameIF>("playerNameIF");
    r.field<&ProfileScreenHandler::IFLengthCounter>("IFLengthCounter");
    r.field<&ProfileScreenHandler::profileScreen>("profileScreen");
    r.field<&ProfileScreenHandler::mPlayerIcon>("mPlayerIcon");
    r.op<&ProfileScreenHandler::UpdateTextLength>("UpdateTextLength");
    r.op<&ProfileScreenHandler::OnBtnMainPlayerIconClick>("OnBtnMainPlayerIconClick");
    r.op<&ProfileScreenHandler::SetTagID>("SetTagID");
    r.op<&ProfileScreenHandler::OnBtnPlayerIconSureClick>("OnBtnPlayerIconSureClick");
    r.op<&ProfileScreenHandler::BtnOnFlagClick>("BtnOnFlagClick");
}

void ProfileScreenHandler::on_create() {
    // The field starts from the stored name, so closing the panel untouched keeps it.
    if (host::InputField* f = playerNameIF.get()) f->set_text(host::prefs().get_string(key::PlayerName));
}

void ProfileScreenHandler::on_disable() {
    host::InputField* f = playerNameIF.get();
    // An emptied field keeps the last name: the boards and the home bar never show a blank one.
    if (!f || f->text().empty()) return;
    host::prefs().set_string(key::PlayerName, f->text());
    // The home bar shows the name it read when the menu opened: show the new one now.
    if (MMHandler* menu = host::shared(MMHandler::instance, host::Fallback::none))
        if (host::Text* t = menu->playerNameTag.get()) t->text = f->text();
}

void ProfileScreenHandler::UpdateTextLength() {
    host::InputField* f = playerNameIF.get();
    if (!f || f->text().empty()) return;
    if (host::Text* t = IFLengthCounter.get()) t->text = host::cat(host::utf8_length(f->text()), "/20");
}

void ProfileScreenHandler::OnBtnMainPlayerIconClick() {
    if (host::Object* o = profileScreen.get()) o->set_shown(false);
}

void ProfileScreenHandler::BtnOnFlagClick(int flagID) {
    MMHandler* menu = host::shared(MMHandler::instance);
    if (!menu || !host::at(menu->flagsSprites, flagID)) {
        refuse("ProfileScreenHandler: no flag ", flagID);
        return;
    }
    host::prefs().set_int(key::SelectedFlagID, flagID);
    menu->UpdatedMMPlayerFlag();
}

}  // namespace game
