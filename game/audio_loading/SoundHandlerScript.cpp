/*
 * Turns game events into sound on three audio sources, for background music, short effects and
 * dance music. The music methods check their source and clip first, then swap the clip and play
 * it, while short effects take a clip from a field or a list and mostly go through one_shot.
 * Volume, loop, mute and the enabled state stay on the sources between calls, so what a cue sounds
 * like can depend on the one before it. A callback installed at start-up lets the coin counters
 * reach the router that holds the slot.
 */
#include "game/audio_loading/SoundHandlerScript.h"

#include "game/common/checked.h"
#include "game/common/coins.h"
#include "game/common/pick.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<SoundHandlerScript> SoundHandlerScript::Insatnce;

namespace {
// Every coin count of the arena (the selection holder's and the result screens') sounds its steps on
// the scene's live router; the counters themselves know no router.
void coin_step_cue() {
    // The router is looked up on every step and not stored, so the cue follows the slot when the
    // router changes. With no router the step is silent.
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->CoinsAdOnSFX();
}
// The comma expression calls the setter and then yields true, so the constant exists only for that
// side effect. It runs as a static initialiser, which means set_coin_step_cue must not rely on
// globals of other source files being constructed already.
[[maybe_unused]] const bool coin_cue_installed = (set_coin_step_cue(&coin_step_cue), true);
}  // namespace

