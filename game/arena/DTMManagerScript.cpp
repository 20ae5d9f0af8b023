/*
 * Runs a two-team match: it builds both rosters from the selection holder, keeps the score, and
 * brings bots and the player back after delays. A bot's return goes from SpawnTeamACompanion or
 * SpawnTeamBCompanion to Respawn, which picks template and point, and on to SpawnObject, which
 * waits and makes the copy. The player's return starts in PlayerHudHealth, which queues
 * PlayerRespawnAfter on the shared Instance. A bot's companionID is both its template index and
 * its playerID in the roster. Rosters and spawn points are filled in on_first_frame, so they are
 * not ready in on_create.
 */
#include "game/arena/DTMManagerScript.h"

#include <algorithm>

#include "game/arena/GameManagerScript.h"
#include "game/arena/PlayerCompanionHandlerScript.h"
#include "game/arena/TDMGamePlayHnadlerScript.h"
#include "game/arena/TDM_EnemyController.h"
#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/HealthBar.h"
#include "packages/shooter/HealthController.h"

namespace game {

host::ClassSlot<DTMManagerScript> DTMManagerScript::Instance;

HOST_REGISTER(DTMManagerScript) {
    r.slot<&DTMManagerScript::Instance>("Instance");
    r.field<&DTMManagerScript::OwnPlayer>("OwnPlayer");
    r.field<&DTMManagerScript::playerHealth>("playerHealth");
    r.field<&DTMManagerScript::healthDivider>("healthDivider");
    r.field<&DTMManagerScript::flags>("flags");
    r.field<&DTMManagerScript::objToDisable>("objToDisable");
    r.field<&DTMManagerScript::objToEnable>("objToEnable");
    r.state<&DTMManagerScript::msh>("msh");
    r.field<&DTMManagerScript::TDMEnemies>("TDMEnemies");
    r.state<&DTMManagerScript::teamAplayersData>("teamAplayersData");
    r.state<&DTMManagerScript::teamBplayersData>("teamBplayersData");
    r.state<&DTMManagerScript::teamAPos>("teamAPos");
    r.state<&DTMManagerScript::teamBPos>("teamBPos");
    r.field<&DTMManagerScript::companionMembers>("companionMembers");
    r.state<&DTMManagerScript::TeamAKills>("TeamAKills");
    r.state<&DTMManagerScript::TeamBKills>("TeamBKills");
    r.field<&DTMManagerScript::teamAT>("teamAT");
    r.field<&DTMManagerScript::teamBT>("teamBT");
    r.field<&DTMManagerScript::healthIncrementAmount>("healthIncrementAmount");
    r.field<&DTMManagerScript::TDMCompletaionScreen>("TDMCompletaionScreen");
    r.op<&DTMManagerScript::IncreamntInTeamAKillsCounter>("IncreamntInTeamAKillsCounter");
    r.op<&DTMManagerScript::IncreamntInTeamBKillsCounter>("IncreamntInTeamBKillsCounter");
    r.op<&DTMManagerScript::IncreamntInTeamADeathsCounter>("IncreamntInTeamADeathsCounter");
    r.op<&DTMManagerScript::IncreamntInTeamBDeathsCounter>("IncreamntInTeamBDeathsCounter");
    r.op<&DTMManagerScript::DoIncrementInTeamAKills>("DoIncrementInTeamAKills");
    r.op<&DTMManagerScript::DoIncrementInTeamBKills>("DoIncrementInTeamBKills");
    r.op<&DTMManagerScript::EnableResultScreen>("EnableResultScreen");
    r.op<&DTMManagerScript::SpawnTeamBCompanion>("SpawnTeamBCompanion");
    r.op<&DTMManagerScript::SpawnTeamACompanion>("SpawnTeamACompanion");
    r.op<&DTMManagerScript::RespawnPlayer>("RespawnPlayer");
    r.op<&DTMManagerScript::RePosMainPlayer>("RePosMainPlayer");
}

namespace {

// Null for an unknown id, which the callers turn into no count or an empty name.
PlayerInfo* member(std::vector<PlayerInfo>& team, int id) {
    for (PlayerInfo& p : team)
        if (p.playerID == id) return &p;
    return nullptr;
}

// Shares the search above; the cast only selects the mutable overload, and the result is const
// again.
const PlayerInfo* member(const std::vector<PlayerInfo>& team, int id) {
    return member(const_cast<std::vector<PlayerInfo>&>(team), id);
}

// The records of one team from the holder's names and flags, in display order: id = index.
void build_team(std::vector<PlayerInfo>& out, const std::vector<std::string>& names,
                const std::vector<const host::Picture*>& flags) {
    out.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A member without a flag at its index is still added, with a null picture, so ids keep
        // matching the name order.
        const host::Picture* const* flag = host::at(flags, i);
        out.emplace_back(static_cast<int>(i), names[i], flag ? *flag : nullptr);
    }
}

// Removing an ancestor takes this object with it, so the whole parent chain is checked.
bool torn_down(const host::Object& o) {
    for (const host::Object* p = &o; p; p = p->parent())
        if (p->pending_removal()) return true;
    return false;
}

SoundHandlerScript* router() {
    return host::shared(SoundHandlerScript::Insatnce);
}

}  // namespace

