#include "game/menus/ModeSelectionHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/profile/MMStatsHolder.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(ModeSelectionHandlerScript) {
    r.field<&ModeSelectionHandlerScript::modeIsSelected>("modeIsSelected");
    r.op<&ModeSelectionHandlerScript::OnModeSelectWithID>("OnModeSelectWithID");
}

void ModeSelectionHandlerScript::OnModeSelectWithID(int modeID) {
    if (SoundHandlerScript* s = SoundHandlerScript::Find()) s->BtnClickSFX(0);
    if (modeID < 0 || modeID > 2) {
        host::log(host::cat("ModeSelectionHandlerScript: no mode ", modeID));
        return;
    }
    for (std::size_t i = 0; i < modeIsSelected.size(); ++i)
        if (host::Object* o = modeIsSelected[i].get()) o->set_shown(static_cast<int>(i) == modeID);
    MMStatsHolder* h = MMStatsHolder::Instance.get();
    if (!h) h = host::find_object_of_type<MMStatsHolder>();
    if (h) h->selectedMode = modeID;
}

}  // namespace game
