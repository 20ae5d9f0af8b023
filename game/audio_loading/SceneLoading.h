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
    // A request is under way while its load sequence lives: hiding the loader ends it, and so does a
    // load that cannot start.
    bool loading() const { return host::sequence_running(load_); }

private:
    host::Sequence LoadSequence(std::string name);
    std::shared_ptr<host::AsyncLoad> op_;
    host::SequenceHandle load_;
    bool showing_ = false;  // Load_Scene is showing the loader: its enabled call must not ask again
};

}  // namespace game