void DTMManagerScript::on_create() {
    Instance = this;
}

void DTMManagerScript::on_first_frame() {
    host::prefs().set_int(key::isTDMT, 1);
    msh = host::shared(msh, MMStatsHolder::Instance);
    // The respawn waits run in scaled time, so a scale left over from an earlier scene would
    // stretch or stall them.
    host::time::set_scale(1.0f);
    if (const MMStatsHolder* h = msh.get()) {
        build_team(teamAplayersData, h->TeamANames, h->TeamAFlagSprites);
        build_team(teamBplayersData, h->TeamBNames, h->TeamBFlagSprites);
    } else {
        refuse("DTMManagerScript: no selection holder; the teams are empty");
    }
    // The point lists are copied once; later changes to the handler's lists do not reach the
    // match.
    if (const auto* gp = host::find_object_of_type<TDMGamePlayHnadlerScript>()) {
        teamAPos = gp->teamAPlayerPos;
        teamBPos = gp->teamBPlayerPos;
    } else {
        refuse("DTMManagerScript: no TDMGamePlayHnadlerScript; no spawn points");
    }
    set_shown(objToDisable, false);
    set_shown(objToEnable, true);
}

void DTMManagerScript::IncreamntInTeamAKillsCounter(int id) {
    if (PlayerInfo* m = member(teamAplayersData, id)) ++m->playerKills;
}
void DTMManagerScript::IncreamntInTeamBKillsCounter(int id) {
    if (PlayerInfo* m = member(teamBplayersData, id)) ++m->playerKills;
}
void DTMManagerScript::IncreamntInTeamADeathsCounter(int id) {
    if (PlayerInfo* m = member(teamAplayersData, id)) ++m->playerDeaths;
}
void DTMManagerScript::IncreamntInTeamBDeathsCounter(int id) {
    if (PlayerInfo* m = member(teamBplayersData, id)) ++m->playerDeaths;
}

void DTMManagerScript::DoIncrementInTeamAKills() {
    // Compared before the increment: from 7-7 this kill makes 8-7 and announces the lead, while
    // from 8-7 or 6-7 nothing is announced. The first kill of a match, from 0-0, counts as taking
    // the lead too.
    const bool level = TeamAKills == TeamBKills;
    ++TeamAKills;
    if (teamAT) teamAT->text = host::str(TeamAKills);
    // With the limit at 44, the 45th kill schedules the result screen two seconds later.
    if (TeamAKills > last_score_before_end) {
        host::log("Team B Kills");
        invoke("EnableResultScreen", 2.0);
    }
    if (level)
        if (SoundHandlerScript* s = router()) s->TriggerTakingLeadVO();
}

void DTMManagerScript::DoIncrementInTeamBKills() {
    const bool level = TeamAKills == TeamBKills;
    ++TeamBKills;
    if (teamBT) teamBT->text = host::str(TeamBKills);
    if (TeamBKills > last_score_before_end) {
        host::log("Team 1 Kills");
        invoke("EnableResultScreen", 2.0);
    }
    if (level)
        if (SoundHandlerScript* s = router()) s->TriggerLosingLeadVO();
}

void DTMManagerScript::EnableResultScreen() {
    set_shown(TDMCompletaionScreen, true);
}

bool DTMManagerScript::CanRespawn() const {
    return is_active() && !torn_down(object());
}

void DTMManagerScript::SpawnTeamBCompanion(int companionID) {
    // Checked before the death is counted, so a teardown neither changes the statistics nor starts
    // a new sequence.
    if (!CanRespawn()) return;
    IncreamntInTeamBDeathsCounter(companionID);
    // Nothing reads it; kept as the bots' growing strength would be.
    const int played = host::prefs().get_int(key::isTDMPlayed);
    // Adds to the running amount: starting from 10 with isTDMPlayed at 5, the first team B respawn
    // makes it 40 and the next 70.
    healthIncrementAmount += played == 3   ? 20.0f
                             : played == 5 ? 30.0f
                             : played == 7 ? 40.0f
                             : played == 9 ? 50.0f
                                           : 10.0f;
    Respawn(TDMEnemies, teamBPos, companionID, "DTMManagerScript.TDMEnemies: no template");
}

void DTMManagerScript::SpawnTeamACompanion(int companionID) {
    if (!CanRespawn()) return;
    IncreamntInTeamADeathsCounter(companionID);
    Respawn(companionMembers, teamAPos, companionID, "DTMManagerScript.companionMembers: no template");
}

