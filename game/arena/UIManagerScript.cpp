/*
 * Switches the arena's screens and control groups, pauses and resumes the match through the time
 * scale, and turns button clicks into sounds, saved settings and scene loads. A screen request
 * enters through TriggerScreenWithoutDelay or TriggerScreen, which drop it if this object is
 * hidden, and continues in the ScreenAfter sequence, which waits, checks what has opened
 * meanwhile, and only then shows the screen and slows time. The buttons that leave the scene meet
 * in load. Sensitivity, sound and auto fire are kept in the host preferences.
 */
#include "game/arena/UIManagerScript.h"

#include "game/arena/GameManagerScript.h"
#include "game/audio_loading/ArenaSceneLoader.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/log.h"
#include "packages/shooter/ThirdPersonCamera.h"

namespace game {

host::ClassSlot<UIManagerScript> UIManagerScript::Insatnce;

// The names passed to invoke in this file match operations registered here, so a rename has to
// change both places.
HOST_REGISTER(UIManagerScript) {
    r.slot<&UIManagerScript::Insatnce>("Insatnce");
    r.field<&UIManagerScript::Screens>("Screens");
    r.field<&UIManagerScript::playerUI>("playerUI");
    r.field<&UIManagerScript::controllerUI>("controllerUI");
    r.field<&UIManagerScript::otherUI>("otherUI");
    r.field<&UIManagerScript::soloModeUI>("soloModeUI");
    r.field<&UIManagerScript::TDMPlayerUI>("TDMPlayerUI");
    r.field<&UIManagerScript::playerJoyStick>("playerJoyStick");
    r.state<&UIManagerScript::isGamePause>("isGamePause").copied();
    r.field<&UIManagerScript::popupDialog>("popupDialog");
    r.field<&UIManagerScript::popupText>("popupText");
    r.field<&UIManagerScript::popupStayTime>("popupStayTime").range(0.0, 1e6);
    r.field<&UIManagerScript::sensitivityHandler>("sensitivityHandler");
    r.field<&UIManagerScript::tpsCamera>("tpsCamera");
    r.field<&UIManagerScript::onOffSprites>("onOffSprites");
    r.field<&UIManagerScript::btnIsMusic>("btnIsMusic");
    r.field<&UIManagerScript::autoFireSprites>("autoFireSprites");
    r.field<&UIManagerScript::btnAutoFireImage>("btnAutoFireImage");
    r.field<&UIManagerScript::touchControlLayer>("touchControlLayer");
    r.field<&UIManagerScript::rateUsLink>("rateUsLink");
    r.field<&UIManagerScript::btnDance>("btnDance");
    r.field<&UIManagerScript::headshot>("headshot");
    r.field<&UIManagerScript::dieEffect>("dieEffect");
    r.state<&UIManagerScript::isHeadshot>("isHeadshot").copied();
    r.field<&UIManagerScript::btnFire>("btnFire");
    r.field<&UIManagerScript::btnIsAutoFire>("btnIsAutoFire");
    r.field<&UIManagerScript::crosshairSprites>("crosshairSprites");
    r.field<&UIManagerScript::crossHair>("crossHair");
    r.field<&UIManagerScript::progressionBar>("progressionBar");
    r.state<&UIManagerScript::sceneLoader>("sceneLoader");
    r.state<&UIManagerScript::msh>("msh");
    r.op<&UIManagerScript::TriggerScreen>("TriggerScreen");
    r.op<&UIManagerScript::TriggerScreenWithoutDelay>("TriggerScreenWithoutDelay");
    r.op<&UIManagerScript::BtnOnResumeClick>("BtnOnResumeClick");
    r.op<&UIManagerScript::ToSetTimeScle>("ToSetTimeScle");
    r.op<&UIManagerScript::ToSetOtherUI>("ToSetOtherUI");
    r.op<&UIManagerScript::ToSetPlayerUI>("ToSetPlayerUI");
    r.op<&UIManagerScript::ToSetTDMPlayerUI>("ToSetTDMPlayerUI");
    r.op<&UIManagerScript::DisableSoloModeOtherUI>("DisableSoloModeOtherUI");
    r.op<&UIManagerScript::ToSetPlayerJoyStick>("ToSetPlayerJoyStick");
    r.op<&UIManagerScript::SetCrossHairOnEnemy>("SetCrossHairOnEnemy");
    r.op<&UIManagerScript::TriggerPopUpMessage>("TriggerPopUpMessage");
    r.op<&UIManagerScript::DisablingPopupDialogue>("DisablingPopupDialogue");
    r.op<&UIManagerScript::TriggerHeadshot>("TriggerHeadshot");
    r.op<&UIManagerScript::IsHeadShotDisabler>("IsHeadShotDisabler");
    r.op<&UIManagerScript::ToSetPLayerSensitivity>("ToSetPLayerSensitivity");
    r.op<&UIManagerScript::ToSetTouchSensitivity>("ToSetTouchSensitivity");
    r.op<&UIManagerScript::OnSoundClick>("OnSoundClick");
    r.op<&UIManagerScript::OnAutoFireClick>("OnAutoFireClick");
    r.op<&UIManagerScript::SetFireState>("SetFireState");
    r.op<&UIManagerScript::ToSetState>("ToSetState");
    r.op<&UIManagerScript::LoadSceneWithName>("LoadSceneWithName");
    r.op<&UIManagerScript::BtnOnMainClick>("BtnOnMainClick");
    r.op<&UIManagerScript::BtnOnRestartClick>("BtnOnRestartClick");
    r.op<&UIManagerScript::BtnOnNextClick>("BtnOnNextClick");
    r.op<&UIManagerScript::BtnOnRateUSClick>("BtnOnRateUSClick");
    r.op<&UIManagerScript::TriggerIronSightSFX>("TriggerIronSightSFX");
    r.op<&UIManagerScript::TriggerInventoryEnabler>("TriggerInventoryEnabler");
    r.op<&UIManagerScript::TriggerCoinAdOnClick>("TriggerCoinAdOnClick");
    r.op<&UIManagerScript::TriggerBackOnClick>("TriggerBackOnClick");
    r.op<&UIManagerScript::TriggerNextOnClick>("TriggerNextOnClick");
    r.op<&UIManagerScript::TriggerNormalClick>("TriggerNormalClick");
}

void UIManagerScript::on_create() {
    // Claims only an empty slot, so a second manager does not displace one that already holds it.
    Insatnce.claim_if_empty(this);
    sceneLoader = host::find_object_of_type<ArenaSceneLoader>();
    msh = host::shared(msh, MMStatsHolder::Instance);
    SetFireState();
    invoke("ToSetState", 1.0);
}

// Copies the saved sensitivity to both camera axes and to the slider, so all of them agree with
// the preferences. The dance button is only ever shown here, in mode 0; nothing in this class
// hides it again.
void UIManagerScript::on_enable() {
    host::Prefs& p = host::prefs();
    (void)p.get_int(key::isSound);
    const float sensitivity = p.get_float(key::sensitivity);
    if (tpsCamera) tpsCamera->horizontal_speed = tpsCamera->vertical_speed = sensitivity;
    if (const MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance); h && h->selectedMode == 0)
        set_shown(btnDance, true);
    if (sensitivityHandler) sensitivityHandler->set_value(sensitivity);
}

