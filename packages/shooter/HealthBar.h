#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace pkg::shooter {

class HealthController;

// A HUD hook: shows a character's health as a bar fill (0..1) and, when given, a percentage label. Each
// refresh goes through the rules' HUD health hook (Rules.h, on_hud_health), which may change the fill and
// act on the health it sees.
class HealthBar : public host::Behaviour {
    HOST_COMPONENT(HealthBar, host::Behaviour)
public:
    // Without one, the health controller on this object or above it.
    host::Ref<HealthController> health;
    host::Ref<host::Image> bar;
    host::Ref<host::Text> label;
    // Kept for the HUD health hook: a respawn the hook has asked for and that has not happened yet.
    bool respawn_pending = false;

    void on_enable() override { refresh(); }
    void on_late_frame() override { refresh(); }
    void refresh();
};

}  // namespace pkg::shooter
