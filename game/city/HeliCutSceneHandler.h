#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Animator;
class Canvas;
}  // namespace host

namespace game {

// Hides the HUD canvases around a cut scene and gives them back at its end.
class HeliCutSceneHandler : public host::Behaviour {
    HOST_COMPONENT(HeliCutSceneHandler, host::Behaviour)
public:
    std::vector<host::Ref<host::Canvas>> canvasToDisable;
    std::vector<host::Ref<host::Object>> objToDisable;
    std::vector<host::Ref<host::Object>> objToEnable;

    void EnablePlayerData();

    void on_enable() override;
};

// The end of an arena level: the police chief's talk, then the mission-complete screen.
class Env_1Level10EndDetectorScript : public host::Behaviour {
    HOST_COMPONENT(Env_1Level10EndDetectorScript, host::Behaviour)
public:
    bool isOnce = false;
    host::Ref<host::Animator> policeChiefAnimation;
    host::Ref<host::Object> tpsPlayerPos;
    host::Ref<host::Object> effect;
    std::vector<host::Ref<host::Object>> cutSceneData;
    std::vector<host::Ref<host::Object>> objToEnable;
    std::vector<host::Ref<host::Object>> objToDisable;

    void TriggerMissionCompleteScreen();

    void on_trigger_enter(host::Collider& other) override;
};

}  // namespace game
