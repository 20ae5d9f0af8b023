/*
 * Turns ModeId into an action: mode 1 hides this component's own object, while modes 2 and 3 load
 * their scene after a delay of 3.0. SelectMode runs on the first frame and is also registered as
 * an operation.
 */
#include "game/career/ModeSelection.h"

#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<ModeSelection> ModeSelection::instance;

HOST_REGISTER(ModeSelection) {
    r.slot<&ModeSelection::instance>("instance");
    r.field<&ModeSelection::ModePanel>("ModePanel");
    r.field<&ModeSelection::ModeId>("ModeId");
    r.op<&ModeSelection::SelectMode>("SelectMode");
    r.op<&ModeSelection::PlayLevel>("PlayLevel");
    r.op<&ModeSelection::LoadBetaEm>("LoadBetaEm");
    r.op<&ModeSelection::LoadMegaRamp>("LoadMegaRamp");
}

void ModeSelection::SelectMode() {
    instance = this;
    host::log(host::cat("The Value Of I is: ", ModeId));
    switch (ModeId) {
        case 1:
            object().set_shown(false);
            break;
        case 2:
            // The delayed call finds its target by the registered operation name, so the two
            // strings must stay equal.
            invoke("LoadBetaEm", 3.0);
            break;
        case 3:
            invoke("LoadMegaRamp", 3.0);
            break;
        // Other ids, including the default 0, do nothing.
        default:
            break;
    }
}

void ModeSelection::LoadBetaEm() {
    host::load_scene("BetaEmGame");
}

void ModeSelection::LoadMegaRamp() {
    host::load_scene("MegaRamp");
}

void ModeSelection::PlayLevel(int /*LevelId*/) {
    host::load_scene("GamePlayScene");
}

}  // namespace game
