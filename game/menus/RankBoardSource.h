#pragma once

#include <vector>

#include "game/profile/MMStatsHolder.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace game {

class RankSystemHandler;

// Where the rank boards' other players come from: the game has no service of its own, so the records are
// scene data, answered a moment after each request together with the player's own entry from the profile
// (the way a remote service would list it). The remote service's stand-in decides whether the request is
// answered; when it is not, the boards show their network panel.
class RankBoardSource : public host::Behaviour {
    HOST_COMPONENT(RankBoardSource, host::Behaviour)
public:
    std::vector<PlayerRankInfo> records;
    host::Ref<RankSystemHandler> boards;
    float answerDelay = 1.0f;  // seconds of real time

    // Asks when the object is shown and no answer to the last request has come (the first opening of the
    // boards, or a request whose answer was cut off by closing them).
    void on_enable() override;

    // A request: the boards get an answer after answerDelay (bound after the boards' refresh button).
    void Fetch();

private:
    host::Sequence Answer();

    bool pending_ = true;
    int answers_ = 0;
};

}  // namespace game
