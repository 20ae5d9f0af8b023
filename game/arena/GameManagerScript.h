#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/audio.h"
#include "host/ui.h"

namespace pkg::shooter {
class CharacterMotor;
class HealthController;
class Projectile;
}  // namespace pkg::shooter
namespace host {
class Collider;
}

namespace game {

class MMStatsHolder;
class SoundHandlerScript;

// The arena scene's match manager: switches on the chosen mode's content, keeps the match's kill and
// headshot counts, runs the solo enemy counter and owns the match rules the shooter package applies.
class GameManagerScript : public host::Behaviour {
    HOST_COMPONENT(GameManagerScript, host::Behaviour)
public:
    static host::ClassSlot<GameManagerScript> Instance;

    std::vector<host::TemplateRef> Enemies;
    int totalKilledEnemies = 0;
    int totalHeadshot = 0;
    host::Ref<host::Object> player;
    std::vector<host::Ref<host::Object>> FPSPlayerData;
    host::Ref<pkg::shooter::CharacterMotor> playerHandler;
    std::vector<host::Ref<host::Object>> levelPlacementHolder;
    std::vector<host::Ref<host::Object>> TDMEnvDataHolde;
    host::Ref<host::Object> TDMManager;
    std::vector<host::Ref<host::Object>> FFAEnvDataHolde;
    host::Ref<host::Object> headshot;
    host::Ref<host::Text> enemiesCounter;
    int totalInLevelEnemy = 0;
    host::Ref<SoundHandlerScript> shs;
    host::Ref<MMStatsHolder> mmStatsHolder;
    host::Ref<host::AudioSource> bgSource;
    host::Ref<host::AudioSource> sfxSource;
    host::Ref<host::Slider> musicSlider;
    host::Ref<host::Slider> sfxSlider;
    host::Ref<host::Text> levelsCounters;
    host::Ref<host::Text> InGameCashCounter;
    host::Ref<host::Object> weaponPickHolder;
    host::Ref<host::Object> weaponPickUp;
    host::Ref<host::Object> parentPopupTransform;

    void on_create() override;
    void on_enable() override;

    void SetEnemyCounter();
    // Runs the counter once for each death of the enemy (its death event, bound when the copy is made).
    void CountDeathOf(host::Object& enemy);
    void TriggerHeadshot();
    void EnablingEnemies();
    void EnemyEnableWithDelay();
    void ToSetFpsController(bool toSet);
    void SwitchToFPSController() { ToSetFpsController(true); }
    void ResetPlayerFPSPosition(host::Object* playerPos);
    void ResetPlayerModelPosition(host::Object* object, host::Object* toSetPos);
    // Null (with a log line) when the list has no such entry.
    const host::TemplateRef* GetEnemyWithID(int enemiyID) const;
    const host::TemplateRef* GetRandomEnemy() const;
    int RollDamage() const;
    void TriggerFloatingDamage(host::Object* gamObj, int id);
    void StopCameraPath();
    void ResumeCameraPath() {}
    void ToSetTouchSensitivity(float /*amount*/) {}
    void TriggerAds(int sceneID);
    void SetMusic(host::Slider* slider);
    void SetSound(host::Slider* slider);
    void PlayerHealthRefiller();
    void EnablingWeaponPickUp(host::Object* pos);
    void AddCashInGame();

    // The selection holder's mode, or -1 without a holder.
    int Mode() const;

    // The match rules: what a character's death and a projectile's hit do.
    static void ApplyDeathRule(pkg::shooter::HealthController& dead);
    static void ApplyHitRule(pkg::shooter::Projectile& projectile, host::Collider& hit);

private:
    host::Sequence CashLabel();
};

// The same manager for the gang scenes, without the creation-time setup.
class GameManagerScriptForGang : public GameManagerScript {
    HOST_COMPONENT(GameManagerScriptForGang, GameManagerScript)
public:
    static host::ClassSlot<GameManagerScriptForGang> Instance;

    void on_create() override {}
    void on_enable() override;
};

}  // namespace game
