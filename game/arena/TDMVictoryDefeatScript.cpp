/*
 * Closes a squad match when the screen is enabled. It stops time and marks the game paused, takes
 * sorted copies of both teams from the manager, fills the score rows and the top killer, and
 * compares the team totals to choose banner, sounds and coins. Only then does the count-down
 * start, in real time because the match is frozen. The count-down and the Next button both end in
 * BtnNextTDMMatch, which advances the arena in the selection holder and loads its scene.
 */
#include "game/arena/TDMVictoryDefeatScript.h"

#include <algorithm>
#include <string>

#include "game/arena/DTMManagerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/ArenaSceneLoader.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TDMVictoryDefeatScript) {
    r.field<&TDMVictoryDefeatScript::taG>("taG");
    r.field<&TDMVictoryDefeatScript::tagsSprites>("tagsSprites");
    r.field<&TDMVictoryDefeatScript::dtmManager>("dtmManager");
    r.field<&TDMVictoryDefeatScript::TeamAListHolder>("TeamAListHolder");
    r.field<&TDMVictoryDefeatScript::TeamBListHolder>("TeamBListHolder");
    r.field<&TDMVictoryDefeatScript::teamAtotalKills>("teamAtotalKills");
    r.field<&TDMVictoryDefeatScript::teamBtotalKills>("teamBtotalKills");
    r.state<&TDMVictoryDefeatScript::TeamAPlayers>("TeamAPlayers");
    r.state<&TDMVictoryDefeatScript::TeamBPlayers>("TeamBPlayers");
    r.field<&TDMVictoryDefeatScript::teamAPlayersName>("teamAPlayersName");
    r.field<&TDMVictoryDefeatScript::teamAPlayerskill>("teamAPlayerskill");
    r.field<&TDMVictoryDefeatScript::teamAPlayersDeaths>("teamAPlayersDeaths");
    r.field<&TDMVictoryDefeatScript::TeamAPlayerFlags>("TeamAPlayerFlags");
    r.field<&TDMVictoryDefeatScript::teamBPlayersName>("teamBPlayersName");
    r.field<&TDMVictoryDefeatScript::teamBPlayerskill>("teamBPlayerskill");
    r.field<&TDMVictoryDefeatScript::teamBPlayersDeaths>("teamBPlayersDeaths");
    r.field<&TDMVictoryDefeatScript::TeamBPlayerFlags>("TeamBPlayerFlags");
    r.field<&TDMVictoryDefeatScript::objToDisable>("objToDisable");
    r.field<&TDMVictoryDefeatScript::timer>("timer");
    r.state<&TDMVictoryDefeatScript::counter>("counter");
    r.field<&TDMVictoryDefeatScript::topKillerFlag>("topKillerFlag");
    r.field<&TDMVictoryDefeatScript::topKillerName>("topKillerName");
    r.field<&TDMVictoryDefeatScript::topKillerKills>("topKillerKills");
    r.field<&TDMVictoryDefeatScript::flags>("flags");
    r.field<&TDMVictoryDefeatScript::isWin>("isWin");
    r.field<&TDMVictoryDefeatScript::teamAWinnerTag>("teamAWinnerTag");
    r.field<&TDMVictoryDefeatScript::teamBWinnerTag>("teamBWinnerTag");
    r.field<&TDMVictoryDefeatScript::loadingScreen>("loadingScreen");
    r.field<&TDMVictoryDefeatScript::loadingBar>("loadingBar");
    r.op<&TDMVictoryDefeatScript::BtnNextTDMMatch>("BtnNextTDMMatch");
    r.op<&TDMVictoryDefeatScript::TriggerTDMSlam>("TriggerTDMSlam");
    r.op<&TDMVictoryDefeatScript::TriggerTDMSlide>("TriggerTDMSlide");
    r.op<&TDMVictoryDefeatScript::TriggerAdsByID>("TriggerAdsByID");
}

namespace {

// Highest kills first; members with equal kills keep their team order.
std::vector<PlayerInfo> by_kills(const std::vector<PlayerInfo>& team) {
    // Sorting a copy leaves the manager's own list in team order.
    std::vector<PlayerInfo> sorted = team;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PlayerInfo& a, const PlayerInfo& b) { return a.playerKills > b.playerKills; });
    return sorted;
}

