/*
 * Runs a solo level from the selected level number to the last enemy sent. Enabling it fixes the
 * level's enemy total, puts that total into the onHoldEnemies stock, places the player and
 * schedules the first wave. A wave refreshes the spawn point list, then draws on the stock through
 * CreateEnemy, which picks a pose, copies a random template and sets health by level. The stock
 * must be filled before a wave runs, because a wave that finds it empty sets allEnemiesSpawned,
 * and later waves then return at once.
 */
#include "game/arena/SoloModeHandlerScript.h"

#include "game/arena/EnemySpawningPointDetector.h"
#include "game/arena/GameManagerScript.h"
#include "game/arena/TPS_EnemyHandlerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/refuse.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"
#include "packages/shooter/HealthController.h"

namespace game {

HOST_REGISTER(SoloModeHandlerScript) {
    r.state<&SoloModeHandlerScript::selectedLevelCount>("selectedLevelCount").copied();
    r.state<&SoloModeHandlerScript::enemiesInSelectedLevel>("enemiesInSelectedLevel").copied();
    r.field<&SoloModeHandlerScript::GM>("GM");
    r.field<&SoloModeHandlerScript::PSpawnHolder>("PSpawnHolder");
    r.field<&SoloModeHandlerScript::SSpawnHolder>("SSpawnHolder");
    r.field<&SoloModeHandlerScript::maxEnemiesToBeSpawn>("maxEnemiesToBeSpawn");
    r.state<&SoloModeHandlerScript::aliveEnemies>("aliveEnemies").copied();
    r.state<&SoloModeHandlerScript::killedEnemies>("killedEnemies").copied();
    r.state<&SoloModeHandlerScript::onHoldEnemies>("onHoldEnemies").copied();
    r.state<&SoloModeHandlerScript::EnemiesSpawnPoints>("EnemiesSpawnPoints").copied();
    r.state<&SoloModeHandlerScript::allEnemiesSpawned>("allEnemiesSpawned").copied();
    r.state<&SoloModeHandlerScript::msh>("msh");
    r.op<&SoloModeHandlerScript::SpawnPlayerOnRandomPlace>("SpawnPlayerOnRandomPlace");
    // The delayed calls ask for this operation by its string, so the name here and the one given
    // to invoke must stay the same.
    r.op<&SoloModeHandlerScript::SpawnEnemy>("SpawnEnemy");
    r.op<&SoloModeHandlerScript::UpdateEnemySpawnPoints>("UpdateEnemySpawnPoints");
    r.op<&SoloModeHandlerScript::CreateEnemy>("CreateEnemy");
    r.op<&SoloModeHandlerScript::ShowMissionCompleteScreen>("ShowMissionCompleteScreen");
}

// Level 10 with a roll of 30 gives 30 + 150 + 150 = 330. A sum of exactly 1000 is kept, but
// anything above jumps to 1100: at level 55 a roll of 20 gives 995, while a roll of 30 gives 1005
// and so 1100.
int SoloModeHandlerScript::EnemyHealth(int level, int roll) {
    const long long raw = static_cast<long long>(roll) + 15LL * level + 150;
    return raw > 1000 ? 1100 : static_cast<int>(raw);
}

void SoloModeHandlerScript::on_enable() {
    MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance, host::Fallback::none);
    msh = h;
    if (!h) {
        refuse("SoloModeHandlerScript: no selection holder; the level does not start");
        return;
    }
    selectedLevelCount = h->selectedLevelID;
    _LevelStats* level = at(h->LevelsData, selectedLevelCount, "SoloModeHandlerScript: no level record");
    // Without a record neither the player is placed nor a first wave scheduled.
    if (!level) return;
    if (level->isRandonEnemies) {
        // The upper bound of the range is left out, so level 5 gets 5 + (0 to 3) + 3, that is 8 to
        // 11 enemies.
        enemiesInSelectedLevel = selectedLevelCount + host::random::range(0, 4) + 3;
        // The rolled total goes back into the holder's record, so that the record and this
        // component agree on it.
        level->enemiesInLevel = enemiesInSelectedLevel;
    } else {
        enemiesInSelectedLevel = level->enemiesInLevel;
    }
    onHoldEnemies = enemiesInSelectedLevel;
    SpawnPlayerOnRandomPlace();
    invoke("SpawnEnemy", 3.0);
}

