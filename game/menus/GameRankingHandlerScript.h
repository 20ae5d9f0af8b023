#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/ui.h"

namespace game {

// A plain list of numbered rows, made on its first frame.
class GameRankingHandlerScript : public host::Behaviour {
    HOST_COMPONENT(GameRankingHandlerScript, host::Behaviour)
public:
    host::Ref<host::ScrollRect> scrollView;
    host::Ref<host::Object> scrollContent;
    host::Ref<host::Object> rankItem;
    int count = 100;

    void on_first_frame() override;
};

}  // namespace game
