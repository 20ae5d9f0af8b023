#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A bar that fills in five seconds of scaled time beside a medium banner, then loads a scene.
class FakeLoadingScene : public host::Behaviour {
    HOST_COMPONENT(FakeLoadingScene, host::Behaviour)
public:
    host::Ref<host::Image> filBar;
    std::string sceneName;
    bool oneTime = false;
    bool medium = false;

    void on_enable() override;
    void on_frame() override;

    float fill() const { return fill_; }

private:
    float fill_ = 0.0f;
};

}  // namespace game
