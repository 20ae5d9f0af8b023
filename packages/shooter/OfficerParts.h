#pragma once

#include <string>
#include "host/Component.h"

#include "host/Ref.h"

namespace pkg::shooter {

// The parts of an AI character of the shooter package that its owner switches on and off as a whole
// (an officer seated in a car has them off). Each is a switch the character's other parts read.

// The behaviour-tree controller: while enabled, it lets the character's AI shooter act.
class BehaviourTreeController : public host::Behaviour {
    HOST_COMPONENT(BehaviourTreeController, host::Behaviour)
};

// The shooter manager: the character's weapons are usable while it is enabled.
class ShooterManager : public host::Behaviour {
    HOST_COMPONENT(ShooterManager, host::Behaviour)
};

// Head tracking: while enabled, the head turns toward the nearest character tagged `lookAtTag` within
// `range`; `lookTarget` tells whom it looks at.
class HeadTracking : public host::Behaviour {
    HOST_COMPONENT(HeadTracking, host::Behaviour)
public:
    std::string lookAtTag = "Player";
    float range = 20.0f;
    host::Ref<host::Object> lookTarget;

    void on_frame() override;
    void on_disable() override { lookTarget = host::Ref<host::Object>(); }
};

// The ragdoll: once the character's health controller reports its death while the ragdoll is enabled,
// every rigid body in the character's hierarchy is made non-kinematic and every collider in it switched
// on, so the body falls.
class Ragdoll : public host::Behaviour {
    HOST_COMPONENT(Ragdoll, host::Behaviour)
public:
    bool fallen() const { return fallen_; }
    void fall();

    void on_frame() override;

private:
    bool fallen_ = false;
};

}  // namespace pkg::shooter
