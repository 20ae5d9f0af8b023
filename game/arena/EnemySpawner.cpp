/*
 * Creates an enemy at its own position and then hides itself. A timed spawner starts Spawn on
 * enable; a kill-based one polls the manager's kill count each frame and starts it once the count
 * is reached. Spawn waits, chooses a template, sets the bot's health and hands the copy to the
 * manager for death counting.
 */
#include "game/arena/EnemySpawner.h"

#include <algorithm>

#include "game/arena/GameManagerScript.h"
#include "game/arena/TPS_EnemyHandlerScript.h"
#include "game/common/refuse.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(EnemySpawner) {
    r.field<&EnemySpawner::enemyTemplate>("enemyTemplate");
    r.field<&EnemySpawner::spawnTime>("spawnTime").range(0.0, 1e6);
    r.field<&EnemySpawner::health>("health").range(0.0, EnemySpawner::kMaxHealth);
    r.field<&EnemySpawner::isKillBaseEnabler>("isKillBaseEnabler");
    r.field<&EnemySpawner::isOnce>("isOnce");
    r.field<&EnemySpawner::spawnAfterNoOfKills>("spawnAfterNoOfKills");
    r.field<&EnemySpawner::isRandom>("isRandom");
    r.field<&EnemySpawner::isPistol>("isPistol");
    r.field<&EnemySpawner::isShotgun>("isShotgun");
    r.field<&EnemySpawner::isAssault>("isAssault");
    r.field<&EnemySpawner::isRifle>("isRifle");
    r.field<&EnemySpawner::isBoss>("isBoss");
    r.field<&EnemySpawner::GM>("GM");
}

void EnemySpawner::on_create() {
    if (!GM) GM = host::shared(GameManagerScript::Instance);
}

void EnemySpawner::on_enable() {
    if (!isKillBaseEnabler) start_sequence(Spawn());
}

void EnemySpawner::on_frame() {
    if (!isKillBaseEnabler || triggered_) return;
    const GameManagerScript* g = host::shared(GM, GameManagerScript::Instance);
    if (!g || g->totalKilledEnemies < spawnAfterNoOfKills) return;
    // Set before the sequence starts, as the count stays reached and later frames would otherwise
    // start another Spawn.
    triggered_ = true;
    start_sequence(Spawn());
}

host::Sequence EnemySpawner::Spawn() {
    // Delays above 50 are replaced by 3 seconds, so 60 becomes 3 while 50 is kept.
    if (spawnTime > 50.0f) spawnTime = 3.0f;
    co_await host::wait(spawnTime);
    GameManagerScript* g = host::shared(GM, GameManagerScript::Instance);
    // The first flag set in this order wins; with none, -1 keeps enemyTemplate.
    int chosen = -1;
    if (isRandom)
        chosen = host::random::range(0, 2);
    else if (isAssault)
        chosen = 2;
    else if (isPistol)
        chosen = 0;
    else if (isShotgun)
        chosen = 1;
    else if (isBoss)
        chosen = 3;
    else if (isRifle)
        chosen = 4;
    host::TemplateRef tmpl = enemyTemplate;
    if (chosen >= 0) {
        // A flagged type needs the manager; a plain enemyTemplate can spawn without it.
        const host::TemplateRef* t = g ? g->GetEnemyWithID(chosen) : nullptr;
        if (!t) co_return;
        tmpl = *t;
        if (!isRandom) enemyTemplate = tmpl;
    }
    if (!tmpl) {
        refuse("EnemySpawner: no enemy template");
        co_return;
    }
    host::Object* copy = host::instantiate(tmpl, transform().position(), transform().rotation());
    if (!copy) co_return;
    // The default of 50 is below 200 and so gets a random value, while 200 is kept; the result
    // stays in the field for later runs.
    if (health < 200.0f) health = static_cast<float>(host::random::range(250, 400));
    // Clamped before the cast: a health set past the range at run time must not wrap negative.
    const auto rounded = host::round_half_away(std::clamp(health, 0.0f, kMaxHealth));
    if (auto* bot = copy->get_component<TPS_EnemyHandlerScript>()) bot->SetHealth(static_cast<int>(rounded));
    if (g) g->CountDeathOf(*copy);
    object().set_shown(false);
}

}  // namespace game
