#include "game/profile/GameplayStatistic.h"

#include "game/profile/Preferences.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

HOST_REGISTER(GameplayStatistic) {
    r.field<&GameplayStatistic::isCleared>("isCleared");
}

void GameplayStatistic::on_enable() {
    host::Prefs& p = host::prefs();
    if (isCleared) {
        p.delete_all();
        // A record created earlier this run would otherwise keep the wiped values and write them back.
        Preferences::ReloadIfCreated();
    }
    if (p.get_int("v1.0") != 0) return;
    host::log("Reset");
    p.set_float("sensitivity", 1.0f);
    p.set_int("EquipWeapon", 17);
    p.set_int("isAutoFire", 0);
    p.set_int("MMT", 0);
    p.set_int("isSound", 0);
    p.set_int("GrenadeCounter", 3);
    p.set_int("MediKitCounter", 3);
    p.set_int("EquipedWeaponID", 17);
    p.set_int("haveCoins", 1000);
    p.set_int("Pistol_1", 1);
    p.set_int("isRifle", 1);
    p.set_int("isShotgun", 0);
    p.set_int("isSniper", 0);
    p.set_int("isRPG", 0);
    p.set_int("WeaponSelected", 1);
    p.set_float("music", 0.6f);
    p.set_float("sound", 0.5f);
    p.set_string("PlayerName", host::cat("Moxie_", host::random::range(111, 1235456)));
    p.set_int("playerIconID", 3);
    p.set_int("SelectedFlagID", 11);
    p.set_int("PlayerKills", 0);
    p.set_int("PlayerHeadshots", 0);
    p.set_int("isMoxie_1", 1);
    p.set_int("isMoxie_2", 0);
    p.set_int("isMoxie_3", 0);
    p.set_int("isMoxie_4", 0);
    p.set_int("CharacterSelected", 0);
    p.set_int("isCompanion_1", 1);
    p.set_int("isCompanion_2", 1);
    p.set_int("isCompanion_3", 1);
    p.set_int("SelectedCompanion", 0);
    p.set_int("isTDMT", 0);
    p.set_int("PlayerKillRank", 0);
    p.set_int("PlayerHeadshotRank", 0);
    p.set_int("isTDMPlayed", 0);
    // Last, so that an interrupted initialisation is redone in full.
    p.set_int("v1.0", 1);
}

}  // namespace game
