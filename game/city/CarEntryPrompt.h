#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// The entry prompt of a special car: the player walking into the volume beside it opens the prompt,
// whose rewarded video opens the entry; the volume rests for 1.5 s after that.
class CarEntryPrompt : public host::Behaviour {
    HOST_COMPONENT(CarEntryPrompt, host::Behaviour)
public:
    static constexpr double rest_seconds = 1.5;

    host::Ref<host::Object> EnterCar;

    void on_trigger_enter(host::Collider& other) override;

    void OkBtnReward();
    void Okbtn();

private:
    host::Sequence RestVolume();
};

}  // namespace game
