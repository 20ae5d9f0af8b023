#pragma once

#include <memory>
#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/World.h"
#include "host/ui.h"

namespace game {

// The loading scene: loads SceneName in the background and waits for the player's "continue".
class LoadScene : public host::Behaviour {
    HOST_COMPONENT(LoadScene, host::Behaviour)
public:
    static host::ClassValue<std::string> SceneName;

    host::Ref<host::Text> ProgressText;
    host::Ref<host::Slider> loadingslider;
    host::Ref<host::Object> ContinueButton;
    host::Ref<host::Object> Loadingtext;

    void on_first_frame() override;
    void on_frame() override;
    void ContinueLoadScene();

private:
    std::shared_ptr<host::AsyncLoad> op_;
};

}  // namespace game