// The strings are the names under which these members are known outside the class, so a changed
// string breaks whatever refers to it, even where the spelling looks odd. StopDanceSource has no
// entry and is called from C++ only.
HOST_REGISTER(SoundHandlerScript) {
    r.slot<&SoundHandlerScript::Insatnce>("Insatnce");
    r.field<&SoundHandlerScript::bgSource>("bgSource");
    r.field<&SoundHandlerScript::otherSource>("otherSource");
    r.field<&SoundHandlerScript::danceMusicSource>("danceMusicSource");
    r.field<&SoundHandlerScript::mmBG>("mmBG");
    r.field<&SoundHandlerScript::btnStoreSFX>("btnStoreSFX");
    r.field<&SoundHandlerScript::btnLevelClickSFX>("btnLevelClickSFX");
    r.field<&SoundHandlerScript::btnEnvClickSFX>("btnEnvClickSFX");
    r.field<&SoundHandlerScript::carBlastSound>("carBlastSound");
    r.field<&SoundHandlerScript::weaponType>("weaponType");
    r.field<&SoundHandlerScript::LWSBG>("LWSBG");
    r.field<&SoundHandlerScript::pistolReadySFX>("pistolReadySFX");
    r.field<&SoundHandlerScript::RifleReadySFX>("RifleReadySFX");
    r.field<&SoundHandlerScript::SMGReadySFX>("SMGReadySFX");
    r.field<&SoundHandlerScript::ShotgunReadySFX>("ShotgunReadySFX");
    r.field<&SoundHandlerScript::SniperReadySFX>("SniperReadySFX");
    r.field<&SoundHandlerScript::RPGReadySFX>("RPGReadySFX");
    r.field<&SoundHandlerScript::weaponSwitchSFX>("weaponSwitchSFX");
    r.field<&SoundHandlerScript::gameplayBG>("gameplayBG");
    r.field<&SoundHandlerScript::missionCompleteFailedClips>("missionCompleteFailedClips");
    r.field<&SoundHandlerScript::desDialogueSFX>("desDialogueSFX");
    r.field<&SoundHandlerScript::btnOkAppear>("btnOkAppear");
    r.field<&SoundHandlerScript::btnPause>("btnPause");
    r.field<&SoundHandlerScript::ironSightSFX>("ironSightSFX");
    r.field<&SoundHandlerScript::showInventorySFX>("showInventorySFX");
    r.field<&SoundHandlerScript::headshotSFX>("headshotSFX");
    r.field<&SoundHandlerScript::dieSFX>("dieSFX");
    r.field<&SoundHandlerScript::femaleDieSFX>("femaleDieSFX");
    r.field<&SoundHandlerScript::femaleScreamingSFX>("femaleScreamingSFX");
    r.field<&SoundHandlerScript::maleScreamingSFX>("maleScreamingSFX");
    r.field<&SoundHandlerScript::playerDeadSound>("playerDeadSound");
    r.field<&SoundHandlerScript::btnForwardSFX>("btnForwardSFX");
    r.field<&SoundHandlerScript::btnBackSFX>("btnBackSFX");
    r.field<&SoundHandlerScript::btnAddCoinSFX>("btnAddCoinSFX");
    r.field<&SoundHandlerScript::btnNoSFX>("btnNoSFX");
    r.field<&SoundHandlerScript::btnYesSFX>("btnYesSFX");
    r.field<&SoundHandlerScript::btnNormalSFX>("btnNormalSFX");
    r.field<&SoundHandlerScript::coinSFX>("coinSFX");
    r.field<&SoundHandlerScript::starSFX>("starSFX");
    r.field<&SoundHandlerScript::typingSFX>("typingSFX");
    r.field<&SoundHandlerScript::timerTik>("timerTik");
    r.field<&SoundHandlerScript::weaponFireSfx>("weaponFireSfx");
    r.field<&SoundHandlerScript::changeSFX>("changeSFX");
    r.field<&SoundHandlerScript::buttonClicks>("buttonClicks");
    r.field<&SoundHandlerScript::hitCompanionMembersVO>("hitCompanionMembersVO");
    r.field<&SoundHandlerScript::hitEnemyMembersVO>("hitEnemyMembersVO");
    r.field<&SoundHandlerScript::matchWinVO>("matchWinVO");
    r.field<&SoundHandlerScript::matchLossVO>("matchLossVO");
    r.field<&SoundHandlerScript::takingLeadVO>("takingLeadVO");
    r.field<&SoundHandlerScript::losingLeadVO>("losingLeadVO");
    r.field<&SoundHandlerScript::reloadingVO>("reloadingVO");
    r.field<&SoundHandlerScript::atStartVO>("atStartVO");
    r.field<&SoundHandlerScript::atGrenadeThrowVO>("atGrenadeThrowVO");
    r.field<&SoundHandlerScript::danceSFX>("danceSFX");
    r.field<&SoundHandlerScript::tdmSlam>("tdmSlam");
    r.field<&SoundHandlerScript::apperingSFX>("apperingSFX");
    r.op<&SoundHandlerScript::TriggerMMSelectionBG>("TriggerMMSelectionBG");
    r.op<&SoundHandlerScript::TriggerLWSelection>("TriggerLWSelection");
    r.op<&SoundHandlerScript::TriggerGameplay>("TriggerGameplay");
    r.op<&SoundHandlerScript::TriggerWinLoss>("TriggerWinLoss");
    r.op<&SoundHandlerScript::TriggerPlayerDeadSFX>("TriggerPlayerDeadSFX");
    r.op<&SoundHandlerScript::SetDanceSFX>("SetDanceSFX");
    r.op<&SoundHandlerScript::TriggerStoreSFX>("TriggerStoreSFX");
    r.op<&SoundHandlerScript::TriggerLevelClickSFX>("TriggerLevelClickSFX");
    r.op<&SoundHandlerScript::TriggerEnvSFX>("TriggerEnvSFX");
    r.op<&SoundHandlerScript::TriggerBackSFX>("TriggerBackSFX");
    r.op<&SoundHandlerScript::TriggerForwardSFX>("TriggerForwardSFX");
    r.op<&SoundHandlerScript::TriggerCoinAdOnSFX>("TriggerCoinAdOnSFX");
    r.op<&SoundHandlerScript::TriggerBtnYesSFX>("TriggerBtnYesSFX");
    r.op<&SoundHandlerScript::TriggerBtnNoSFX>("TriggerBtnNoSFX");
    r.op<&SoundHandlerScript::TriggerBtnNormalSFX>("TriggerBtnNormalSFX");
    r.op<&SoundHandlerScript::TriggerBtnPauseSfx>("TriggerBtnPauseSfx");
    r.op<&SoundHandlerScript::TriggerBtnAppearSFX>("TriggerBtnAppearSFX");
    r.op<&SoundHandlerScript::BtnClickSFX>("BtnClickSFX");
    r.op<&SoundHandlerScript::TriggerChangeSFX>("TriggerChangeSFX");
    r.op<&SoundHandlerScript::TriggerWindowApperSFX>("TriggerWindowApperSFX");
    r.op<&SoundHandlerScript::TriggerShowInventorySFX>("TriggerShowInventorySFX");
    r.op<&SoundHandlerScript::TriggerIronSightSFX>("TriggerIronSightSFX");
    r.op<&SoundHandlerScript::TriggerDesDialogueSFX>("TriggerDesDialogueSFX");
    r.op<&SoundHandlerScript::TriggerTypingSFX>("TriggerTypingSFX");
    r.op<&SoundHandlerScript::TriggerPistolSFX>("TriggerPistolSFX");
    r.op<&SoundHandlerScript::TriggerRifleSFX>("TriggerRifleSFX");
    r.op<&SoundHandlerScript::TriggerSMGSFX>("TriggerSMGSFX");
    r.op<&SoundHandlerScript::TriggerShotgunSFX>("TriggerShotgunSFX");
    r.op<&SoundHandlerScript::TriggerSniperSFX>("TriggerSniperSFX");
    r.op<&SoundHandlerScript::TriggerRPGSFX>("TriggerRPGSFX");
    r.op<&SoundHandlerScript::TriggerWeaponType>("TriggerWeaponType");
    r.op<&SoundHandlerScript::TriggerWeaponSelectionWeaponSFX>("TriggerWeaponSelectionWeaponSFX");
    r.op<&SoundHandlerScript::TriggerWeaponSwitchSFX>("TriggerWeaponSwitchSFX");
    r.op<&SoundHandlerScript::CoinsAdOnSFX>("CoinsAdOnSFX");
    r.op<&SoundHandlerScript::TriggerStarSFX>("TriggerStarSFX");
    r.op<&SoundHandlerScript::TriggerTimerSFX>("TriggerTimerSFX");
    r.op<&SoundHandlerScript::TriggerHeadShotSFX>("TriggerHeadShotSFX");
    r.op<&SoundHandlerScript::TriggerDieSFX>("TriggerDieSFX");
    r.op<&SoundHandlerScript::TriggerFemaleDieSFX>("TriggerFemaleDieSFX");
    r.op<&SoundHandlerScript::TriggerFemaleScreemingSFX>("TriggerFemaleScreemingSFX");
    r.op<&SoundHandlerScript::TriggerMaleScreemingSFX>("TriggerMaleScreemingSFX");
    r.op<&SoundHandlerScript::TriggerCarBlastSFX>("TriggerCarBlastSFX");
    r.op<&SoundHandlerScript::TriggerGivingHit>("TriggerGivingHit");
    r.op<&SoundHandlerScript::TriggerGettingHit>("TriggerGettingHit");
    r.op<&SoundHandlerScript::TriggerReloadingVO>("TriggerReloadingVO");
    r.op<&SoundHandlerScript::TriggerGrenadeThrowVO>("TriggerGrenadeThrowVO");
    r.op<&SoundHandlerScript::TriggerAtStartVO>("TriggerAtStartVO");
    r.op<&SoundHandlerScript::TriggerTakingLeadVO>("TriggerTakingLeadVO");
    r.op<&SoundHandlerScript::TriggerLosingLeadVO>("TriggerLosingLeadVO");
    r.op<&SoundHandlerScript::TriggerMatchWinVO>("TriggerMatchWinVO");
    r.op<&SoundHandlerScript::TriggerMatchLossVO>("TriggerMatchLossVO");
    r.op<&SoundHandlerScript::TriggerWinSlam>("TriggerWinSlam");
}