// Looked up afresh at each use and null when there is no sound handler, so callers test the result
// before they use it.
SoundHandlerScript* router() {
    return host::shared(SoundHandlerScript::Insatnce);
}

void add_coins(int amount) {
    host::Prefs& p = host::prefs();
    p.set_int(key::haveCoins, AddCoins(p.get_int(key::haveCoins), amount));
}

}  // namespace

// Steps 0 to 1 and so on up to 5 to 6, then 6 back to 1, so the cycle never returns to 0. An index
// above 6 comes back unchanged.
int TDMVictoryDefeatScript::NextArena(int envID) {
    if (envID == last_arena) return 1;
    if (envID <= last_arena - 1) return envID + 1;
    return envID;
}

void TDMVictoryDefeatScript::on_enable() {
    // Cleared at each showing; otherwise a screen shown a second time could not move on.
    moved_on_ = false;
    host::Prefs& p = host::prefs();
    // The match counts as played as soon as the results show, whichever way the player leaves the
    // screen.
    p.set_int(key::isTDMPlayed, AddCoins(p.get_int(key::isTDMPlayed), 1));
    host::time::set_scale(0.0f);
    // The match is over: nothing that waits for the match to run again (slow motion wearing off, the
    // respawn count-down) may set the time going.
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->isGamePause = true;

    const DTMManagerScript* dtm = host::shared(dtmManager, DTMManagerScript::Instance);
    if (!dtm) refuse("TDMVictoryDefeatScript: no DTMManagerScript; the teams are empty");
    // Without a manager the teams are emptied rather than left with the rows of an earlier
    // showing.
    TeamAPlayers = dtm ? by_kills(dtm->teamAplayersData) : std::vector<PlayerInfo>{};
    TeamBPlayers = dtm ? by_kills(dtm->teamBplayersData) : std::vector<PlayerInfo>{};

    counter = count_down_from;
    if (timer) timer->text = host::cat(counter, " Sec.");

    // The lists are sorted by now, so the front member is the team's best. The pointers stay valid
    // because neither list changes again in this method.
    const PlayerInfo* bestA = TeamAPlayers.empty() ? nullptr : &TeamAPlayers.front();
    const PlayerInfo* bestB = TeamBPlayers.empty() ? nullptr : &TeamBPlayers.front();
    // On equal kills team A's best is named: 7 against 7 gives A, 7 against 9 gives B. If one team
    // is empty the other's best is taken, and if both are, the top killer labels stay as they are.
    const PlayerInfo* top = !bestA                                               ? bestB
                            : (bestB && bestA->playerKills < bestB->playerKills) ? bestB
                                                                                 : bestA;
    if (top) SetTopKillerStats(top->playerName, top->playerFlagSprite, top->playerKills);

    ShowTeam(TeamAPlayers, TeamAListHolder, teamAPlayersName, teamAPlayerskill, teamAPlayersDeaths,
             TeamAPlayerFlags);
    ShowTeam(TeamBPlayers, TeamBListHolder, teamBPlayersName, teamBPlayerskill, teamBPlayersDeaths,
             TeamBPlayerFlags);

    set_shown(objToDisable, false);
    // The totals come from the manager and are not summed from the rows. Without a manager both
    // are 0, which takes the draw branch below.
    const int a = dtm ? dtm->TeamAKills : 0;
    const int b = dtm ? dtm->TeamBKills : 0;
    if (teamAtotalKills) teamAtotalKills->text = host::str(a);
    if (teamBtotalKills) teamBtotalKills->text = host::str(b);

    SoundHandlerScript* s = router();
    // The player belongs to team A, so a higher total for A is a win.
    if (a > b) {
        host::log("you Win!");
        if (s) s->TriggerWinLoss(0);
        ShowBanner(0);
        if (s) s->TriggerMatchWinVO();
        add_coins(win_coins);
    } else if (b > a) {
        ShowBanner(1);
        if (s) {
            s->TriggerMatchLossVO();
            s->TriggerWinLoss(1);
        }
        add_coins(loss_coins);
        host::log("you Lose!");
    } else {
        // A draw shares sound index 0 with a win but has its own banner and triggers no voice
        // line.
        if (s) s->TriggerWinLoss(0);
        ShowBanner(2);
        host::log("you Draw!");
        add_coins(draw_coins);
    }
    // Started last, so the coins are already paid before the count-down can leave the screen.
    start_sequence(CountDown());
}

