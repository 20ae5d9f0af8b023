#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The start of a designed layout: player placement, objects to switch and the enemies' release.
class LevelHandlerScript : public host::Behaviour {
    HOST_COMPONENT(LevelHandlerScript, host::Behaviour)
public:
    bool isControllerDisable = false;
    host::Ref<host::Object> fpsPlayerPos;
    bool isEnableOnClear = false;
    std::vector<host::Ref<host::Object>> objToEnableOnAllKills;
    std::vector<host::Ref<host::Object>> objDisableOnStart;
    std::vector<host::Ref<host::Object>> objEnableOnStart;
    bool isOnce = false;
    float enemiesDelay = 4.0f;
    bool isHeliCutSceneBase = false;

    void on_first_frame() override;
    void on_frame() override;
    void EnableControllerAfterCutScene();
    void EnablingEnablingEnemy();
};

}  // namespace game
