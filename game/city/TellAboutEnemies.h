#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"

namespace game {

// The suspect line-up: each call presents the next of the five gangsters with portrait, name and line.
class TellAboutEnemies : public host::Behaviour {
    HOST_COMPONENT(TellAboutEnemies, host::Behaviour)
public:
    std::vector<const host::Clip*> audioClip;

    void IdentifyIt();
    void DeactivateConversation();

    int next() const { return i_; }

private:
    int i_ = 1;
};

// The boss's last words: the same line each time it is called.
class BossLastDialogue : public host::Behaviour {
    HOST_COMPONENT(BossLastDialogue, host::Behaviour)
public:
    std::vector<const host::Clip*> audioClip;

    void IdentifyIt();
    void DeactivateConversation();

private:
    int i_ = 1;
};

}  // namespace game
