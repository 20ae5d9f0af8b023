/*
 * Fills and shows one kill feed entry per call. ShowKIllSlide chooses a slot, writes both names
 * and a picture at that index of the parallel lists, and shows the holder last, so the entry
 * appears complete. A slot is free again once its holder has been hidden.
 */
#include "game/arena/KillGuiHandler.h"

#include "game/common/checked.h"
#include "game/common/pick.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(KillGuiHandler) {
    r.field<&KillGuiHandler::killHolder>("killHolder");
    r.field<&KillGuiHandler::killBy>("killBy");
    r.field<&KillGuiHandler::killPerson>("killPerson");
    r.field<&KillGuiHandler::gunsVectorImage>("gunsVectorImage");
    r.field<&KillGuiHandler::gunsVector>("gunsVector");
    r.op<&KillGuiHandler::ShowKIllSlide>("ShowKIllSlide");
}

void KillGuiHandler::ShowKIllSlide(std::string killBy_, std::string killPerson_, int /*gunID*/) {
    // Zero is also the fallback: with holders 0 and 1 shown the loop takes 2, and with all three
    // shown slot 0 is overwritten.
    int slot = 0;
    for (int i = 0; i < 3; ++i) {
        const host::Object* o = object_at(killHolder, i);
        if (o && !o->shown_self()) {
            slot = i;
            break;
        }
    }
    host::Object* holder = object_at(killHolder, slot, "KillGuiHandler.killHolder: no entry");
    if (!holder) return;
    if (host::Text* t = object_at(killBy, slot, "KillGuiHandler.killBy: no entry")) t->text = killBy_;
    if (host::Text* t = object_at(killPerson, slot, "KillGuiHandler.killPerson: no entry"))
        t->text = killPerson_;
    if (host::Image* img = object_at(gunsVectorImage, slot, "KillGuiHandler.gunsVectorImage: no entry")) {
        // If pick yields nothing, the slot keeps its previous picture.
        if (const host::Picture* const* gun = pick(gunsVector)) img->picture = *gun;
    }
    holder->set_shown(true);
}

}  // namespace game