// A missing screen counts as not shown, so callers may ask about any index. The answer comes from
// the screen's own flag, the one ScreenAfter sets.
bool UIManagerScript::screen_shown(int screenID) const {
    const host::Object* s = object_at(Screens, screenID);
    return s && s->shown_self();
}

void UIManagerScript::TriggerScreen(int screenID, float time) {
    // Check first, act second: a request the hidden UI cannot serve must not hide the controls either.
    if (!object().shown()) {
        refuse("UIManagerScript: hidden; screen request dropped");
        return;
    }
    if (screenID == MissionFailed) {
        // The match is already won: a death on the completion screen must not open (and pay) a second
        // result screen.
        if (screen_shown(MissionComplete)) {
            refuse("UIManagerScript: mission already complete; failure screen not shown");
            return;
        }
        // The death sound, the filter and the hiding of the controls happen at once; only the
        // failure screen itself waits out the delay.
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerDieSFX();
        if (host::ColorFilter* f = dieEffect.get()) {
            f->set_enabled(true);
            // The fade runs as a sequence of the filter component, so it is started only while
            // that component's object is shown.
            if (f->object().shown()) f->start_sequence(FadeDeathFilter(dieEffect));
        }
        set_shown(touchControlLayer, false);
        set_shown(playerUI, false);
    }
    start_sequence(ScreenAfter(screenID, time));
}

