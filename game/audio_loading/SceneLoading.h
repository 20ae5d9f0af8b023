#pragma once

#include <memory>
#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/World.h"
#include "host/ui.h"

namespace game {

// A progress loader: waits, loads in the background with a percentage and a bar, then lets the new
// scene in a second after the load is nearly done.
class SceneLoading : public host::Behaviour {
    HOST_COMPONENT(SceneLoading, host::Behaviour)
public:
    static host::ClassSlot<SceneLoading> instance;

    host::Ref<host::Text> m_Text;
    host::Ref<host::Image> LoadingFiller;
    std::string sceneName;
    bool splashScreenLoading = false;

    void on_enable() override;
    void on_frame() override;

    void Load_Scene(std::string name);
    bool loading() const { return pending_; }

private:
    host::Sequence LoadSequence(std::string name);
    std::shared_ptr<host::AsyncLoad> op_;
    bool pending_ = false;
};

}  // namespace game