void SoundHandlerScript::on_create() {
    // Written before the slot is checked, so a router that is about to be removed sets it too.
    host::app::state().sleep_timeout = host::AppState::never_sleep;
    // The claim also fails when this router already holds the slot; the second test keeps it from
    // removing itself in that case. A real duplicate removes its whole object, not just this
    // component.
    if (!Insatnce.claim_if_empty(this) && Insatnce.get() != this) host::remove(&object());
}

// The lookup gives a pointer to the list entry, hence the double pointer. A null result can
// therefore mean an index outside the list or an entry that is itself null, and callers treat both
// alike.
const host::Clip* SoundHandlerScript::clip_at(const ClipList& list, int index) {
    const host::Clip* const* c = at(list, index, "SoundHandlerScript: no clip at");
    return c ? *c : nullptr;
}

// Without an entry to point to, the result is null, which one_shot ignores.
const host::Clip* SoundHandlerScript::pick_clip(const ClipList& list) {
    const host::Clip* const* c = pick(list);
    return c ? *c : nullptr;
}

// Because a null clip ends here, the cues can hand over the result of clip_at or pick_clip
// unchecked.
void SoundHandlerScript::one_shot(const host::Clip* clip, float scale) {
    host::AudioSource* fx = otherSource.get();
    if (!clip || !fx) return;
    fx->play_one_shot(clip, scale);
}

void SoundHandlerScript::TriggerMMSelectionBG() {
    host::AudioSource* bg = bgSource.get();
    // Both are tested before anything changes, so a missing clip leaves the current music as it
    // is.
    if (!bg || !mmBG) return;
    bg->clip = mmBG;
    bg->loop = true;
    bg->volume = 0.5f;
    bg->play();
}

void SoundHandlerScript::TriggerLWSelection() {
    host::AudioSource* bg = bgSource.get();
    if (!bg || !LWSBG) return;
    // Volume and loop are left as earlier cues set them: after TriggerMMSelectionBG this clip
    // loops at 0.5, while after TriggerWinLoss it plays once.
    bg->clip = LWSBG;
    bg->play();
}

void SoundHandlerScript::TriggerGameplay(int soundID) {
    host::AudioSource* bg = bgSource.get();
    // Looked up before the source is tested, so a bad soundID is refused even when there is no
    // source. With three clips in the list, 0 to 2 are valid and 3 changes nothing.
    const host::Clip* c = clip_at(gameplayBG, soundID);
    if (!bg || !c) return;
    bg->clip = c;
    bg->volume = 0.5f;
    bg->loop = true;
    bg->play();
}