host::Sequence UIManagerScript::ScreenAfter(int screenID, float time) {
    // Waits in real time, because another screen may slow game time to almost nothing while this
    // request is pending.
    co_await host::wait_real(time);
    // State is checked again after the wait, since another request may have finished first. If
    // completion is asked for with 3 s and failure with 1 s, failure opens at 1 s and the
    // completion request ends here at 3 s. Once the failure screen is up, no further screen opens,
    // the pause screen included.
    if (screen_shown(MissionFailed)) co_return;
    if (screenID == MissionFailed && screen_shown(MissionComplete)) co_return;
    // Two ends of the same level (the dance and the kill count) ask for the same screen: show it once.
    if (screen_shown(screenID)) co_return;
    host::Object* screen = object_at(Screens, screenID, "UIManagerScript.Screens: no entry");
    // Leaves before time is slowed, so an index without a screen cannot freeze the match with
    // nothing to click.
    if (!screen) co_return;
    screen->set_shown(true);
    ToSetTimeScle(false);
    set_shown(otherUI, false);
    if (screenID == MissionComplete || screenID == MissionFailed) {
        if (GameManagerScript* gm = host::shared(GameManagerScript::Instance))
            gm->TriggerAds(screenID == MissionComplete ? 3 : 4);
    }
}

// Raises the fade by 0.005 after each 0.01 s wait, so going from 0 to 1 takes about 200 steps and
// at least 2 s of real time. The reference is taken by value so that the suspended sequence owns
// its copy, and it is tested again after each wait because the filter may be gone by then.
host::Sequence UIManagerScript::FadeDeathFilter(host::Ref<host::ColorFilter> filter) {
    while (filter && filter->fade_amount() < 1.0f) {
        co_await host::wait_real(0.01);
        if (!filter) co_return;
        filter->set_fade_amount(filter->fade_amount() + 0.005f);
    }
}

void UIManagerScript::TriggerScreenWithoutDelay(int screenID) {
    // TriggerScreen makes the same check, but the pause branch below acts before calling it;
    // without this test a dropped pause request would still hide the player's HUD.
    if (!object().shown()) {
        refuse("UIManagerScript: hidden; screen request dropped");
        return;
    }
    if (screenID == Pause) {
        if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBtnPauseSfx();
        set_shown(playerUI, false);
    }
    // Even a zero delay passes through the sequence's wait, so callers should not rely on the
    // screen being shown when this returns.
    TriggerScreen(screenID, 0.0f);
}

void UIManagerScript::BtnOnResumeClick() {
    // The pause screen closes in either case; whether time runs again is decided afterwards.
    if (host::Object* s = object_at(Screens, Pause, "UIManagerScript.Screens: no entry")) s->set_shown(false);
    // A result screen that opened over the pause stays as it is: the match is over.
    if (screen_shown(MissionComplete) || screen_shown(MissionFailed)) return;
    host::time::set_scale(1.0f);
    isGamePause = false;
    set_shown(otherUI, true);
    // The pause hid the player's HUD; resuming brings it back.
    set_shown(playerUI, true);
}

// True runs the game and false pauses it. The paused scale is tiny rather than zero: at 0.00001,
// one second of game time takes 100,000 real seconds. isGamePause is updated here too, so the flag
// and the scale stay in step.
void UIManagerScript::ToSetTimeScle(bool toSet) {
    host::time::set_scale(toSet ? 1.0f : 0.00001f);
    isGamePause = !toSet;
}

void UIManagerScript::ToSetOtherUI(bool toSet) {
    set_shown(otherUI, toSet);
}
// Acts on controllerUI; the playerUI list is switched by the failure, pause and resume paths
// instead.
void UIManagerScript::ToSetPlayerUI(bool toSet) {
    set_shown(controllerUI, toSet);
}
void UIManagerScript::ToSetTDMPlayerUI(bool toSet) {
    set_shown(TDMPlayerUI, toSet);
    // The touch layer follows this group, and the failure path in TriggerScreen also hides it.
    set_shown(touchControlLayer, toSet);
}
void UIManagerScript::DisableSoloModeOtherUI() {
    set_shown(soloModeUI, false);
}

void UIManagerScript::TriggerPopUpMessage(std::string message) {
    // Without a text component the dialogue still opens with whatever it already contains, and
    // closes after popupStayTime.
    if (popupText) popupText->text = std::move(message);
    set_shown(popupDialog, true);
    invoke("DisablingPopupDialogue", popupStayTime);
}

void UIManagerScript::DisablingPopupDialogue() {
    set_shown(popupDialog, false);
}

void UIManagerScript::TriggerHeadshot() {
    // A headshot counts only if the banner is hidden and the five-second flag has cleared. With
    // hits at 0, 2 and 6 s, the second is ignored, and the third counts if the banner has been
    // hidden by then; this class does not hide it.
    if ((headshot && headshot->shown_self()) || isHeadshot) return;
    // Mode 1 leaves before anything is counted, shown or flagged.
    if (const MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance); h && h->selectedMode == 1)
        return;
    if (GameManagerScript* gm = host::shared(GameManagerScript::Instance)) ++gm->totalHeadshot;
    set_shown(headshot, true);
    isHeadshot = true;
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerHeadShotSFX();
    invoke("IsHeadShotDisabler", 5.0);
}