void SoloModeHandlerScript::SpawnPlayerOnRandomPlace() {
    if (!PSpawnHolder || PSpawnHolder->child_count() == 0) {
        refuse("SoloModeHandlerScript: no player spawn points");
        return;
    }
    const int i = host::random::range(0, static_cast<int>(PSpawnHolder->child_count()));
    if (GameManagerScript* g = host::shared(GM, GameManagerScript::Instance))
        g->ResetPlayerFPSPosition(PSpawnHolder->child(static_cast<std::size_t>(i)));
}

void SoloModeHandlerScript::SpawnEnemy() {
    if (allEnemiesSpawned) return;
    UpdateEnemySpawnPoints();
    constexpr int max_failed_copies = 3;
    int sent = 0;
    int failed = 0;
    // The limit is rolled anew at each check. The first two enemies pass whatever the roll, a
    // third needs a roll of 3, and a fourth is impossible.
    while (sent < host::random::range(2, 4)) {
        // Tested before each copy: a stock of 1 sends its enemy, and the next pass sets the flag.
        // If the stock runs out just as the wave ends, the flag waits for the next wave.
        if (onHoldEnemies <= 0) {
            host::log_error("Enemies Being All Spawned!");
            allEnemiesSpawned = true;
            return;
        }
        // Only an enemy that exists leaves the stock, or the level's total could never be reached.
        if (!CreateEnemy()) {
            // Failures add up over the whole wave, even with successes between them; enemies
            // already sent stay sent.
            if (++failed < max_failed_copies) continue;
            refuse("SoloModeHandlerScript: wave cut short; the next one comes in 3 s");
            invoke("SpawnEnemy", 3.0);
            return;
        }
        --onHoldEnemies;
        ++sent;
    }
}

void SoloModeHandlerScript::UpdateEnemySpawnPoints() {
    // Cleared first, so that without a detector CreateEnemy sees an empty list and turns to
    // SSpawnHolder instead of using old points.
    EnemiesSpawnPoints.clear();
    if (auto* d = host::find_object_of_type<EnemySpawningPointDetector>())
        EnemiesSpawnPoints = d->GetEnemiesSpawningPoints();
}

bool SoloModeHandlerScript::CreateEnemy() {
    host::Vec3 pos = transform().position();
    host::Quat rot = transform().rotation();
    std::vector<host::Object*> points;
    // Empty references are dropped here because the chosen point is dereferenced without a further
    // check.
    for (const auto& p : EnemiesSpawnPoints)
        if (p) points.push_back(p.get());
    if (points.empty() && SSpawnHolder)
        for (host::Object* c : SSpawnHolder->children()) points.push_back(c);
    if (host::Object* const* point = pick(points)) {
        pos = (*point)->transform().position();
        rot = (*point)->transform().rotation();
    } else {
        // Better an enemy at the handler than one lost from the level's stock.
        refuse("SoloModeHandlerScript: no enemy spawn point; spawning at the handler");
    }
    GameManagerScript* g = host::shared(GM, GameManagerScript::Instance);
    // The template is null whenever the manager is, so the test below also guards the later use of
    // g.
    const host::TemplateRef* tmpl = g ? g->GetRandomEnemy() : nullptr;
    if (!tmpl || !*tmpl) {
        refuse("SoloModeHandlerScript: no enemy template; enemy not created");
        return false;
    }
    host::Object* copy = host::instantiate(*tmpl, pos, rot);
    if (!copy) {
        refuse("SoloModeHandlerScript: enemy copy failed; enemy not created");
        return false;
    }
    if (auto* bot = copy->get_component<TPS_EnemyHandlerScript>())
        bot->SetHealth(EnemyHealth(selectedLevelCount, host::random::range(20, 50)));
    // Reached only with a real copy, so failed attempts change neither the death tracking nor
    // aliveEnemies.
    g->CountDeathOf(*copy);
    ++aliveEnemies;
    return true;
}

void SoloModeHandlerScript::ShowMissionCompleteScreen() {
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce))
        ui->TriggerScreen(UIManagerScript::MissionComplete, 7.0f);
    else
        refuse("SoloModeHandlerScript: no UIManagerScript; mission complete screen not shown");
}

}  // namespace game
