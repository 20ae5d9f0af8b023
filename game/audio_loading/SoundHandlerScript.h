/*
 * Declares a component that maps each cue to a clip and a source. The inline cues take a single
 * clip field, a list entry chosen by the caller's index through clip_at, or one chosen by
 * pick_clip, and pass it to one_shot on the effects source. Cues that change a source's state or
 * draw a random scale are defined out of line. The clip fields and lists are filled from outside
 * through the registered names, and a cue without its clip plays nothing.
 */
#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/audio.h"

namespace game {

// The arena shooter's sound router: three sources and one operation per named cue. One per scene.
class SoundHandlerScript : public host::Behaviour {
    HOST_COMPONENT(SoundHandlerScript, host::Behaviour)
public:
    using ClipList = std::vector<const host::Clip*>;

    // Claimed in on_create by the first router to find it empty; a later one removes its object
    // while the slot is held.
    static host::ClassSlot<SoundHandlerScript> Insatnce;

    // Selection, gameplay and end music share this source, so starting one replaces the clip of
    // another.
    host::Ref<host::AudioSource> bgSource;
    // Effects and voice lines all play here, so a change to its volume, or the stop in
    // TriggerWinLoss, concerns them together.
    host::Ref<host::AudioSource> otherSource;
    // Kept apart from bgSource so that the background can play on at a lower volume under the
    // dance clip.
    host::Ref<host::AudioSource> danceMusicSource;
    const host::Clip* mmBG = nullptr;
    const host::Clip* btnStoreSFX = nullptr;
    const host::Clip* btnLevelClickSFX = nullptr;
    const host::Clip* btnEnvClickSFX = nullptr;
    const host::Clip* carBlastSound = nullptr;
    ClipList weaponType;
    const host::Clip* LWSBG = nullptr;
    // A weaponID counts from 0 within the list of its own cue: with two pistol clips,
    // TriggerPistolSFX(1) plays the second and TriggerPistolSFX(2) is refused.
    ClipList pistolReadySFX, RifleReadySFX, SMGReadySFX, ShotgunReadySFX, SniperReadySFX, RPGReadySFX;
    const host::Clip* weaponSwitchSFX = nullptr;
    ClipList gameplayBG;
    // TriggerWinLoss uses its soundID as an index here, so reordering the entries changes which
    // end music a caller gets.
    ClipList missionCompleteFailedClips;
    const host::Clip* desDialogueSFX = nullptr;
    const host::Clip* btnOkAppear = nullptr;
    const host::Clip* btnPause = nullptr;
    const host::Clip* ironSightSFX = nullptr;
    const host::Clip* showInventorySFX = nullptr;
    const host::Clip* headshotSFX = nullptr;
    ClipList dieSFX, femaleDieSFX, femaleScreamingSFX, maleScreamingSFX;
    const host::Clip* playerDeadSound = nullptr;
    const host::Clip* btnForwardSFX = nullptr;
    const host::Clip* btnBackSFX = nullptr;
    const host::Clip* btnAddCoinSFX = nullptr;
    const host::Clip* btnNoSFX = nullptr;
    const host::Clip* btnYesSFX = nullptr;
    const host::Clip* btnNormalSFX = nullptr;
    const host::Clip* coinSFX = nullptr;
    const host::Clip* starSFX = nullptr;
    const host::Clip* typingSFX = nullptr;
    const host::Clip* timerTik = nullptr;
    ClipList weaponFireSfx;
    ClipList changeSFX;
    ClipList buttonClicks;
    ClipList hitCompanionMembersVO, hitEnemyMembersVO;
    ClipList matchWinVO, matchLossVO, takingLeadVO, losingLeadVO, reloadingVO, atStartVO, atGrenadeThrowVO;
    ClipList danceSFX;
    const host::Clip* tdmSlam = nullptr;
    ClipList apperingSFX;

    void on_create() override;

