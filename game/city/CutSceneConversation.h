#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Animator;
}

namespace game {

// The opening conversation of the story, started by the opening cut scene at its second shot; when it
// ends, story stage 0 opens and the cut-scene object removes itself.
class CutSceneConversation : public host::Behaviour {
    HOST_COMPONENT(CutSceneConversation, host::Behaviour)
public:
    std::string currentText;
    static host::ClassSlot<CutSceneConversation> instance;

    void SceneConversation();

    void on_enable() override;
    void on_first_frame() override;

private:
    host::Sequence Conversation();
};

// The opening cut scene's camera rig: each time it is enabled it plays its shots one after another.
class CutSceneCamMovement : public host::Behaviour {
    HOST_COMPONENT(CutSceneCamMovement, host::Behaviour)
public:
    host::Ref<host::Animator> anim;
    std::vector<std::string> AnimName;
    std::vector<float> animDelay;

    void ChangeState();

    void on_enable() override;

private:
    host::Sequence Shots();
};

}  // namespace game
