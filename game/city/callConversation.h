#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Text;
}

namespace game {

// The phone-call panel: a second after each enabling it plays the call the director has accepted (the
// boss's or the brother's), typed line by line with the caller's voice, then closes itself.
class callConversation : public host::Behaviour {
    HOST_COMPONENT(callConversation, host::Behaviour)
public:
    host::Ref<host::Text> conversationText;

    void InvokeImages();
    void PhoneConversation();
    void PhoneConversation2();

    void on_enable() override;

private:
    host::Sequence BossCall();
    host::Sequence BrotherCall();

    std::string currentText_;
    int textNum_ = 0;
};

}  // namespace game
