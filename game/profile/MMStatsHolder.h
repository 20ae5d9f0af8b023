#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace game {

enum class LevelType { None = 0, SniperBase = 1, BuddyBase = 2 };
HOST_ENUM(LevelType, "None", "SniperBase", "BuddyBase")

// One solo level.
struct _LevelStats {
    HOST_RECORD_DECL
    std::string LevelNo;
    int envID = 0;
    int enemiesInLevel = 0;
    bool isRandonEnemies = false;
    LevelType levelType = LevelType::None;

    _LevelStats() = default;
    _LevelStats(std::string levelNo, int env, int enemies, bool randomEnemies, LevelType type)
        : LevelNo(std::move(levelNo)),
          envID(env),
          enemiesInLevel(enemies),
          isRandonEnemies(randomEnemies),
          levelType(type) {}
    void FillInfo(int env, int enemies, LevelType type) {
        envID = env;
        enemiesInLevel = enemies;
        levelType = type;
    }
};

// One squad member.
struct PlayerInfo {
    HOST_RECORD_DECL
    int playerID = 0;
    std::string playerName;
    const host::Picture* playerFlagSprite = nullptr;
    int playerKills = 0;
    int playerDeaths = 0;

    PlayerInfo() = default;
    PlayerInfo(int id, std::string name, const host::Picture* flag)
        : playerID(id), playerName(std::move(name)), playerFlagSprite(flag) {}
    void FillInfo(int id, std::string name, const host::Picture* flag, int kills, int deaths) {
        playerID = id;
        playerName = std::move(name);
        playerFlagSprite = flag;
        playerKills = kills;
        playerDeaths = deaths;
    }
};

// One rank board entry.
struct PlayerRankInfo {
    HOST_RECORD_DECL
    int playerID = 0;
    std::string playerName;
    int playerFlagID = 0;
    int playerKills = 0;
    int playerHeadshots = 0;

    PlayerRankInfo() = default;
    PlayerRankInfo(int id, std::string name, int flag, int kills, int headshots)
        : playerID(id),
          playerName(std::move(name)),
          playerFlagID(flag),
          playerKills(kills),
          playerHeadshots(headshots) {}
    void FillInfo(int id, std::string name, int flag, int kills, int headshots) {
        *this = PlayerRankInfo(id, std::move(name), flag, kills, headshots);
    }
};

// The arena shooter's selections, carried across scene loads by the first holder created.
class MMStatsHolder : public host::Behaviour {
    HOST_COMPONENT(MMStatsHolder, host::Behaviour)
public:
    static host::ClassSlot<MMStatsHolder> Instance;

    int selectedPlayerID = 0;
    int selectedLevelID = 0;
    int selectedEnvID = 0;
    int selectedMode = 0;
    std::vector<std::string> envSceneName;
    int totalPlayer = 0;
    bool isDTM = false;
    std::vector<std::string> TeamANames;
    std::vector<std::string> TeamBNames;
    std::vector<const host::Picture*> TeamAFlagSprites;
    std::vector<const host::Picture*> TeamBFlagSprites;
    std::vector<_LevelStats> LevelsData;
    // The scene's arena sound router, found when the holder is created. The profile subsystem knows no
    // router class, so it is held as a component found by class name; it goes empty with the menu scene.
    host::Ref<host::Component> shs;

    void on_create() override;

    // The counts sound each step through the coin step cue (game/common/coins.h), which reaches the
    // scene's live router: the holder outlives the menu scene it was created with, and the profile
    // subsystem knows no sound router.
    // The coin-gain count: adds the amount to "haveCoins" at once, whatever its sign, and counts the label
    // up in real time; the caller runs it.
    host::Sequence AddTotalCoins(int amount, host::Ref<host::Text> achievedCoinsTM);
    // Counts the label down on the holder; the balance was already charged.
    void ReductAmountM(int amount_, host::Text* achievedCoinsTM_);
    host::Sequence ReductCash(int amount, host::Ref<host::Text> achievedCoinsTM);

    // The level record and arena scene name for an index, or null (with a log line) when out of range.
    const _LevelStats* Level(int index) const;
    const std::string* EnvScene(int index) const;
};

}  // namespace game
