#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Loads a gameplay scene by its mode number, on its first frame or from a level button.
class ModeSelection : public host::Behaviour {
    HOST_COMPONENT(ModeSelection, host::Behaviour)
public:
    static host::ClassSlot<ModeSelection> instance;
    host::Ref<host::Object> ModePanel;
    int ModeId = 0;

    void SelectMode();
    void PlayLevel(int LevelId);
    void LoadBetaEm();
    void LoadMegaRamp();

    void on_first_frame() override { SelectMode(); }
};

}  // namespace game
