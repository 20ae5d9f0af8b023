#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace pkg::vehicle {
class ChaseCamera;
class CarController;
}  // namespace pkg::vehicle

namespace game {

// A slow-motion shot while driving: entering the volume slows time and swings the chase camera to a
// random spot until ResetCamera puts both back.
class CameraAngleChanger : public host::Behaviour {
    HOST_COMPONENT(CameraAngleChanger, host::Behaviour)
public:
    host::Ref<pkg::vehicle::ChaseCamera> playerCamera;
    host::Ref<host::Object> sideCamera;
    std::vector<host::Ref<host::Object>> cameraPositionsToReach;
    float resetTime = 2.0f;
    float slowDownTimeScale = 0.2f;
    bool stopFollowing = false;
    bool canDetect = true;
    std::vector<const host::Clip*> voiceOvers;

    void ResetCamera();
    void PlayVoiceOver() {}

    void on_first_frame() override;
    void on_late_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_remove() override;
};

// The count-down that opens a driving scene: three camera shots and four pictures while the car is held.
class StartView : public host::Behaviour {
    HOST_COMPONENT(StartView, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> camPoints;
    std::vector<host::Ref<host::Object>> countText;
    host::Ref<host::Object> playerCam;
    host::Ref<host::Object> canvas;
    host::Ref<host::Object> fadeOut;
    host::Ref<host::Object> FemaleChar;
    host::Ref<host::Object> player;

    void Cameras();

    void on_first_frame() override;
    void on_frame() override;

private:
    host::Sequence CountDown();
    void hold(bool held);
    void shot(int i, bool on);
    void picture(int i, bool on);
};

}  // namespace game
