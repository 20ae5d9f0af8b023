/*
 * Sets up a squad match on the first frame. The rosters in the selection holder give the team
 * sizes, the scene objects are switched for play, and the player is put on a team A point.
 * SpawnBots then waits briefly and copies one template per bot, matching list positions to roster
 * positions. The sizes must be set before that sequence starts, since its loops run on them;
 * without a holder they keep their earlier values.
 */
#include "game/arena/TDMGamePlayHnadlerScript.h"

#include <string>

#include "game/arena/GameManagerScript.h"
#include "game/arena/PlayerCompanionHandlerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/checked.h"

namespace game {

HOST_REGISTER(TDMGamePlayHnadlerScript) {
    r.field<&TDMGamePlayHnadlerScript::teamAPlayerPos>("teamAPlayerPos");
    r.field<&TDMGamePlayHnadlerScript::teamBPlayerPos>("teamBPlayerPos");
    r.field<&TDMGamePlayHnadlerScript::playerCompanion>("playerCompanion");
    r.field<&TDMGamePlayHnadlerScript::teamBCompanion>("teamBCompanion");
    r.state<&TDMGamePlayHnadlerScript::companionTeamA>("companionTeamA");
    r.state<&TDMGamePlayHnadlerScript::teamBBots>("teamBBots");
    r.field<&TDMGamePlayHnadlerScript::objDisableOnStart>("objDisableOnStart");
    r.field<&TDMGamePlayHnadlerScript::objEnableOnStart>("objEnableOnStart");
    r.state<&TDMGamePlayHnadlerScript::msh>("msh");
}

namespace {

// A copy of the template at a uniformly chosen point of the list (at the template's own pose without one).
host::Object* spawn_at_one_of(const host::TemplateRef& tmpl,
                              const std::vector<host::Ref<host::Object>>& points) {
    // Each bot draws its point independently, so two bots, or a bot and the player, can get the
    // same one.
    const host::Ref<host::Object>* point = pick(points);
    if (point && *point)
        return host::instantiate(tmpl, (*point)->transform().position(), (*point)->transform().rotation());
    refuse("TDMGamePlayHnadlerScript: no spawn point; the bot starts where its template stands");
    return host::instantiate(tmpl);
}

}  // namespace

void TDMGamePlayHnadlerScript::on_first_frame() {
    msh = host::shared(msh, MMStatsHolder::Instance);
    if (const MMStatsHolder* h = msh.get()) {
        companionTeamA = static_cast<int>(h->TeamANames.size());
        teamBBots = static_cast<int>(h->TeamBNames.size());
    }
    // Hiding comes before showing, so an object in both lists ends up shown.
    set_shown(objDisableOnStart, false);
    set_shown(objEnableOnStart, true);
    if (GameManagerScript* gm = host::shared(GameManagerScript::Instance)) {
        gm->SwitchToFPSController();
        if (const host::Ref<host::Object>* point = pick(teamAPlayerPos))
            gm->ResetPlayerFPSPosition(point->get());
    } else {
        refuse("TDMGamePlayHnadlerScript: no GameManagerScript; the player is not placed");
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerAtStartVO();
    start_sequence(SpawnBots());
}

host::Sequence TDMGamePlayHnadlerScript::SpawnBots() {
    co_await host::wait(spawn_delay);
    // Team A's first member after the bots is the player, who is already here.
    for (int i = 0; i <= companionTeamA - 2; ++i) {
        const host::TemplateRef* t = host::at(playerCompanion, i);
        // A slot without a template is skipped and the loop goes on, so one gap does not cost the
        // bots after it.
        if (!t || !*t) continue;
        host::Object* copy = spawn_at_one_of(*t, teamAPlayerPos);
        auto* mate = copy ? copy->get_component<PlayerCompanionHandlerScript>() : nullptr;
        if (!mate) continue;
        const MMStatsHolder* h = msh.get();
        // Name and flag follow the copy's own companionID, not the loop index, so the template's
        // ID has to match its member's place in the roster. An ID outside the roster gives an
        // empty name and no flag.
        const int id = mate->companionID;
        const std::string* name = h ? host::at(h->TeamANames, id) : nullptr;
        const host::Picture* const* flag = h ? host::at(h->TeamAFlagSprites, id) : nullptr;
        mate->ToSetCompanionName(name ? *name : std::string());
        mate->ToSetCompanionFlag(flag ? *flag : nullptr);
    }
    // Team B has no human member, so its whole roster becomes bots: five names ask for indices 0
    // to 4.
    for (int i = 0; i < teamBBots; ++i) {
        const host::TemplateRef* t = host::at(teamBCompanion, i);
        if (!t || !*t) continue;
        spawn_at_one_of(*t, teamBPlayerPos);
    }
}

}  // namespace game
