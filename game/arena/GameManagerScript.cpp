/*
 * Runs an arena match: it switches on the content of the selected mode, counts kills and
 * headshots, and decides what a hit and a death lead to. A static ArenaRules object passes the
 * shooter package's events to ApplyHitRule and ApplyDeathRule. The hit rule writes the shooter's
 * ids onto the target's health controller, and the death rule reads them there to credit a squad.
 * In solo mode SetEnemyCounter, bound to deaths through CountDeathOf, shows the count, ends the
 * mission or asks for the next spawn. on_create has to set totalInLevelEnemy before on_enable
 * first runs that counter.
 */
#include "game/arena/GameManagerScript.h"

#include <limits>

#include "game/ads/AdsWrapperScript.h"
#include "game/arena/DTMManagerScript.h"
#include "game/arena/KillGuiHandler.h"
#include "game/arena/LevelPlacemenetManager.h"
#include "game/arena/PlayerCompanionHandlerScript.h"
#include "game/arena/SoloModeHandlerScript.h"
#include "game/arena/TDM_EnemyController.h"
#include "game/arena/TPS_EnemyHandlerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/combat_text/CombatText.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/HealthController.h"
#include "packages/shooter/Projectile.h"
#include "packages/shooter/Rules.h"

namespace game {

host::ClassSlot<GameManagerScript> GameManagerScript::Instance;
host::ClassSlot<GameManagerScriptForGang> GameManagerScriptForGang::Instance;

// The registered strings are more than labels: EnablingEnemies starts EnemyEnableWithDelay through
// its name, so a renamed op must be changed in both places.
HOST_REGISTER(GameManagerScript) {
    r.slot<&GameManagerScript::Instance>("Instance");
    r.field<&GameManagerScript::Enemies>("Enemies");
    r.state<&GameManagerScript::totalKilledEnemies>("totalKilledEnemies").copied();
    r.state<&GameManagerScript::totalHeadshot>("totalHeadshot").copied();
    r.field<&GameManagerScript::player>("player");
    r.field<&GameManagerScript::FPSPlayerData>("FPSPlayerData");
    r.field<&GameManagerScript::playerHandler>("playerHandler");
    r.field<&GameManagerScript::levelPlacementHolder>("levelPlacementHolder");
    r.field<&GameManagerScript::TDMEnvDataHolde>("TDMEnvDataHolde");
    r.field<&GameManagerScript::TDMManager>("TDMManager");
    r.field<&GameManagerScript::FFAEnvDataHolde>("FFAEnvDataHolde");
    r.field<&GameManagerScript::headshot>("headshot");
    r.field<&GameManagerScript::enemiesCounter>("enemiesCounter");
    r.state<&GameManagerScript::totalInLevelEnemy>("totalInLevelEnemy").copied();
    r.field<&GameManagerScript::musicSlider>("musicSlider");
    r.field<&GameManagerScript::sfxSlider>("sfxSlider");
    r.field<&GameManagerScript::levelsCounters>("levelsCounters");
    r.field<&GameManagerScript::InGameCashCounter>("InGameCashCounter");
    r.field<&GameManagerScript::weaponPickHolder>("weaponPickHolder");
    r.field<&GameManagerScript::weaponPickUp>("weaponPickUp");
    r.field<&GameManagerScript::parentPopupTransform>("parentPopupTransform");
    r.state<&GameManagerScript::shs>("shs");
    r.state<&GameManagerScript::mmStatsHolder>("mmStatsHolder");
    r.state<&GameManagerScript::bgSource>("bgSource");
    r.state<&GameManagerScript::sfxSource>("sfxSource");
    r.op<&GameManagerScript::SetEnemyCounter>("SetEnemyCounter");
    r.op<&GameManagerScript::TriggerHeadshot>("TriggerHeadshot");
    r.op<&GameManagerScript::EnablingEnemies>("EnablingEnemies");
    r.op<&GameManagerScript::EnemyEnableWithDelay>("EnemyEnableWithDelay");
    r.op<&GameManagerScript::ToSetFpsController>("ToSetFpsController");
    r.op<&GameManagerScript::SwitchToFPSController>("SwitchToFPSController");
    r.op<&GameManagerScript::ResetPlayerFPSPosition>("ResetPlayerFPSPosition");
    r.op<&GameManagerScript::ResetPlayerModelPosition>("ResetPlayerModelPosition");
    r.op<&GameManagerScript::TriggerFloatingDamage>("TriggerFloatingDamage");
    r.op<&GameManagerScript::StopCameraPath>("StopCameraPath");
    r.op<&GameManagerScript::ResumeCameraPath>("ResumeCameraPath");
    r.op<&GameManagerScript::ToSetTouchSensitivity>("ToSetTouchSensitivity");
    r.op<&GameManagerScript::TriggerAds>("TriggerAds");
    r.op<&GameManagerScript::SetMusic>("SetMusic");
    r.op<&GameManagerScript::SetSound>("SetSound");
    r.op<&GameManagerScript::PlayerHealthRefiller>("PlayerHealthRefiller");
    r.op<&GameManagerScript::EnablingWeaponPickUp>("EnablingWeaponPickUp");
    r.op<&GameManagerScript::AddCashInGame>("AddCashInGame");
}

HOST_REGISTER(GameManagerScriptForGang) {
    r.slot<&GameManagerScriptForGang::Instance>("Instance");
}

namespace {

// The game's rules, laid over the shooter package for every run.
class ArenaRules final : public pkg::shooter::CombatRules {
public:
    void on_death(pkg::shooter::HealthController& dead) override { GameManagerScript::ApplyDeathRule(dead); }
    void on_projectile_hit(pkg::shooter::Projectile& p, host::Collider& hit) override {
        GameManagerScript::ApplyHitRule(p, hit);
    }
    void on_bot_fire(pkg::shooter::AIShooter& bot, int& shoot_by_id, int& shooter_id) override {
        DTMManagerScript::BotShotIdentity(bot, shoot_by_id, shooter_id);
    }
    void on_hud_health(pkg::shooter::HealthBar& hud, pkg::shooter::HealthController& health,
                       float& fill) override {
        DTMManagerScript::PlayerHudHealth(hud, health, fill);
    }
};

// Built on first use, so the object exists whenever another static initialiser asks for it. It
// lives until the program ends, which matters because the package is handed its address.
ArenaRules& arena_rules() {
    static ArenaRules rules;
    return rules;
}

// The initialiser is what counts: it installs the rules during static initialisation, and the
// comma expression turns the call into the value true. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool rules_installed = (pkg::shooter::install_rules(&arena_rules()), true);

// Gives null both when no object has the tag and when the object has no audio source, so users
// test the result first.
host::AudioSource* tagged_source(std::string_view tag) {
    host::Object* o = host::find_with_tag(tag);
    return o ? o->get_component<host::AudioSource>() : nullptr;
}

// Looks the feed up again for each kill; in a scene without one the line is dropped.
void kill_feed(std::string killer, std::string victim) {
    if (KillGuiHandler* feed = host::find_object_of_type<KillGuiHandler>())
        feed->ShowKIllSlide(std::move(killer), std::move(victim), 0);
}

// A bot's own place in team B, or -1 for a bot that is not of team B (whose name is then "").
int team_b_index(const host::Object& bot) {
    const auto* b = bot.get_component<TDM_EnemyController>();
    return b ? b->companionID : -1;
}

// The squad credit of a team B bot's death: the team A member who shot it, the feed, team A's score.
void credit_team_a(DTMManagerScript& dtm, const host::Object& bot, int shooterID, bool voice) {
    dtm.IncreamntInTeamAKillsCounter(shooterID);
    // Only rolls of 0 and 1 play the voice line. The voice flag is tested first, so a companion's
    // kill draws no random number.
    if (voice && host::random::range(0, 5) < 2) {
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerGivingHit();
    }
    kill_feed(dtm.TeamAName(shooterID), dtm.TeamBName(team_b_index(bot)));
    dtm.DoIncrementInTeamAKills();
}

}  // namespace

// The value -1 equals none of the modes tested here (0 solo, 1 team, 2 free for all), so without a
// holder each comparison with a mode is false.
int GameManagerScript::Mode() const {
    const MMStatsHolder* h = host::shared(mmStatsHolder, MMStatsHolder::Instance);
    return h ? h->selectedMode : -1;
}

void GameManagerScript::on_create() {
    shs = host::shared(SoundHandlerScript::Insatnce);
    mmStatsHolder = host::shared(mmStatsHolder, MMStatsHolder::Instance);
    bgSource = tagged_source("BGSource");
    sfxSource = tagged_source("SFXSource");

    const float music = host::prefs().get_float(key::music);
    host::log(host::cat(music, " music "));
    if (bgSource) bgSource->volume = music;

    MMStatsHolder* h = mmStatsHolder.get();
    if (!h) {
        refuse("GameManagerScript: no selection holder; no mode content switched on");
    } else if (h->selectedMode == 2) {
        host::log("Free For All Mode");
    } else if (h->selectedMode == 1) {
        host::log("TDM Mode");
        set_shown(TDMManager, true);
        // An environment id outside the list gives null, and then no environment is switched on.
        if (host::Object* env =
                object_at(TDMEnvDataHolde, h->selectedEnvID, "GameManagerScript.TDMEnvDataHolde: no entry"))
            env->set_shown(true);
    } else if (h->selectedMode == 0) {
        host::log("Solo Mode");
        host::time::set_scale(1.0f);
        // Solo takes its layout from the selected level's own envID, not from selectedEnvID as
        // team mode does, so several levels can share one layout.
        if (const _LevelStats* level = h->Level(h->selectedLevelID)) {
            if (host::Object* layout = object_at(levelPlacementHolder, level->envID,
                                                 "GameManagerScript.levelPlacementHolder: no entry"))
                layout->set_shown(true);
        }
        // The search comes after the layout is switched on, because a handler inside a hidden
        // layout might not be found. Whichever source is found supplies the total that
        // SetEnemyCounter compares the kills with.
        if (SoloModeHandlerScript* solo = host::find_object_of_type<SoloModeHandlerScript>()) {
            totalInLevelEnemy = solo->enemiesInSelectedLevel;
        } else if (const LevelPlacemenetManager* placement = host::shared(LevelPlacemenetManager::Instance)) {
            // A designed level counts its own enemies; its placement manager ends it.
            totalInLevelEnemy = placement->enemyInSelectedLevel;
        } else {
            refuse("GameManagerScript: no SoloModeHandlerScript in the solo layout");
        }
        // Level ids start at 0, so id 4 reads as "Level : 5".
        if (levelsCounters) levelsCounters->text = host::cat("Level : ", h->selectedLevelID + 1);
    }
    // Done in every mode: this text is the starting value that CashLabel later parses and counts
    // up from.
    if (InGameCashCounter) InGameCashCounter->text = host::str(host::prefs().get_int(key::haveCoins));
}

void GameManagerScript::on_enable() {
    // Claims the slot only while it is empty, so a second manager does not displace the first.
    Instance.claim_if_empty(this);
    if (SoundHandlerScript* s = host::shared(shs, SoundHandlerScript::Insatnce)) s->TriggerGameplay(0);
    if (const MMStatsHolder* h = host::shared(mmStatsHolder, MMStatsHolder::Instance)) {
        if (h->selectedEnvID == 4)
            host::log("HERE!");
        else if (h->selectedEnvID == 0)
            host::log(host::cat("In ", h->selectedEnvID, " Env"));
    }
    // Draws the starting count, such as 0/8. This first call lowers aliveEnemies by one like any
    // other, so the handler's starting value has to allow for it.
    if (Mode() == 0) SetEnemyCounter();
}

// Reads the kill count but does not raise it; ApplyDeathRule does that, and has to run before the
// death event for the new kill to show. With a solo handler present, each call in solo mode lowers
// aliveEnemies by one, so an extra call made just to redraw the label would shift the spawning.
void GameManagerScript::SetEnemyCounter() {
    if (Mode() != 0) return;
    if (enemiesCounter) enemiesCounter->text = host::cat(totalKilledEnemies, "/", totalInLevelEnemy);
    host::Animator* anim =
        enemiesCounter ? enemiesCounter->object().get_component<host::Animator>() : nullptr;
    SoloModeHandlerScript* solo = host::find_object_of_type<SoloModeHandlerScript>();
    // With a total of 8, the seventh kill shows 7/8 and triggers the add animation; the eighth
    // stops the animator, turns the text green and completes the mission. The test is for
    // equality, so a count beyond the total does not complete it again.
    if (totalKilledEnemies == totalInLevelEnemy) {
        if (anim) anim->stop();
        if (enemiesCounter) enemiesCounter->color = host::Color{0.0f, 1.0f, 0.0f, 1.0f};
        if (solo) solo->ShowMissionCompleteScreen();
    } else if (anim) {
        anim->set_trigger("isAdd");
    }
    if (!solo) return;
    // The kill count is handed over before SpawnEnemy is called, so the handler spawns with the
    // current number.
    solo->killedEnemies = totalKilledEnemies;
    solo->aliveEnemies -= 1;
    // Only reaching exactly 0 asks for a spawn: going from 1 to 0 does, going from 0 to -1 does
    // not.
    if (solo->aliveEnemies == 0) {
        solo->SpawnEnemy();
        host::log("Enemies Being Spawned");
    }
}

void GameManagerScript::CountDeathOf(host::Object& enemy) {
    auto* hc = enemy.get_component<pkg::shooter::HealthController>();
    if (!hc) return;
    // The callback holds a Ref and not a bare pointer, so a death that comes after the manager is
    // gone finds null and does nothing.
    hc->onDead.subscribe(this, [manager = host::Ref<GameManagerScript>(this)](host::Object*) {
        if (GameManagerScript* m = manager.get()) m->SetEnemyCounter();
    });
}

// While the headshot object is still visible, a further headshot is neither counted nor announced,
// so totalHeadshot counts announcements rather than hits. The object must be hidden elsewhere
// before the next one counts. Team mode skips all of this.
void GameManagerScript::TriggerHeadshot() {
    if ((headshot && headshot->shown_self()) || Mode() == 1) return;
    ++totalHeadshot;
    set_shown(headshot, true);
    if (SoundHandlerScript* s = host::shared(shs, SoundHandlerScript::Insatnce)) s->TriggerHeadShotSFX();
}

void GameManagerScript::EnablingEnemies() {
    invoke("EnemyEnableWithDelay", 0.5);
}

// Shows just the container's first child and leaves any others as they are; a missing or empty
// container is ignored.
void GameManagerScript::EnemyEnableWithDelay() {
    host::Object* container = host::find_with_tag("EnemyContainer");
    if (!container) return;
    if (host::Object* first = container->child(0)) first->set_shown(true);
}

void GameManagerScript::ToSetFpsController(bool toSet) {
    set_shown(FPSPlayerData, toSet);
}

void GameManagerScript::ResetPlayerFPSPosition(host::Object* playerPos) {
    if (!player || !playerPos) return;
    player->transform().set_position(playerPos->transform().position());
    player->transform().set_rotation(playerPos->transform().rotation());
}

void GameManagerScript::ResetPlayerModelPosition(host::Object* obj, host::Object* toSetPos) {
    if (!obj || !toSetPos) return;
    obj->transform().set_rotation(toSetPos->transform().rotation());
    obj->transform().set_position(toSetPos->transform().position());
}

const host::TemplateRef* GameManagerScript::GetEnemyWithID(int enemiyID) const {
    return at(Enemies, enemiyID, "GameManagerScript.Enemies: no entry");
}

const host::TemplateRef* GameManagerScript::GetRandomEnemy() const {
    const host::TemplateRef* t = pick(Enemies);
    if (!t) refuse("GameManagerScript.Enemies: no enemy templates");
    return t;
}

int GameManagerScript::RollDamage() const {
    return host::random::range(13, 21);
}

// The ids 0 and 1 differ only in style, both showing the same kind of roll, and no health is
// changed here. The roll is drawn before the id is tested, so an unknown id still uses up a random
// number.
void GameManagerScript::TriggerFloatingDamage(host::Object* gamObj, int id) {
    const int amount = RollDamage();
    if (id != 0 && id != 1) return;
    pkg::combat_text::show(host::str(amount),
                           id == 0 ? pkg::combat_text::Style::Hit : pkg::combat_text::Style::Critical, gamObj,
                           parentPopupTransform.get());
}

void GameManagerScript::StopCameraPath() {
    host::log("Resuming Aim");
}

void GameManagerScript::TriggerAds(int sceneID) {
    if (AdsWrapperScript* ads = host::shared(AdsWrapperScript::Instance)) ads->TriggerAdsByID(sceneID);
}

void GameManagerScript::SetMusic(host::Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    host::log(host::cat("Slider Value ", v));
    // Stored even when no music source was found, so the next manager's on_create starts with the
    // chosen volume.
    host::prefs().set_float(key::music, v);
    if (bgSource) bgSource->volume = v;
}

void GameManagerScript::SetSound(host::Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    host::log(host::cat("Slider Value ", v));
    host::prefs().set_float(key::sound, v);
    if (sfxSource) sfxSource->volume = v;
}

void GameManagerScript::PlayerHealthRefiller() {
    if (player) {
        // Asks for a flat 500 instead of adding to the health that is left.
        if (auto* hc = player->get_component_in_children<pkg::shooter::HealthController>(true))
            hc->set_health(500);
    }
    host::log("Respawned Player");
}

void GameManagerScript::EnablingWeaponPickUp(host::Object* pos) {
    host::log("In Pickup!");
    // A pickup already on show is not moved, so it cannot jump to a new place while visible.
    // Otherwise the holder is placed before the pickup is shown.
    if (!weaponPickUp || weaponPickUp->shown_self()) return;
    if (weaponPickHolder && pos) {
        weaponPickHolder->transform().set_position(pos->transform().position());
        weaponPickHolder->transform().set_rotation(pos->transform().rotation());
    }
    weaponPickUp->set_shown(true);
}

void GameManagerScript::AddCashInGame() {
    // A sequence ends when its object is hidden, so none is started on a hidden manager.
    if (!object().shown()) return;
    start_sequence(CashLabel());
}

// Rolls the cash label up in ten steps over about 0.2 s, each adding between 10 and 70. Only the
// text changes; no pref is written. The text itself is the running value, so the runs of two quick
// kills add up: from 100, ten steps of 20 give 300.
host::Sequence GameManagerScript::CashLabel() {
    for (int i = 0; i < 10; ++i) {
        co_await host::wait(0.02);
        // Tested again after each wait, since the label may disappear while the sequence sleeps.
        if (!InGameCashCounter) continue;
        const int shown = ParseCoins(InGameCashCounter->text);
        InGameCashCounter->text = host::str(AddCoins(shown, host::random::range(10, 70)));
    }
}

// Acts only on characters with a TPS_EnemyHandlerScript; any other death leaves at once. Effects
// and totals come first and the squad credit last, so the returns further down cut off nothing but
// the credit.
void GameManagerScript::ApplyDeathRule(pkg::shooter::HealthController& dead) {
    host::Object& who = dead.object();
    auto* bot = who.get_component<TPS_EnemyHandlerScript>();
    if (!bot) return;
    set_shown(bot->hCanvas, false);
    GameManagerScript* gm = host::shared(Instance);
    if (gm) ++gm->totalKilledEnemies;
    host::log("EnemyDieHere");
    // The smoke op is called by name 2 s after the death. The body is removed only after 5 s, so
    // the bot is still there when the call arrives.
    bot->invoke("SetRandomSmoke", 2.0);
    bot->EnableCoinEffect();
    if (gm) gm->AddCashInGame();
    host::Prefs& p = host::prefs();
    // This total is kept in the prefs across matches and rises even without a manager, whereas
    // totalKilledEnemies belongs to one manager.
    p.set_int(key::PlayerKills, AddCoins(p.get_int(key::PlayerKills), 1));
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerDieSFX();
    host::remove(&who, 5.0);
    // The squad credits; without a squad manager in the scene only the log lines remain.
    DTMManagerScript* dtm = host::shared(DTMManagerScript::Instance);
    if (const auto* mate = who.get_component<PlayerCompanionHandlerScript>()) {
        host::log(host::cat("DEATH! SB :", dead.shootByID));
        // The id's meaning depends on the victim: on a companion 1 stands for an enemy bot, while
        // in the switch below it stands for the player. Any other value ends here without a
        // credit.
        if (dead.shootByID != 1) return;
        host::log(host::cat("Death By Enemy ! Who's Own ID is : ", dead.shooterID));
        if (!dtm) return;
        dtm->IncreamntInTeamBKillsCounter(dead.shooterID);
        kill_feed(dtm->TeamBName(dead.shooterID), dtm->TeamAName(mate->companionID));
        dtm->DoIncrementInTeamBKills();
        return;
    }
    // Both cases credit team A and differ only in the voice line, which just the player's kills
    // can set off. Another id, such as 0, scores for nobody.
    switch (dead.shootByID) {
        case 1:
            host::log("Shooted By Player!");
            if (dtm) credit_team_a(*dtm, who, dead.shooterID, true);
            break;
        case 2:
            host::log(host::cat("Shooted By Companion ! Who's Own ID is :", dead.shooterID));
            if (dtm) credit_team_a(*dtm, who, dead.shooterID, false);
            break;
        default:
            break;
    }
}

// Sorts the hit by the collider's tag. Each later hit that records ids overwrites the earlier
// ones, so the last one recorded decides whom ApplyDeathRule credits.
void GameManagerScript::ApplyHitRule(pkg::shooter::Projectile& p, host::Collider& hit) {
    host::Object& o = hit.object();
    if (o.compare_tag("Enemy")) {
        using pkg::combat_text::Style;
        // The pop-up is decoration: its number and style are separate rolls, neither taken from
        // the projectile's damage. A roll of 3 gives Critical, 5 gives Miss, and 6 or more gives
        // Heal.
        const int r = host::random::range(0, 9);
        const Style style = r <= 1   ? Style::Hit
                            : r <= 3 ? Style::Critical
                            : r <= 5 ? Style::Miss
                                     : Style::Heal;
        pkg::combat_text::show(host::str(host::random::range(10, 99)), style, &o);
        // An object with a health controller of its own is taken as the body. Only one without it
        // is tested as a head, whose controller is looked for on a parent.
        if (auto* hc = o.get_component<pkg::shooter::HealthController>()) {
            hc->shootByID = p.shootByID;
            hc->shooterID = p.shooterID;
        } else if (o.get_component<EnemyHeadshot>()) {
            // A headshot needs a live target: the head of a bot that is already down counts nothing.
            const auto* target = o.get_component_in_parent<pkg::shooter::HealthController>();
            if (target && target->is_dead()) return;
            p.isHeadshot = true;
            if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->TriggerHeadshot();
        }
    } else if (o.compare_tag("CompanionAI")) {
        // Searched for up through the parents, as the tagged collider may be just a part of the
        // companion.
        if (auto* hc = o.get_component_in_parent<pkg::shooter::HealthController>()) {
            hc->shootByID = p.shootByID;
            hc->shooterID = p.shooterID;
        }
    } else if (o.compare_tag("Headshot")) {
        host::log("Yeaaaa!");
    }
}

// Claims only its own class's slot and does not call the base version, so there is no gameplay
// sound and no first SetEnemyCounter. As on_create is empty too, Mode() depends on the shared
// MMStatsHolder::Instance.
void GameManagerScriptForGang::on_enable() {
    Instance.claim_if_empty(this);
}

}  // namespace game
