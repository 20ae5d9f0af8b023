/*
 * Answers the rank boards' requests. Fetch marks the request pending and starts Answer, which
 * waits and then hands RankSystemHandler the scene's records plus the player's own entry, or has
 * it show the network panel. pending_ is cleared only after the wait, so on_enable repeats a
 * request that was cut off earlier.
 */
#include "game/menus/RankBoardSource.h"

#include "game/common/refuse.h"
#include "game/menus/RankSystemHandler.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "packages/ranks/RankService.h"

namespace game {

HOST_REGISTER(RankBoardSource) {
    r.field<&RankBoardSource::records>("records");
    r.field<&RankBoardSource::boards>("boards");
    r.field<&RankBoardSource::answerDelay>("answerDelay").range(0.0f, 60.0f);
    r.state<&RankBoardSource::pending_>("pending");
    r.state<&RankBoardSource::answers_>("answers");
    r.op<&RankBoardSource::Fetch>("Fetch");
}

void RankBoardSource::on_enable() {
    if (pending_) Fetch();
}

void RankBoardSource::Fetch() {
    pending_ = true;
    // A new request replaces the one in flight, so two taps within answerDelay give one answer.
    stop_all_sequences();
    if (object().shown()) start_sequence(Answer());
}

host::Sequence RankBoardSource::Answer() {
    co_await host::wait_real(answerDelay);
    pending_ = false;
    ++answers_;
    RankSystemHandler* b = host::shared(boards, RankSystemHandler::Instance);
    if (!b) {
        refuse("RankBoardSource: no rank boards");
        co_return;
    }
    if (!pkg::ranks::fetch()) {
        b->TriggerNetworkUnAvaiablePanel();
        co_return;
    }
    host::Prefs& p = host::prefs();
    b->PlayerKillsRank = records;
    // The own entry goes last, so the boards' stable sort places it below others with equal
    // counts.
    b->PlayerKillsRank.emplace_back(0, p.get_string(key::PlayerName), p.get_int(key::SelectedFlagID),
                                    p.get_int(key::PlayerKills), p.get_int(key::PlayerHeadshots));
    b->SetUserFetchedDataInScroll();
}

}  // namespace game
