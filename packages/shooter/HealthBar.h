#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace pkg::shooter {

class HealthController;

// A HUD hook: shows a character's health as a bar fill (0..1) and, when given, a percentage label.
class HealthBar : public host::Behaviour {
    HOST_COMPONENT(HealthBar, host::Behaviour)
public:
    // Without one, the health controller on this object or above it.
    host::Ref<HealthController> health;
    host::Ref<host::Image> bar;
    host::Ref<host::Text> label;

    void on_enable() override { refresh(); }
    void on_late_frame() override { refresh(); }
    void refresh();
};

}  // namespace pkg::shooter
