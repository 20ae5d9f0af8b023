/*
 * Seeds the preference store with starting values when the profile has no marker yet. The v1.0 key
 * is that marker: it is tested before the writes and set after them, so a second enable normally
 * returns early. With isCleared set, the store is wiped first, which removes the marker and makes
 * the same call write the defaults again.
 */
#include "game/profile/GameplayStatistic.h"

#include "game/profile/Keys.h"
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
    // This test has to follow the wipe; tested earlier, an old marker would end the method with an
    // empty store.
    if (p.get_int(key::v1_0) != 0) return;
    host::log("Reset");
    // Sensitivity and the two volumes are floats; the rest are ints except the player name, and
    // readers should use the matching type.
    p.set_float(key::sensitivity, 1.0f);
    p.set_int(key::EquipWeapon, 17);
    p.set_int(key::isAutoFire, 0);
    p.set_int(key::MMT, 0);
    p.set_int(key::isSound, 0);
    p.set_int(key::GrenadeCounter, 3);
    p.set_int(key::MediKitCounter, 3);
    p.set_int(key::EquipedWeaponID, 17);
    p.set_int(key::haveCoins, 1000);
    p.set_int(key::Pistol_1, 1);
    p.set_int(key::isRifle, 1);
    p.set_int(key::isShotgun, 0);
    p.set_int(key::isSniper, 0);
    p.set_int(key::isRPG, 0);
    p.set_int(key::WeaponSelected, 1);
    p.set_float(key::music, 0.6f);
    p.set_float(key::sound, 0.5f);
    // Gives a new profile a random numeric suffix, for example Moxie_4821.
    p.set_string(key::PlayerName, host::cat("Moxie_", host::random::range(111, 1235456)));
    p.set_int(key::playerIconID, 3);
    p.set_int(key::SelectedFlagID, 11);
    p.set_int(key::PlayerKills, 0);
    p.set_int(key::PlayerHeadshots, 0);
    p.set_int(key::isMoxie_1, 1);
    p.set_int(key::isMoxie_2, 0);
    p.set_int(key::isMoxie_3, 0);
    p.set_int(key::isMoxie_4, 0);
    p.set_int(key::CharacterSelected, 0);
    p.set_int(key::isCompanion_1, 1);
    p.set_int(key::isCompanion_2, 1);
    p.set_int(key::isCompanion_3, 1);
    p.set_int(key::SelectedCompanion, 0);
    p.set_int(key::isTDMT, 0);
    p.set_int(key::PlayerKillRank, 0);
    p.set_int(key::PlayerHeadshotRank, 0);
    p.set_int(key::isTDMPlayed, 0);
    // Last, so that an interrupted initialisation is redone in full.
    p.set_int(key::v1_0, 1);
}

}  // namespace game
