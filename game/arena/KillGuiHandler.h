/*
 * Holds the kill feed's data: the holder, the two texts and the image of a slot share one index,
 * while gunsVector is a separate pool of pictures.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// The kill feed: three slots, reused in order.
class KillGuiHandler : public host::Behaviour {
    HOST_COMPONENT(KillGuiHandler, host::Behaviour)
public:
    // A holder's own shown state marks its slot as taken.
    std::vector<host::Ref<host::Object>> killHolder;
    std::vector<host::Ref<host::Text>> killBy;
    std::vector<host::Ref<host::Text>> killPerson;
    std::vector<host::Ref<host::Image>> gunsVectorImage;
    std::vector<const host::Picture*> gunsVector;

    void ShowKIllSlide(std::string killBy_, std::string killPerson_, int gunID);
};

}  // namespace game
