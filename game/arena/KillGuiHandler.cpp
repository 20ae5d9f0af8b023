#include "game/arena/KillGuiHandler.h"

#include "game/arena/checked.h"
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
    int slot = 0;
    for (int i = 0; i < 3; ++i) {
        const host::Object* o = i < static_cast<int>(killHolder.size()) ? killHolder[i].get() : nullptr;
        if (o && !o->shown_self()) {
            slot = i;
            break;
        }
    }
    host::Object* holder = arena_detail::object_at(killHolder, slot, "KillGuiHandler.killHolder");
    if (!holder) return;
    if (const auto* t = arena_detail::at(killBy, slot, "KillGuiHandler.killBy"); t && *t)
        (*t)->text = killBy_;
    if (const auto* t = arena_detail::at(killPerson, slot, "KillGuiHandler.killPerson"); t && *t)
        (*t)->text = killPerson_;
    if (const auto* img = arena_detail::at(gunsVectorImage, slot, "KillGuiHandler.gunsVectorImage");
        img && *img) {
        if (!gunsVector.empty())
            (*img)->picture = gunsVector[static_cast<std::size_t>(
                host::random::range(0, static_cast<int>(gunsVector.size())))];
    }
    holder->set_shown(true);
}

}  // namespace game
