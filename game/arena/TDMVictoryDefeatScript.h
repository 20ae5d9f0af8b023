#pragma once

#include <vector>

#include "game/profile/MMStatsHolder.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

class DTMManagerScript;

// The squad match's results screen: freezes the match, lists both teams by kills, names the top killer,
// pays for the outcome and counts down to the next squad match in the next arena.
class TDMVictoryDefeatScript : public host::Behaviour {
    HOST_COMPONENT(TDMVictoryDefeatScript, host::Behaviour)
public:
    static constexpr int win_coins = 5000;
    static constexpr int loss_coins = 2500;
    static constexpr int draw_coins = 3500;
    static constexpr int count_down_from = 10;
    static constexpr double count_down_step = 3.0;  // seconds, real time
    // The last arena index; from it the cycle goes back to the second arena.
    static constexpr int last_arena = 6;

    host::Ref<host::Image> taG;
    std::vector<const host::Picture*> tagsSprites;
    host::Ref<DTMManagerScript> dtmManager;
    std::vector<host::Ref<host::Object>> TeamAListHolder;
    std::vector<host::Ref<host::Object>> TeamBListHolder;
    host::Ref<host::Text> teamAtotalKills;
    host::Ref<host::Text> teamBtotalKills;
    std::vector<PlayerInfo> TeamAPlayers;
    std::vector<PlayerInfo> TeamBPlayers;
    std::vector<host::Ref<host::Text>> teamAPlayersName;
    std::vector<host::Ref<host::Text>> teamAPlayerskill;
    std::vector<host::Ref<host::Text>> teamAPlayersDeaths;
    std::vector<host::Ref<host::Image>> TeamAPlayerFlags;
    std::vector<host::Ref<host::Text>> teamBPlayersName;
    std::vector<host::Ref<host::Text>> teamBPlayerskill;
    std::vector<host::Ref<host::Text>> teamBPlayersDeaths;
    std::vector<host::Ref<host::Image>> TeamBPlayerFlags;
    std::vector<host::Ref<host::Object>> objToDisable;
    host::Ref<host::Text> timer;
    int counter = count_down_from;
    host::Ref<host::Image> topKillerFlag;
    host::Ref<host::Text> topKillerName;
    host::Ref<host::Text> topKillerKills;
    // Kept by the screen but not used.
    std::vector<const host::Picture*> flags;
    bool isWin = false;
    host::Ref<host::Object> teamAWinnerTag, teamBWinnerTag, loadingScreen;
    host::Ref<host::Image> loadingBar;

    void on_enable() override;

    void SetTopKillerStats(std::string name, const host::Picture* flagSprite, int kills);
    void BtnNextTDMMatch();
    void TriggerTDMSlam();
    void TriggerTDMSlide();
    void TriggerAdsByID(int /*adsID*/) {}

    // The arena index that follows this one in the squad cycle.
    static int NextArena(int envID);

private:
    void ShowTeam(const std::vector<PlayerInfo>& team, const std::vector<host::Ref<host::Object>>& rows,
                  const std::vector<host::Ref<host::Text>>& names,
                  const std::vector<host::Ref<host::Text>>& kills,
                  const std::vector<host::Ref<host::Text>>& deaths,
                  const std::vector<host::Ref<host::Image>>& flagImages) const;
    void ShowBanner(int index) const;
    host::Sequence CountDown();

    bool moved_on_ = false;  // BtnNextTDMMatch has run for this screen
};

}  // namespace game
