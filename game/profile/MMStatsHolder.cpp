/*
 * Keeps one set of match selections, level records and team lists alive across scene loads, and
 * starts the coin label counts. on_create first settles which object owns the Instance slot, and
 * only the owner goes on to look up the sound router. Level and EnvScene then hand out
 * range-checked pointers into the holder's lists, while the coin methods all pass through
 * CountCoins and differ in direction and key.
 */
#include "game/profile/MMStatsHolder.h"

#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/profile/Keys.h"
#include "host/World.h"

namespace game {

host::ClassSlot<MMStatsHolder> MMStatsHolder::Instance;

HOST_RECORD(_LevelStats) {
    r.field<&_LevelStats::LevelNo>("LevelNo");
    r.field<&_LevelStats::envID>("envID");
    r.field<&_LevelStats::enemiesInLevel>("enemiesInLevel");
    r.field<&_LevelStats::isRandonEnemies>("isRandonEnemies");
    r.field<&_LevelStats::levelType>("levelType");
}

HOST_RECORD(PlayerInfo) {
    r.field<&PlayerInfo::playerID>("playerID");
    r.field<&PlayerInfo::playerName>("playerName");
    r.field<&PlayerInfo::playerFlagSprite>("playerFlagSprite");
    // Counted by the squad match.
    r.state<&PlayerInfo::playerKills>("playerKills");
    r.state<&PlayerInfo::playerDeaths>("playerDeaths");
}

HOST_RECORD(PlayerRankInfo) {
    r.field<&PlayerRankInfo::playerID>("playerID");
    r.field<&PlayerRankInfo::playerName>("playerName");
    r.field<&PlayerRankInfo::playerFlagID>("playerFlagID");
    r.field<&PlayerRankInfo::playerKills>("playerKills");
    r.field<&PlayerRankInfo::playerHeadshots>("playerHeadshots");
}

HOST_REGISTER(MMStatsHolder) {
    r.slot<&MMStatsHolder::Instance>("Instance");
    r.field<&MMStatsHolder::selectedPlayerID>("selectedPlayerID");
    r.field<&MMStatsHolder::selectedLevelID>("selectedLevelID");
    r.field<&MMStatsHolder::selectedEnvID>("selectedEnvID");
    r.field<&MMStatsHolder::selectedMode>("selectedMode");
    r.field<&MMStatsHolder::envSceneName>("envSceneName");
    r.field<&MMStatsHolder::totalPlayer>("totalPlayer");
    r.field<&MMStatsHolder::isDTM>("isDTM");
    r.field<&MMStatsHolder::TeamANames>("TeamANames");
    r.field<&MMStatsHolder::TeamBNames>("TeamBNames");
    r.field<&MMStatsHolder::TeamAFlagSprites>("TeamAFlagSprites");
    r.field<&MMStatsHolder::TeamBFlagSprites>("TeamBFlagSprites");
    r.field<&MMStatsHolder::LevelsData>("LevelsData");
    r.state<&MMStatsHolder::shs>("shs");
    r.op<&MMStatsHolder::ReductAmountM>("ReductAmountM");
}

// The first holder claims the slot and is kept across loads. A later one, for example when the
// menu scene loads again, finds another owner, removes itself and returns before the router
// lookup.
void MMStatsHolder::on_create() {
    if (Instance.claim_if_empty(this)) {
        host::keep_across_loads(&object());
    } else if (Instance.get() != this) {
        host::remove(&object());
        return;
    }
    // The class may not be registered under this name; shs then keeps its empty reference.
    if (const host::ClassInfo* router = host::Registry::get().find("SoundHandlerScript"))
        shs = world().find_object_of_type(*router);
}

// The pointer leads into LevelsData, so don't hold it across a change to that list.
const _LevelStats* MMStatsHolder::Level(int index) const {
    return at(LevelsData, index, "MMStatsHolder: no level record");
}

const std::string* MMStatsHolder::EnvScene(int index) const {
    return at(envSceneName, index, "MMStatsHolder: no arena scene");
}

host::Sequence MMStatsHolder::AddTotalCoins(int amount, host::Ref<host::Text> achievedCoinsTM) {
    return CountCoins(amount, std::move(achievedCoinsTM), CoinCount::gain, std::string(key::haveCoins));
}

host::Sequence MMStatsHolder::ReductCash(int amount, host::Ref<host::Text> achievedCoinsTM) {
    return CountCoins(amount, std::move(achievedCoinsTM), CoinCount::loss, std::string());
}

// The sequence is started on this holder, so the count doesn't depend on the caller's object
// staying alive. The label is wrapped in a Ref first, because the count spans frames and a bare
// pointer could outlive the label.
void MMStatsHolder::ReductAmountM(int amount_, host::Text* achievedCoinsTM_) {
    start_sequence(ReductCash(amount_, host::Ref<host::Text>(achievedCoinsTM_)));
}

}  // namespace game
