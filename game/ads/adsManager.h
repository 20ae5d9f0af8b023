#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

// A house-ad overlay: showAds puts it up for three seconds. One instance survives scene loads.
class adsManager : public host::Behaviour {
    HOST_COMPONENT(adsManager, host::Behaviour)
public:
    static host::ClassSlot<adsManager> instance;

    host::Ref<host::Object> canvasObject;
    host::Ref<host::Object> adsObject;

    void on_create() override;

    void showAds();

private:
    host::Sequence HideLater();
};

}  // namespace game
