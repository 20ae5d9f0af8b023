#pragma once

#include <string>
#include <vector>

#include "game/profile/MMStatsHolder.h"
#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/ui.h"

namespace pkg::shooter {
class AIShooter;
class HealthBar;
class HealthController;
}  // namespace pkg::shooter

namespace game {

// The squad match (team deathmatch) in an arena: one record per member of each team, identified by
// (team, index) with the player at index 1 of team A; the two scores; the bots' respawns and the player's.
class DTMManagerScript : public host::Behaviour {
    HOST_COMPONENT(DTMManagerScript, host::Behaviour)
public:
    static host::ClassSlot<DTMManagerScript> Instance;

    // The score that ends the match (45 kills) is the first above this.
    static constexpr int last_score_before_end = 44;
    static constexpr double respawn_delay = 10.0;  // seconds, scaled, from a bot's removal
    static constexpr double player_respawn_delay =
        5.0;                                   // seconds, scaled, from the HUD seeing the player down
    static constexpr int player_health = 500;  // what the squad HUD counts the player's health from

    host::Ref<host::Object> OwnPlayer;
    float playerHealth = 100.0f;
    float healthDivider = 10.0f;
    std::vector<const host::Picture*> flags;
    std::vector<host::Ref<host::Object>> objToDisable;
    std::vector<host::Ref<host::Object>> objToEnable;
    host::Ref<MMStatsHolder> msh;
    std::vector<host::TemplateRef> TDMEnemies;
    std::vector<PlayerInfo> teamAplayersData;
    std::vector<PlayerInfo> teamBplayersData;
    std::vector<host::Ref<host::Object>> teamAPos;
    std::vector<host::Ref<host::Object>> teamBPos;
    std::vector<host::TemplateRef> companionMembers;
    int TeamAKills = 0;
    int TeamBKills = 0;
    host::Ref<host::Text> teamAT;
    host::Ref<host::Text> teamBT;
    float healthIncrementAmount = 10.0f;
    host::Ref<host::Object> TDMCompletaionScreen;

    void on_create() override;
    void on_first_frame() override;

    void IncreamntInTeamAKillsCounter(int id);
    void IncreamntInTeamBKillsCounter(int id);
    void IncreamntInTeamADeathsCounter(int id);
    void IncreamntInTeamBDeathsCounter(int id);
    void DoIncrementInTeamAKills();
    void DoIncrementInTeamBKills();
    void EnableResultScreen();
    void SpawnTeamBCompanion(int companionID);
    void SpawnTeamACompanion(int companionID);
    void RespawnPlayer();
    void RePosMainPlayer();

    // A member's name, or "" when the team has no member of that index.
    std::string TeamAName(int id) const;
    std::string TeamBName(int id) const;
    // False while the manager cannot bring anyone back: switched off, or it or its scene is being torn
    // down (a removal, a scene unload).
    bool CanRespawn() const;

    // The squad's parts of the match rules (the shooter package's hooks): a bot's shot carries its team's
    // identity, and the player's HUD counts health from 500 and respawns the player when it runs out.
    static void BotShotIdentity(pkg::shooter::AIShooter& bot, int& shootByID, int& shooterID);
    static void PlayerHudHealth(pkg::shooter::HealthBar& hud, pkg::shooter::HealthController& health,
                                float& fill);

private:
    void Respawn(const std::vector<host::TemplateRef>& templates,
                 const std::vector<host::Ref<host::Object>>& points, int companionID, const char* what);
    host::Sequence SpawnObject(host::TemplateRef tmpl, host::Ref<host::Object> point, int companionID);
    host::Sequence PlayerRespawnAfter(host::Ref<pkg::shooter::HealthBar> hud);
};

}  // namespace game
