#include "game/profile/MMStatsHolder.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<MMStatsHolder> MMStatsHolder::Instance;

HOST_RECORD(_LevelStats) {
    r.field<&_LevelStats::LevelNo>("LevelNo");
    r.field<&_LevelStats::envID>("envID");
    r.field<&_LevelStats::enemiesInLevel>("enemiesInLevel");
    r.field<&_LevelStats::isRandonEnemies>("isRandonEnemies");
    r.field<&_LevelStats::levelType>("levelType");
}

HOST_REGISTER(MMStatsHolder) {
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
    r.op<&MMStatsHolder::ReductAmountM>("ReductAmountM");
}

void MMStatsHolder::on_create() {
    if (Instance.claim_if_empty(this)) {
        host::keep_across_loads(&object());
    } else if (Instance.get() != this) {
        host::remove(&object());
        return;
    }
    shs = host::shared(SoundHandlerScript::Insatnce);
}

int MMStatsHolder::AddCoins(int balance, long long amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int MMStatsHolder::ParseCoins(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

int MMStatsHolder::CoinStep(int amount) {
    return std::max(1, amount / 10);
}

const _LevelStats* MMStatsHolder::Level(int index) const {
    return at(LevelsData, index, "MMStatsHolder: no level record");
}

const std::string* MMStatsHolder::EnvScene(int index) const {
    return at(envSceneName, index, "MMStatsHolder: no arena scene");
}

host::Sequence MMStatsHolder::AddTotalCoins(int amount, host::Ref<host::Text> achievedCoinsTM) {
    host::log("T_TC ");
    host::Prefs& p = host::prefs();
    p.set_int(key::haveCoins, AddCoins(p.get_int(key::haveCoins), amount));
    return CountCoins(amount, std::move(achievedCoinsTM), +1);
}

host::Sequence MMStatsHolder::ReductCash(int amount, host::Ref<host::Text> achievedCoinsTM) {
    return CountCoins(amount, std::move(achievedCoinsTM), -1);
}

void MMStatsHolder::ReductAmountM(int amount_, host::Text* achievedCoinsTM_) {
    start_sequence(ReductCash(amount_, host::Ref<host::Text>(achievedCoinsTM_)));
}

host::Sequence MMStatsHolder::CountCoins(int amount, host::Ref<host::Text> label, int sign) {
    const int step = CoinStep(amount);
    const bool has_label = static_cast<bool>(label);
    for (long long i = 0; i < amount; i += step) {
        if (sign > 0) host::log("T_TC IN");
        co_await host::wait_real(0.05);
        // The label may belong to a menu scene that has gone; the holder outlives it.
        if (has_label) {
            if (host::Text* t = label.get())
                t->text = host::str(AddCoins(ParseCoins(t->text), static_cast<long long>(sign) * step));
        }
        if (SoundHandlerScript* router = host::shared(SoundHandlerScript::Insatnce)) router->CoinsAdOnSFX();
    }
}

}  // namespace game