// The template follows from companionID and the point from pick, both before the delay. Without a
// usable template nothing is started; without a point the respawn goes ahead with an empty
// reference, which SpawnObject handles.
void DTMManagerScript::Respawn(const std::vector<host::TemplateRef>& templates,
                               const std::vector<host::Ref<host::Object>>& points, int companionID,
                               const char* what) {
    const host::TemplateRef* t = at(templates, companionID, what);
    if (!t) return;
    if (!*t) {
        refuse(what, " ", companionID);
        return;
    }
    const host::Ref<host::Object>* point = pick(points);
    start_sequence(SpawnObject(*t, point ? *point : host::Ref<host::Object>(), companionID));
}

// The parameters are taken by value because the sequence outlives the call that starts it;
// references to the caller's locals would dangle after the wait.
host::Sequence DTMManagerScript::SpawnObject(host::TemplateRef tmpl, host::Ref<host::Object> point,
                                             int companionID) {
    co_await host::wait(respawn_delay);
    if (!tmpl) co_return;
    host::Object* copy = nullptr;
    // Resolved after the wait, since the point may have been removed meanwhile.
    if (const host::Object* at_point = point.get()) {
        copy = host::instantiate(tmpl, at_point->transform().position(), at_point->transform().rotation());
    } else {
        refuse("DTMManagerScript: no spawn point; the bot comes back where its template stands");
        copy = host::instantiate(tmpl);
    }
    if (!copy) co_return;
    // The copy takes over the id, so BotShotIdentity reports the same member as before the
    // respawn.
    if (auto* b = copy->get_component<TDM_EnemyController>()) b->companionID = companionID;
    if (auto* a = copy->get_component<PlayerCompanionHandlerScript>()) {
        a->companionID = companionID;
        // An id without a roster record still gets its copy, with a null flag and an empty name.
        const PlayerInfo* m = member(teamAplayersData, companionID);
        a->ToSetCompanionFlag(m ? m->playerFlagSprite : nullptr);
        a->ToSetCompanionName(m ? m->playerName : std::string());
    }
}

void DTMManagerScript::RespawnPlayer() {
    // The player's death scores for team B here, when the respawn delay ends, so this step can
    // also be the one that schedules the result screen.
    DoIncrementInTeamBKills();
    host::log("On Respawn Player!");
    RePosMainPlayer();
}

void DTMManagerScript::RePosMainPlayer() {
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->ToSetTDMPlayerUI(true);
    GameManagerScript* gm = host::shared(GameManagerScript::Instance);
    if (!gm) {
        refuse("DTMManagerScript: no GameManagerScript; the player stays where it fell");
        return;
    }
    // Health is refilled and the position reset before the switch to the FPS controller. With no
    // spawn points only the move is skipped.
    gm->PlayerHealthRefiller();
    if (const host::Ref<host::Object>* point = pick(teamAPos)) gm->ResetPlayerFPSPosition(point->get());
    gm->SwitchToFPSController();
}

std::string DTMManagerScript::TeamAName(int id) const {
    const PlayerInfo* m = member(teamAplayersData, id);
    return m ? m->playerName : std::string();
}

std::string DTMManagerScript::TeamBName(int id) const {
    const PlayerInfo* m = member(teamBplayersData, id);
    return m ? m->playerName : std::string();
}

// Writes 1 for a TDM_EnemyController and 2 for a PlayerCompanionHandlerScript; for other shooters
// both outputs keep the caller's values.
void DTMManagerScript::BotShotIdentity(pkg::shooter::AIShooter& bot, int& shootByID, int& shooterID) {
    const host::Object& o = bot.object();
    if (const auto* b = o.get_component<TDM_EnemyController>()) {
        shootByID = 1;
        shooterID = b->companionID;
    } else if (const auto* a = o.get_component<PlayerCompanionHandlerScript>()) {
        shootByID = 2;
        shooterID = a->companionID;
    }
}

void DTMManagerScript::PlayerHudHealth(pkg::shooter::HealthBar& hud, pkg::shooter::HealthController& health,
                                       float& fill) {
    if (!health.object().compare_tag("Player")) return;
    DTMManagerScript* dtm = host::shared(Instance);
    if (!dtm || !dtm->is_active()) return;
    // Health 250 gives 250 / 500 = 0.5. The result is not clamped here, so 600 would give 1.2.
    fill = static_cast<float>(health.health()) / static_cast<float>(player_health);
    // Health of 3 or less counts as down. The pending flag keeps repeated calls with low health
    // from queueing more than one respawn for this HUD.
    if (health.health() > 3 || hud.respawn_pending) return;
    hud.respawn_pending = true;
    host::log("Player is Respawnd!");
    // The HUD travels as a Ref because it may be gone when the wait ends.
    dtm->start_sequence(dtm->PlayerRespawnAfter(host::Ref<pkg::shooter::HealthBar>(&hud)));
}

host::Sequence DTMManagerScript::PlayerRespawnAfter(host::Ref<pkg::shooter::HealthBar> hud) {
    co_await host::wait(player_respawn_delay);
    RespawnPlayer();
    // Cleared last: cleared before RespawnPlayer, a call that still saw the low health could queue
    // a second respawn.
    if (hud) hud->respawn_pending = false;
}

}  // namespace game