    void TriggerMMSelectionBG();
    void TriggerLWSelection();
    void TriggerGameplay(int soundID);
    void TriggerWinLoss(int soundID);
    void TriggerPlayerDeadSFX();
    // dSFXID is read only when toSet is true; any value will do for switching off.
    void SetDanceSFX(bool toSet, int dSFXID);
    void StopDanceSource();
    void TriggerStoreSFX() { one_shot(btnStoreSFX); }
    void TriggerLevelClickSFX() { one_shot(btnLevelClickSFX); }
    void TriggerEnvSFX() { one_shot(btnEnvClickSFX); }
    void TriggerBackSFX() { one_shot(btnBackSFX); }
    void TriggerForwardSFX() { one_shot(btnForwardSFX); }
    // Not to be confused with CoinsAdOnSFX: this one plays btnAddCoinSFX at full scale, the other
    // coinSFX at a random scale.
    void TriggerCoinAdOnSFX() { one_shot(btnAddCoinSFX); }
    void TriggerBtnYesSFX() { one_shot(btnYesSFX); }
    void TriggerBtnNoSFX() { one_shot(btnNoSFX); }
    void TriggerBtnNormalSFX() { one_shot(btnNormalSFX); }
    void TriggerBtnPauseSfx() { one_shot(btnPause); }
    void TriggerBtnAppearSFX() { one_shot(btnOkAppear); }
    void BtnClickSFX(int id) { one_shot(clip_at(buttonClicks, id)); }
    void TriggerChangeSFX(int sfxID) { one_shot(clip_at(changeSFX, sfxID)); }
    // Played at a scale of 0.4; the other inline cues use the default of 1.
    void TriggerWindowApperSFX() { one_shot(pick_clip(apperingSFX), 0.4f); }
    void TriggerShowInventorySFX() { one_shot(showInventorySFX); }
    void TriggerIronSightSFX() { one_shot(ironSightSFX); }
    void TriggerDesDialogueSFX() { one_shot(desDialogueSFX); }
    void TriggerTypingSFX();
    void TriggerPistolSFX(int weaponID) { one_shot(clip_at(pistolReadySFX, weaponID)); }
    void TriggerRifleSFX(int weaponID) { one_shot(clip_at(RifleReadySFX, weaponID)); }
    void TriggerSMGSFX(int weaponID) { one_shot(clip_at(SMGReadySFX, weaponID)); }
    void TriggerShotgunSFX(int weaponID) { one_shot(clip_at(ShotgunReadySFX, weaponID)); }
    void TriggerSniperSFX(int weaponID) { one_shot(clip_at(SniperReadySFX, weaponID)); }
    void TriggerRPGSFX(int weaponID) { one_shot(clip_at(RPGReadySFX, weaponID)); }
    void TriggerWeaponType(int weaponID) { one_shot(clip_at(weaponType, weaponID)); }
    void TriggerWeaponSelectionWeaponSFX(int id) { one_shot(clip_at(weaponFireSfx, id)); }
    void TriggerWeaponSwitchSFX() { one_shot(weaponSwitchSFX); }
    void CoinsAdOnSFX();
    void TriggerStarSFX();
    void TriggerTimerSFX() { one_shot(timerTik); }
    void TriggerHeadShotSFX();
    void TriggerDieSFX() { one_shot(pick_clip(dieSFX)); }
    void TriggerFemaleDieSFX() { one_shot(pick_clip(femaleDieSFX)); }
    void TriggerFemaleScreemingSFX() { one_shot(pick_clip(femaleScreamingSFX)); }
    void TriggerMaleScreemingSFX() { one_shot(pick_clip(maleScreamingSFX)); }
    void TriggerCarBlastSFX() { one_shot(carBlastSound); }
    // The list is named after who is hit, so giving a hit uses the enemy lines and getting one the
    // companion lines.
    void TriggerGivingHit() { one_shot(pick_clip(hitEnemyMembersVO)); }
    void TriggerGettingHit() { one_shot(pick_clip(hitCompanionMembersVO)); }
    void TriggerReloadingVO() { one_shot(pick_clip(reloadingVO)); }
    void TriggerGrenadeThrowVO() { one_shot(pick_clip(atGrenadeThrowVO)); }
    void TriggerAtStartVO() { one_shot(pick_clip(atStartVO)); }
    void TriggerTakingLeadVO() { one_shot(pick_clip(takingLeadVO)); }
    void TriggerLosingLeadVO() { one_shot(pick_clip(losingLeadVO)); }
    void TriggerMatchWinVO() { one_shot(pick_clip(matchWinVO)); }
    void TriggerMatchLossVO() { one_shot(pick_clip(matchLossVO)); }
    void TriggerWinSlam() { one_shot(tdmSlam); }

private:
    // Null, and refused, when the index is outside the list.
    static const host::Clip* clip_at(const ClipList& list, int index);
    // Takes no index, so there is nothing to refuse; null when there is no entry to pick.
    static const host::Clip* pick_clip(const ClipList& list);
    // Plays nothing when the clip or the effects source is missing.
    void one_shot(const host::Clip* clip, float scale = 1.0f);
    // The reference is taken by value because the sequence outlives the call: a coroutine keeps
    // its own copy of a value parameter, while a C++ reference could dangle after the first wait.
    host::Sequence IncreaseDanceBGVolume(host::Ref<host::AudioSource> source);
};

}  // namespace game
