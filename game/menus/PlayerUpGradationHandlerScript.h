#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/camera.h"
#include "host/ui.h"

namespace game {

// The menu's upgrade panel: tabs with highlights, the menu character's change animation and the panel's
// camera. The tab buttons lock for 0.5 s after each tap.
class PlayerUpGradationHandlerScript : public host::Behaviour {
    HOST_COMPONENT(PlayerUpGradationHandlerScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> panelIDs;
    std::vector<host::Ref<host::Object>> highLighter;
    std::vector<host::Ref<host::Button>> buttons;
    host::Ref<host::Animator> playerAnim;
    host::Ref<host::Camera> mmCam;

    void on_enable() override;
    void on_disable() override;

    void OnPanelClickByID(int panelID);
    void EnablingButtons();
};

}  // namespace game
