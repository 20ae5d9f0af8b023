#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace host {
class Collider;
}

namespace game {

// A drive-end volume of the mission scripts: stops the player's car, fades the screen and starts a chat
// scene. One finish sequence per volume at a time, however many colliders enter.
class GetOutCar : public host::Behaviour {
    HOST_COMPONENT(GetOutCar, host::Behaviour)
public:
    host::Ref<host::Object> mainScreen;
    host::Ref<host::Object> Particles;
    host::TemplateRef playerBroChitChat;
    host::Ref<host::Object> vehicle;

    void on_trigger_enter(host::Collider& other) override;

private:
    void finish();
    host::Sequence FinishSeq();

    host::SequenceHandle finishing_;
};

}  // namespace game
