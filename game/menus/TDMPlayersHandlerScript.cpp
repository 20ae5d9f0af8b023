/*
 * Draws two teams for a squad lobby, shows their members one at a time and then has the menu load
 * the match. on_enable draws the teams, empties the selection holder and starts three sequences
 * side by side: a reveal for each team and the count-down. The reveals copy each member into the
 * holder as its row appears and share reveals_left_, which holds back the start button and the
 * automatic start until both are through. Button and count-down meet in isStartClick, so one
 * opening of the lobby starts one match.
 */
#include "game/menus/TDMPlayersHandlerScript.h"

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/menus/MMHandler.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(TDMPlayersHandlerScript) {
    r.state<&TDMPlayersHandlerScript::isStartClick>("isStartClick");
    r.field<&TDMPlayersHandlerScript::playerID>("playerID");
    r.field<&TDMPlayersHandlerScript::flages>("flages");
    r.state<&TDMPlayersHandlerScript::ownPlayerName>("ownPlayerName");
    r.state<&TDMPlayersHandlerScript::ownPlayerFlagSprite>("ownPlayerFlagSprite");
    r.field<&TDMPlayersHandlerScript::BOTS>("BOTS");
    r.state<&TDMPlayersHandlerScript::TeamAPlayers>("TeamAPlayers");
    r.state<&TDMPlayersHandlerScript::TeamBPlayers>("TeamBPlayers");
    r.state<&TDMPlayersHandlerScript::playerInTeamA>("playerInTeamA");
    r.state<&TDMPlayersHandlerScript::playerInTeamB>("playerInTeamB");
    r.field<&TDMPlayersHandlerScript::teamAPlayerDataHolder>("teamAPlayerDataHolder");
    r.field<&TDMPlayersHandlerScript::teamAPlayerFlags>("teamAPlayerFlags");
    r.field<&TDMPlayersHandlerScript::teamAPlayersName>("teamAPlayersName");
    r.field<&TDMPlayersHandlerScript::teamBPlayerDataHolder>("teamBPlayerDataHolder");
    r.field<&TDMPlayersHandlerScript::teamBPlayerFlags>("teamBPlayerFlags");
    r.field<&TDMPlayersHandlerScript::teamBPlayersName>("teamBPlayersName");
    r.field<&TDMPlayersHandlerScript::btnStart>("btnStart");
    r.field<&TDMPlayersHandlerScript::countDown>("countDown");
    r.field<&TDMPlayersHandlerScript::counter>("counter").range(0, 1e6);
    r.state<&TDMPlayersHandlerScript::msh>("msh");
    r.op<&TDMPlayersHandlerScript::BtnStartOnClick>("BtnStartOnClick");
}

namespace {

// Shows a member in a row of the lobby; a member beyond the rows is carried without a row.
void show_row(const PlayerInfo& m, std::size_t i, const std::vector<host::Ref<host::Object>>& rows,
              const std::vector<host::Ref<host::Image>>& flags,
              const std::vector<host::Ref<host::Text>>& names) {
    if (host::Image* img = object_at(flags, i)) img->picture = m.playerFlagSprite;
    if (host::Text* t = object_at(names, i)) t->text = m.playerName;
    if (host::Object* row = object_at(rows, i)) row->set_shown(true);
}

}  // namespace

void TDMPlayersHandlerScript::on_create() {
    // CountDown lowers counter itself, so the starting value is saved here for on_enable to put
    // back.
    counter_from_ = counter;
    msh = host::shared(msh, MMStatsHolder::Instance);
}

