#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A bar that fills in five seconds of scaled time beside a medium banner, then shows the next panel.
class FakeLoadingScreen : public host::Behaviour {
    HOST_COMPONENT(FakeLoadingScreen, host::Behaviour)
public:
    host::Ref<host::Image> filBar;
    host::Ref<host::Object> Screen;
    bool oneTime = false;
    bool medium = false;

    void on_enable() override;
    void on_frame() override;
    void on_disable() override;

    float fill() const { return fill_; }

private:
    float fill_ = 0.0f;
};

}  // namespace game
