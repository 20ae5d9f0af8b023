/*
 * Runs the stunt menu, with the preferences as the state that outlives it. The graphics and
 * control handlers apply a choice, save it and update its markers in one step, and on_first_frame
 * calls the same handlers to restore saved choices. Mode choices are stored for other scenes to
 * read, and a coin reward is added to the stored cash before the active scene is loaded again.
 */
#include "game/stunt/MainMenus.h"

#include <limits>

#include "game/ads/Handler.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/GamePlayDataManager.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/input.h"
#include "host/log.h"

namespace game {

host::ClassValue<int> MainMenus::mobileInput{0};

HOST_REGISTER(MainMenus) {
    r.field<&MainMenus::mainMenu>("mainMenu");
    r.field<&MainMenus::carSelection>("carSelection");
    r.field<&MainMenus::modeSelection>("modeSelection");
    r.field<&MainMenus::LevelSelection>("LevelSelection");
    r.field<&MainMenus::exitPanel>("exitPanel");
    r.field<&MainMenus::settingPanel>("settingPanel");
    r.field<&MainMenus::loadingPanelInGame>("loadingPanelInGame");
    r.field<&MainMenus::controlBtnSelect>("controlBtnSelect");
    r.field<&MainMenus::controlBtnUnselect>("controlBtnUnselect");
    r.field<&MainMenus::stearingBtnSelect>("stearingBtnSelect");
    r.field<&MainMenus::stearingBtnUnselect>("stearingBtnUnselect");
    r.field<&MainMenus::lowSelect>("lowSelect");
    r.field<&MainMenus::lowUnselect>("lowUnselect");
    r.field<&MainMenus::mediumSelect>("mediumSelect");
    r.field<&MainMenus::mediumUnselect>("mediumUnselect");
    r.field<&MainMenus::highSelect>("highSelect");
    r.field<&MainMenus::highUnselect>("highUnselect");
    r.field<&MainMenus::addCash>("addCash");
    r.field<&MainMenus::appId>("appId");
    r.field<&MainMenus::developerId>("developerId");
    r.field<&MainMenus::freeCoinsAmount>("freeCoinsAmount").range(0, 1000000);
    r.field<&MainMenus::careerMenuScene>("careerMenuScene");
    r.value<&MainMenus::mobileInput>("mobileInput");
    r.op<&MainMenus::freeCoinsVideo>("freeCoinsVideo");
    r.op<&MainMenus::BackToCareer>("BackToCareer");
    r.op<&MainMenus::goToNextBackScreen>("goToNextBackScreen");
    r.op<&MainMenus::panelOpen>("panelOpen");
    r.op<&MainMenus::exit>("exit");
    r.op<&MainMenus::exit_2>("exit_2");
    r.op<&MainMenus::LowGraphics>("LowGraphics");
    r.op<&MainMenus::MediumGraphics>("MediumGraphics");
    r.op<&MainMenus::HighGraphics>("HighGraphics");
    r.op<&MainMenus::buttonActive>("buttonActive");
    r.op<&MainMenus::steeringActive>("steeringActive");
    r.op<&MainMenus::EndlessMode>("EndlessMode");
    r.op<&MainMenus::MegaRampMode>("MegaRampMode");
    r.op<&MainMenus::linkOpen>("linkOpen");
    r.op<&MainMenus::RateUs>("RateUs");
    r.op<&MainMenus::Morelink>("Morelink");
    r.op<&MainMenus::freeCoins>("freeCoins");
    // These names are all bound to the empty Nothing, so calling them has no effect. Names are
    // case-sensitive here: megaRampMode does nothing, while MegaRampMode is a real handler.
    for (const char* nothing :
         {"SelectScreen", "megaRampMode", "CareerMode", "showIntersitial", "freeCoinsRewardVideo"})
        r.op<&MainMenus::Nothing>(nothing);
}

void MainMenus::on_first_frame() {
    host::time::set_scale(1.0f);
    host::Prefs& p = host::prefs();
    host::AudioListener::set_volume(p.get_float(key::Volume, 1.0f));
    // This replaces the balance instead of adding to it: with the flag set, a stored 12000 becomes
    // 5000 each time the menu starts. It comes before updateCash so that the call runs with the
    // new balance already stored.
    if (addCash) p.set_int(key::Cash, 5000);
    if (auto* d = host::find_object_of_type<GamePlayDataManager>()) d->updateCash();
    if (!p.has_key(key::Graphics)) HighGraphics();
    if (!p.has_key(key::Stearing)) buttonActive();
    // buttonActive stores both control keys, so this test fires only when Stearing was already
    // stored without BtnControll. Such a profile is put back to buttons, even if its Stearing was
    // 1.
    if (!p.has_key(key::BtnControll)) buttonActive();
    // The quality level and the mobile input are the engine's and the package's run state, lost at exit:
    // a later start applies the stored choices again (and marks them).
    switch (p.get_int(key::Graphics, 3)) {
        case 1:
            LowGraphics();
            break;
        case 2:
            MediumGraphics();
            break;
        case 3:
            HighGraphics();
            break;
        default:
            break;
    }
    // Only a stored 1 selects the wheel; any other value ends up as buttons and is saved again as
    // 0.
    if (p.get_int(key::Stearing, 0) == 1)
        steeringActive();
    else
        buttonActive();
}

void MainMenus::on_frame() {
    if (!host::input().back()) return;
    // The back key toggles the prompt, so a second press closes it without quitting.
    if (host::Object* e = exitPanel.get()) e->set_shown(!e->shown_self());
}

void MainMenus::goToNextBackScreen(int screen) {
    // Checked before anything is hidden, so a bad number leaves the current screen up. It also
    // means the default case below can only be screen 3.
    if (screen < 0 || screen > 3) return;
    set_shown(mainMenu, false);
    set_shown(carSelection, false);
    set_shown(modeSelection, false);
    set_shown(LevelSelection, false);
    switch (screen) {
        case 0:
            set_shown(mainMenu, true);
            break;
        case 1:
            set_shown(carSelection, true);
            break;
        case 2:
            set_shown(modeSelection, true);
            break;
        default:
            // Stored before the screen is shown: a LevelManager with megaLevels set writes mode 3
            // when it is enabled, and storing 1 after that would undo it.
            host::prefs().set_int(key::Mode, 1);
            set_shown(LevelSelection, true);
    }
}

// The name must match exactly, and an unknown one does nothing. The panel opens over the current
// screen, since no other screen is hidden.
void MainMenus::panelOpen(std::string name) {
    if (name == "Exit") set_shown(exitPanel, true);
    if (name == "Setting") set_shown(settingPanel, true);
}

// 1 quits and 2 only closes the prompt; other values are ignored.
void MainMenus::exit(int how) {
    if (how == 1) host::app::quit();
    if (how == 2) set_shown(exitPanel, false);
}

void MainMenus::exit_2() {
    host::app::quit();
}

// The engine's quality level and the saved choice use different numbers, so they are passed
// separately. MediumGraphics passes 3, 2, 2: the engine runs at level 3, the preference holds 2,
// and only the medium pair shows as selected. On the next start the saved 2 leads back to
// MediumGraphics and so to level 3 again.
void MainMenus::Graphics(int quality, int stored, int marker) {
    host::World::current().app().quality_level = quality;
    host::prefs().set_int(key::Graphics, stored);
    set_shown(lowSelect, marker == 1);
    set_shown(lowUnselect, marker != 1);
    set_shown(mediumSelect, marker == 2);
    set_shown(mediumUnselect, marker != 2);
    set_shown(highSelect, marker == 3);
    set_shown(highUnselect, marker != 3);
}

void MainMenus::LowGraphics() {
    Graphics(1, 1, 1);
}
void MainMenus::MediumGraphics() {
    Graphics(3, 2, 2);
}
void MainMenus::HighGraphics() {
    Graphics(5, 3, 3);
}

// Stearing is what tells the two control schemes apart when they are restored; BtnControll is
// stored as 1 by both handlers and only records that a choice exists. Each handler sets all four
// markers, so the result doesn't depend on what was shown before.
void MainMenus::buttonActive() {
    mobileInput = 0;
    host::prefs().set_int(key::Stearing, 0);
    host::prefs().set_int(key::BtnControll, 1);
    set_shown(controlBtnSelect, true);
    set_shown(controlBtnUnselect, false);
    set_shown(stearingBtnSelect, false);
    set_shown(stearingBtnUnselect, true);
}

void MainMenus::steeringActive() {
    mobileInput = 1;
    host::prefs().set_int(key::Stearing, 1);
    host::prefs().set_int(key::BtnControll, 1);
    set_shown(stearingBtnSelect, true);
    set_shown(stearingBtnUnselect, false);
    set_shown(controlBtnSelect, false);
    set_shown(controlBtnUnselect, true);
}

void MainMenus::EndlessMode() {
    set_shown(loadingPanelInGame, true);
    host::prefs().set_int(key::Mode, 2);
    host::load_scene("EndlessMode");
}

// Keeps the stored mode as it is, or stores 1 when there is none. Mode 3 comes from LevelManager,
// when its mega list is enabled or its gotoGameplay runs.
void MainMenus::MegaRampMode() {
    host::prefs().set_int(key::Mode, host::prefs().get_int(key::Mode, 1));
}

void MainMenus::linkOpen(std::string address) {
    host::app::open_url(std::move(address));
}

void MainMenus::RateUs() {
    host::app::open_url("market://details?id=" + appId);
}

void MainMenus::Morelink() {
    host::app::open_url("market://dev?id=" + developerId);
}

// A zero or negative amount returns early, with no reload. This also keeps the subtraction in the
// limit test below from overflowing.
void MainMenus::freeCoins(int cash) {
    if (cash <= 0) return;
    host::Prefs& p = host::prefs();
    const int have = p.get_int(key::Cash, 0);
    // Compares by subtraction because the sum itself could overflow. With 2147483600 held and 500
    // paid, the limit is 2147483147, so the balance stops at 2147483647.
    p.set_int(key::Cash,
              have > std::numeric_limits<int>::max() - cash ? std::numeric_limits<int>::max() : have + cash);
    // Loading the scene again runs on_first_frame, which calls updateCash with the new balance
    // stored.
    host::load_scene(host::active_scene_name());
}

void MainMenus::freeCoinsVideo() {
    Handler* h = host::find_object_of_type<Handler>();
    if (!h) {
        refuse("MainMenus: no ad handler for the free coins");
        return;
    }
    // The reward can arrive after this menu is gone, so the callback holds a Ref and checks it
    // instead of using a bare pointer. If the menu no longer exists, nothing is paid. The amount
    // is read when the reward arrives, not when the button is pressed.
    h->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, [r = host::Ref<MainMenus>(this)] {
        if (MainMenus* m = r.get()) m->freeCoins(m->freeCoinsAmount);
    }));
}

void MainMenus::BackToCareer() {
    // A name that isn't among the built scenes is refused here, so the player stays in this menu
    // instead of starting a load that has no target.
    if (careerMenuScene.empty() || host::World::current().build_index(careerMenuScene) < 0) {
        refuse("MainMenus: no career menu scene \"", careerMenuScene, "\"");
        return;
    }
    host::load_scene(careerMenuScene);
}

}  // namespace game
