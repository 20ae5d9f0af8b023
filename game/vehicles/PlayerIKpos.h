#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"

namespace host {
class Animator;
class Collider;
}  // namespace host

namespace game {

struct IKPointsClass {
    HOST_RECORD_DECL
    host::Ref<host::Object> rightHand;
    host::Ref<host::Object> leftHand;
};

// Puts the player's hands on the handlebar grips while riding. The host's animators have no inverse
// kinematics pass, so the pass runs after every frame's updates and its goals and weights are kept as
// read-outs (a body without hand bones would show nothing else).
class PlayerIKpos : public host::Behaviour {
    HOST_COMPONENT(PlayerIKpos, host::Behaviour)
public:
    host::Ref<host::Animator> animator;
    bool ikActive = false;
    IKPointsClass IKPoints;
    host::Ref<host::Object> player;

    void OnAnimatorIK();

    void on_create() override;
    void on_late_frame() override { OnAnimatorIK(); }

private:
    float rightWeight_ = 0.0f;
    float leftWeight_ = 0.0f;
    host::Ref<host::Object> rightGoal_;
    host::Ref<host::Object> leftGoal_;
};

// A trigger volume at the player's hands: takes the grips of the handle trigger it meets.
class PlayerHandPos : public host::Behaviour {
    HOST_COMPONENT(PlayerHandPos, host::Behaviour)
public:
    host::Ref<PlayerIKpos> _PlayerIKpos;

    void on_trigger_enter(host::Collider& other) override;
};

// The grips of a vehicle, on its handle trigger object.
class TransfromForIk : public host::Behaviour {
    HOST_COMPONENT(TransfromForIk, host::Behaviour)
public:
    host::Ref<host::Object> RightHand;
    host::Ref<host::Object> LeftHand;
};

}  // namespace game
