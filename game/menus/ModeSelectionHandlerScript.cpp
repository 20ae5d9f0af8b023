#include "game/menus/ModeSelectionHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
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
        refuse("ModeSelectionHandlerScript: no mode ", modeID);
        return;
    }
    show_only(modeIsSelected, modeID);
    MMStatsHolder* h = MMStatsHolder::Instance.get();
    if (!h) h = host::find_object_of_type<MMStatsHolder>();
    if (h) h->selectedMode = modeID;
}

}  // namespace game