void SoundHandlerScript::TriggerWinLoss(int soundID) {
    host::AudioSource* bg = bgSource.get();
    const host::Clip* c = clip_at(missionCompleteFailedClips, soundID);
    if (!bg || !c) return;
    // The death cue may have disabled the source; the end music must still play.
    bg->set_enabled(true);
    // Background and effects are both silenced first, so that the end music does not start over a
    // running effect. The dance source is not touched here.
    bg->stop();
    if (host::AudioSource* fx = otherSource.get()) fx->stop();
    bg->clip = c;
    // TriggerMMSelectionBG and TriggerGameplay leave loop set on this source; without the reset
    // the end clip would repeat.
    bg->loop = false;
    bg->play();
}

void SoundHandlerScript::TriggerPlayerDeadSFX() {
    host::AudioSource* bg = bgSource.get();
    // Tested before the music is disabled, so that a missing death clip or effects source does not
    // silence the music for nothing.
    if (!playerDeadSound || !otherSource) return;
    // Disabled, not just stopped; within this class only TriggerWinLoss enables the source again.
    if (bg) bg->set_enabled(false);
    one_shot(playerDeadSound);
}

// Switching on lowers the background to 0.15 and fades the dance clip up over it. Switching off
// mutes the dance source, sets it to 0.1 and brings the background to 0.3, which is a fixed level
// and not the one it had before.
void SoundHandlerScript::SetDanceSFX(bool toSet, int dSFXID) {
    host::AudioSource* bg = bgSource.get();
    host::AudioSource* dance = danceMusicSource.get();
    if (toSet) {
        const host::Clip* c = clip_at(danceSFX, dSFXID);
        // Leaving here keeps the background at its present level, so it is not lowered for a dance
        // clip that cannot play.
        if (!dance || !c) return;
        if (bg) bg->volume = 0.15f;
        dance->mute = false;
        dance->clip = c;
        dance->play();
        // The fade runs on after this method returns and starts from the volume the source has
        // now; a source already at 1 ends it at once.
        start_sequence(IncreaseDanceBGVolume(danceMusicSource));
    } else {
        if (dance) {
            // Muting does not stop the clip; StopDanceSource does that.
            dance->mute = true;
            dance->volume = 0.1f;
        }
        if (bg) bg->volume = 0.3f;
    }
}

// Leaves mute, both volumes and a running fade as they are, so the background stays lowered until
// SetDanceSFX is called with toSet false.
void SoundHandlerScript::StopDanceSource() {
    if (host::AudioSource* dance = danceMusicSource.get()) dance->stop();
}

// Raises the volume by 0.0011 per wait until it reaches 1. From 0.1 that is 0.9 / 0.0011, about
// 819 steps, or some 0.8 seconds if each wait takes just the 0.001 seconds asked for.
host::Sequence SoundHandlerScript::IncreaseDanceBGVolume(host::Ref<host::AudioSource> source) {
    while (source && source->volume < 1.0f) {
        co_await host::wait_real(0.001);
        // The source can go away during the wait, so the reference is tested again before it is
        // used.
        if (!source) co_return;
        source->volume += 0.0011f;
    }
}

void SoundHandlerScript::TriggerTypingSFX() {
    if (!typingSFX) return;
    // Each call draws its own scale from 0.1 to 0.5, so repeated typing sounds differ in loudness.
    one_shot(typingSFX, host::random::range(0.1f, 0.5f));
}

void SoundHandlerScript::CoinsAdOnSFX() {
    // one_shot would reject a null clip as well; leaving here also skips the random draw.
    if (!coinSFX) return;
    // Counters reach this through coin_step_cue, once per step, so a long count gives a run of
    // sounds at different scales.
    one_shot(coinSFX, host::random::range(0.3f, 1.0f));
}

void SoundHandlerScript::TriggerStarSFX() {
    if (!starSFX) return;
    // The range starts at 0.5, so a star is not played as faintly as a coin step can be, whose
    // scale goes down to 0.3.
    one_shot(starSFX, host::random::range(0.5f, 1.0f));
}

void SoundHandlerScript::TriggerHeadShotSFX() {
    host::AudioSource* fx = otherSource.get();
    if (!fx || !headshotSFX) return;
    // Raised for this cue, which is why it uses the source directly and not one_shot.
    fx->volume = 1.0f;
    fx->play_one_shot(headshotSFX, 1.0f);
    // The source ends at 0.5 whatever its volume was before the call, so this cue also sets the
    // level for the effects that follow.
    fx->volume = 0.5f;
}

}  // namespace game