// One index ties a team member to its row, name, kills, deaths and flag, so the five lists must be
// in the same row order. As the team is sorted, row 0 gets the member with the most kills.
void TDMVictoryDefeatScript::ShowTeam(const std::vector<PlayerInfo>& team,
                                      const std::vector<host::Ref<host::Object>>& rows,
                                      const std::vector<host::Ref<host::Text>>& names,
                                      const std::vector<host::Ref<host::Text>>& kills,
                                      const std::vector<host::Ref<host::Text>>& deaths,
                                      const std::vector<host::Ref<host::Image>>& flagImages) const {
    // A team larger than the screen's rows shows the rows there are.
    for (std::size_t i = 0; i < team.size(); ++i) {
        const PlayerInfo& m = team[i];
        // Rows are only switched on here: with 3 members and 5 rows, the last two stay as the
        // scene left them.
        if (host::Object* row = object_at(rows, i)) row->set_shown(true);
        if (host::Text* t = object_at(names, i)) t->text = m.playerName;
        if (host::Text* t = object_at(kills, i)) t->text = host::str(m.playerKills);
        if (host::Text* t = object_at(deaths, i)) t->text = host::str(m.playerDeaths);
        if (host::Image* img = object_at(flagImages, i)) img->picture = m.playerFlagSprite;
    }
}

// The sprite list must hold the win, loss and draw pictures at 0, 1 and 2. If the index has no
// entry, the banner keeps its current picture.
void TDMVictoryDefeatScript::ShowBanner(int index) const {
    const host::Picture* const* pic = at(tagsSprites, index, "TDMVictoryDefeatScript.tagsSprites: no banner");
    if (pic && taG) taG->picture = *pic;
}

void TDMVictoryDefeatScript::SetTopKillerStats(std::string name, const host::Picture* flagSprite, int kills) {
    if (topKillerName) topKillerName->text = std::move(name);
    if (topKillerFlag) topKillerFlag->picture = flagSprite;
    if (topKillerKills) topKillerKills->text = host::str(kills);
}

// Ten steps of 3 seconds make the screen last 30 real seconds, while the label drops by only one
// per step.
host::Sequence TDMVictoryDefeatScript::CountDown() {
    while (counter > 0) {
        // A scaled wait would never end here, since on_enable set the time scale to 0.
        co_await host::wait_real(count_down_step);
        if (SoundHandlerScript* s = router()) s->TriggerTimerSFX();
        --counter;
        if (timer) timer->text = host::cat(counter, " Sec");
    }
    // If Next was pressed earlier, moved_on_ turns this call into a no-op.
    BtnNextTDMMatch();
}

void TDMVictoryDefeatScript::BtnNextTDMMatch() {
    // Next and the end of the count-down both lead here: one screen moves on once.
    if (moved_on_) return;
    moved_on_ = true;
    // The fallback scene, kept when there is no holder or the new arena index has no scene name.
    std::string scene = "MM";
    if (MMStatsHolder* h = host::shared(MMStatsHolder::Instance)) {
        // The holder is advanced before the scene name is looked up, so the stored selection and
        // the loaded scene agree. After arena 6 both point to arena 1.
        h->selectedEnvID = NextArena(h->selectedEnvID);
        if (const std::string* name = h->EnvScene(h->selectedEnvID)) scene = *name;
    } else {
        refuse("TDMVictoryDefeatScript: no selection holder; back to the menu");
    }
    if (ArenaSceneLoader* loader = host::find_object_of_type<ArenaSceneLoader>()) {
        loader->LoadLevel(scene);
        return;
    }
    refuse("TDMVictoryDefeatScript: no ArenaSceneLoader; loading directly");
    // The match was frozen by on_enable; without this the scale would still be 0 when the scene is
    // loaded directly.
    host::time::set_scale(1.0f);
    host::load_scene(scene);
}

void TDMVictoryDefeatScript::TriggerTDMSlam() {
    if (SoundHandlerScript* s = router()) s->TriggerWinSlam();
}

void TDMVictoryDefeatScript::TriggerTDMSlide() {
    if (SoundHandlerScript* s = router()) s->TriggerWindowApperSFX();
}

}  // namespace game
