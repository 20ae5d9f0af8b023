/*
 * Handles a choice on the mode screen: plays the click, highlights the chosen entry and stores its
 * id in the shared stats holder. Opening the screen takes the same path with id 0.
 */
#include "game/menus/ModeSelectionHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(ModeSelectionHandlerScript) {
    r.field<&ModeSelectionHandlerScript::modeIsSelected>("modeIsSelected");
    r.op<&ModeSelectionHandlerScript::OnModeSelectWithID>("OnModeSelectWithID");
}

void ModeSelectionHandlerScript::OnModeSelectWithID(int modeID) {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->BtnClickSFX(0);
    // Only 0, 1 and 2 pass; 3 is refused before the highlight or the stored mode changes.
    if (modeID < 0 || modeID > 2) {
        refuse("ModeSelectionHandlerScript: no mode ", modeID);
        return;
    }
    show_only(modeIsSelected, modeID);
    if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance)) h->selectedMode = modeID;
}

}  // namespace game
