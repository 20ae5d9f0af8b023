#pragma once

#include <string>
#include <vector>

#include "game/profile/MMStatsHolder.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

// The squad lobby on the main menu: draws both teams from the bot pool with the player second in team A,
// reveals them one by one into the selection holder, counts down and loads the arena.
class TDMPlayersHandlerScript : public host::Behaviour {
    HOST_COMPONENT(TDMPlayersHandlerScript, host::Behaviour)
public:
    static constexpr int player_record_id = 56;
    static constexpr int team_b_size = 4;
    static constexpr double team_a_step = 0.7;  // seconds, real time, between team A's reveals
    static constexpr double team_b_step = 0.6;  // the same for team B

    bool isStartClick = false;
    int playerID = 0;
    std::vector<const host::Picture*> flages;
    std::string ownPlayerName;
    const host::Picture* ownPlayerFlagSprite = nullptr;
    std::vector<PlayerInfo> BOTS;
    std::vector<PlayerInfo> TeamAPlayers;
    std::vector<PlayerInfo> TeamBPlayers;
    int playerInTeamA = 0;
    int playerInTeamB = 0;
    std::vector<host::Ref<host::Object>> teamAPlayerDataHolder;
    std::vector<host::Ref<host::Image>> teamAPlayerFlags;
    std::vector<host::Ref<host::Text>> teamAPlayersName;
    std::vector<host::Ref<host::Object>> teamBPlayerDataHolder;
    std::vector<host::Ref<host::Image>> teamBPlayerFlags;
    std::vector<host::Ref<host::Text>> teamBPlayersName;
    host::Ref<host::Object> btnStart;
    host::Ref<host::Text> countDown;
    int counter = 5;
    host::Ref<MMStatsHolder> msh;

    void on_create() override;
    void on_enable() override;

    void BtnStartOnClick();

private:
    // A uniformly chosen record of the pool, or a nameless one from an empty pool.
    PlayerInfo DrawBot() const;
    void StartMatch();
    void RevealDone();
    host::Sequence RevealTeamA();
    host::Sequence RevealTeamB();
    host::Sequence CountDown();

    int counter_from_ = 5;  // the count-down's start, as the scene data gives it
    int reveals_left_ = 0;
};

}  // namespace game