void UIManagerScript::ToSetPLayerSensitivity() {
    if (!sensitivityHandler) return;
    const float v = sensitivityHandler->value();
    host::log(host::cat("Slider Value :", v));
    // Takes effect on the camera at once and is then saved, so the next on_enable restores the
    // same value.
    if (tpsCamera) tpsCamera->horizontal_speed = tpsCamera->vertical_speed = v;
    host::prefs().set_float(key::sensitivity, v);
}

void UIManagerScript::ToSetTouchSensitivity(float toSet) {
    // Only saves, under the same key as the slider; the camera picks the value up when on_enable
    // next runs.
    host::prefs().set_float(key::sensitivity, toSet);
}

void UIManagerScript::OnSoundClick(bool isOnClick) {
    if (!isOnClick) return;
    host::Prefs& p = host::prefs();
    // The stored value reads as a mute flag: 0 is audible and 1 is muted. A click at 0 stores 1,
    // shows picture 0 and disables the listener; the next click stores 0, shows picture 1 and
    // enables it.
    const bool mute = p.get_int(key::isSound) == 0;
    p.set_int(key::isSound, mute ? 1 : 0);
    if (const auto* pic = at(onOffSprites, mute ? 0 : 1, "UIManagerScript.onOffSprites: no entry");
        pic && btnIsMusic)
        btnIsMusic->picture = *pic;
    if (auto* listener = host::find_object_of_type<host::AudioListener>()) listener->set_enabled(!mute);
}

void UIManagerScript::OnAutoFireClick() {
    host::log("__");
    host::Prefs& p = host::prefs();
    // Subtracting from 1 flips the setting, 0 to 1 and 1 to 0, and relies on no other value being
    // stored.
    p.set_int(key::isAutoFire, 1 - p.get_int(key::isAutoFire));
    SetFireState();
}

void UIManagerScript::SetFireState() {
    if (host::prefs().get_int(key::isAutoFire) != 1) return;
    if (const auto* pic = at(autoFireSprites, 1, "UIManagerScript.autoFireSprites: no entry");
        pic && btnAutoFireImage)
        btnAutoFireImage->picture = *pic;
}

void UIManagerScript::ToSetState() {
    (void)host::prefs().get_int(key::isAutoFire);
}

void UIManagerScript::load(const std::string& scene) {
    // LoadLevel resets the time scale itself, so only the direct path below has to do it.
    if (ArenaSceneLoader* loader = host::shared(sceneLoader)) {
        loader->LoadLevel(scene);
        return;
    }
    // Without the loader the player would be stuck on a paused result screen.
    refuse("UIManagerScript: no ArenaSceneLoader; loading directly");
    host::time::set_scale(1.0f);
    host::load_scene(scene);
}

void UIManagerScript::LoadSceneWithName(std::string sceneName) {
    load(sceneName);
}

void UIManagerScript::BtnOnRestartClick() {
    // Reloads the current scene and leaves the selected level unchanged.
    load(host::active_scene_name());
}

void UIManagerScript::BtnOnNextClick() {
    MMStatsHolder* h = host::shared(msh, MMStatsHolder::Instance);
    if (!h) {
        refuse("UIManagerScript: no selection holder; next level not loaded");
        return;
    }
    const _LevelStats* next = h->Level(h->selectedLevelID + 1);
    // The selection moves only once both the next level and its scene are found. With level 4
    // selected and no level 5, the click does nothing and 4 stays selected.
    if (!next) return;
    const std::string* scene = h->EnvScene(next->envID);
    if (!scene) return;
    // Must come before the load, because components of the new scene may read the selected level
    // as they are created, as TutorialLevelGate does.
    h->selectedLevelID += 1;
    load(*scene);
}

void UIManagerScript::BtnOnRateUSClick() {
    host::app::open_url(rateUsLink);
}

// This and the sound forwarders below look the handler up on each call and stay silent when there
// is none.
void UIManagerScript::TriggerIronSightSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerIronSightSFX();
}
void UIManagerScript::TriggerInventoryEnabler() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerShowInventorySFX();
}
void UIManagerScript::TriggerCoinAdOnClick() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerCoinAdOnSFX();
}
void UIManagerScript::TriggerBackOnClick() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBackSFX();
}
void UIManagerScript::TriggerNextOnClick() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerForwardSFX();
}
void UIManagerScript::TriggerNormalClick() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBtnNormalSFX();
}

}  // namespace game