void TDMPlayersHandlerScript::on_enable() {
    // In a scene other than MM the button is hidden and the work ends there: no teams are drawn
    // and the holder keeps what it has.
    if (host::active_scene_name() != "MM") {
        set_shown(btnStart, false);
        return;
    }
    // A lobby opened again draws and counts afresh.
    isStartClick = false;
    counter = counter_from_;
    set_shown(btnStart, false);
    TeamAPlayers.clear();
    TeamBPlayers.clear();
    host::Prefs& p = host::prefs();
    // The list holds pointers and the lookup returns a pointer to the entry, hence two levels; a
    // stored id with no entry leaves the player without a flag.
    const host::Picture* const* flag =
        at(flages, p.get_int(key::SelectedFlagID), "TDMPlayersHandlerScript.flages: no flag");
    ownPlayerFlagSprite = flag ? *flag : nullptr;
    ownPlayerName = p.get_string(key::PlayerName);
    playerInTeamA = host::random::range(1, 4);
    playerInTeamB = team_b_size;
    if (BOTS.empty()) refuse("TDMPlayersHandlerScript.BOTS: no bots; their places stay nameless");
    // The bound is inclusive, so team A gets playerInTeamA + 1 members: a draw of 3 gives bot,
    // player, bot, bot at indexes 0 to 3. The draw starts at 1 because a team of one would end
    // before index 1, the player's place.
    for (int i = 0; i <= playerInTeamA; ++i) {
        if (i == 1)
            TeamAPlayers.emplace_back(player_record_id, ownPlayerName, ownPlayerFlagSprite);
        else
            TeamAPlayers.push_back(DrawBot());
    }
    // Each draw is independent, so the same bot can turn up twice, in one team or across both.
    for (int i = 0; i < playerInTeamB; ++i) TeamBPlayers.push_back(DrawBot());
    // The teams this lobby reveals are the ones the arena gets, however often the lobby opens.
    if (MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance)) {
        h->TeamANames.clear();
        h->TeamAFlagSprites.clear();
        h->TeamBNames.clear();
        h->TeamBFlagSprites.clear();
    }
    reveals_left_ = 2;
    start_sequence(RevealTeamA());
    start_sequence(RevealTeamB());
    start_sequence(CountDown());
}

PlayerInfo TDMPlayersHandlerScript::DrawBot() const {
    const PlayerInfo* bot = pick(BOTS);
    return bot ? *bot : PlayerInfo();
}

host::Sequence TDMPlayersHandlerScript::RevealTeamA() {
    for (std::size_t i = 0; i < TeamAPlayers.size(); ++i) {
        co_await host::wait_real(team_a_step);
        // The loop tested the index before the wait, and on_enable clears and refills this list,
        // so the index is tested again before the member is read.
        if (i >= TeamAPlayers.size()) break;
        const PlayerInfo& m = TeamAPlayers[i];
        show_row(m, i, teamAPlayerDataHolder, teamAPlayerFlags, teamAPlayersName);
        if (MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance)) {
            // Name and flag go in as a pair, which keeps the two lists in step: the same index in
            // both is the same member.
            h->TeamANames.push_back(m.playerName);
            h->TeamAFlagSprites.push_back(m.playerFlagSprite);
        }
    }
    RevealDone();
}

host::Sequence TDMPlayersHandlerScript::RevealTeamB() {
    for (std::size_t i = 0; i < TeamBPlayers.size(); ++i) {
        // Four members at 0.6 s take 2.4 s of real time, while a team A of four takes 2.8 s, so
        // the two reveals end apart.
        co_await host::wait_real(team_b_step);
        if (i >= TeamBPlayers.size()) break;
        const PlayerInfo& m = TeamBPlayers[i];
        show_row(m, i, teamBPlayerDataHolder, teamBPlayerFlags, teamBPlayersName);
        if (MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance)) {
            h->TeamBNames.push_back(m.playerName);
            h->TeamBFlagSprites.push_back(m.playerFlagSprite);
        }
    }
    RevealDone();
}

// Start shows once both teams are in the holder: an arena loaded earlier would get a team short.
void TDMPlayersHandlerScript::RevealDone() {
    if (--reveals_left_ == 0) set_shown(btnStart, true);
}

host::Sequence TDMPlayersHandlerScript::CountDown() {
    co_await host::wait(1.0);
    // The five rounds are fixed and counter only supplies the text: from 5 the label runs down to
    // "1 Sec.", from 10 it would stop at "6 Sec.". With the wait before the loop the count takes 6
    // s.
    for (int i = 0; i < 5; ++i) {
        if (countDown) countDown->text = host::cat(counter, " Sec.");
        --counter;
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerTimerSFX();
        co_await host::wait(1.0);
    }
    // Reveals run in real time and the count in scaled time: the arena gets both teams whole.
    while (reveals_left_ > 0) co_await host::next_frame();
    if (!isStartClick) StartMatch();
}

void TDMPlayersHandlerScript::BtnStartOnClick() {
    if (!isStartClick) StartMatch();
}

void TDMPlayersHandlerScript::StartMatch() {
    // Raised before the menu is called, so whichever of button and count-down comes second finds
    // it set and does nothing.
    isStartClick = true;
    if (MMHandler* menu = host::shared(MMHandler::instance))
        menu->TriggerGameplay();
    else
        refuse("TDMPlayersHandlerScript: no MMHandler; the arena is not loaded");
}

}  // namespace game
