/*
 * Drives the main menu by showing and hiding entries of the panel list, and reads the panels' own
 * shown state to decide what a click on play, next or back means. Choices of mode, arena and level
 * go into the shared MMStatsHolder, from which the match start later reads the arena scene.
 * Settings, language and tutorial marks go into the preferences, and on_enable reads them back to
 * refresh the screen. Sounds, analytics and the holder are optional: when one is absent its step
 * is skipped.
 */
#include "game/menus/MMHandler.h"

#include "game/ads/AdsWrapperScript.h"
#include "game/audio_loading/ArenaSceneLoader.h"
#include "game/audio_loading/SoundHandlerScript.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/menus/CountrySelectionScreenHandler.h"
#include "game/menus/EnvSelectionScript.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/profile/Keys.h"
#include "game/profile/MMStatsHolder.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"

namespace game {

host::ClassSlot<MMHandler> MMHandler::instance;

// The quoted names are separate from the C++ identifiers: msh_ is registered as "msh", so a member
// can be renamed without changing its registered name. bgSource and sfxSource are not registered
// because on_enable finds them by tag.
HOST_REGISTER(MMHandler) {
    r.slot<&MMHandler::instance>("instance");
    r.field<&MMHandler::screen>("screen");
    r.field<&MMHandler::logo>("logo");
    r.field<&MMHandler::coinsCounter>("coinsCounter");
    r.field<&MMHandler::coinTextProfile>("coinTextProfile");
    r.field<&MMHandler::playerKills>("playerKills");
    r.field<&MMHandler::playerHeadshots>("playerHeadshots");
    r.field<&MMHandler::playerNameTag>("playerNameTag");
    r.field<&MMHandler::flagsSprites>("flagsSprites");
    r.field<&MMHandler::selectedPlayerFlag>("selectedPlayerFlag");
    r.field<&MMHandler::profileFlag>("profileFlag");
    r.field<&MMHandler::btnFlags>("btnFlags");
    r.field<&MMHandler::selectedImage>("selectedImage");
    r.field<&MMHandler::flagsName>("flagsName");
    r.field<&MMHandler::flagsSprites_>("flagsSprites_");
    r.field<&MMHandler::flagNameT>("flagNameT");
    r.field<&MMHandler::mmFlagImage>("mmFlagImage");
    r.field<&MMHandler::CountrySelectionScreen>("CountrySelectionScreen");
    r.field<&MMHandler::arrow>("arrow");
    r.field<&MMHandler::mmTutorial>("mmTutorial");
    r.field<&MMHandler::moreGameLink>("moreGameLink");
    r.field<&MMHandler::LSH>("LSH");
    r.field<&MMHandler::rateUsLink>("rateUsLink");
    r.field<&MMHandler::sensitivityHandler>("sensitivityHandler");
    r.field<&MMHandler::vidNotAvailable>("vidNotAvailable");
    r.field<&MMHandler::loadingScreen>("loadingScreen");
    r.field<&MMHandler::playerMIcon>("playerMIcon");
    r.field<&MMHandler::playerProfileIcon>("playerProfileIcon");
    r.field<&MMHandler::languageSelectionScreen>("languageSelectionScreen");
    r.field<&MMHandler::musicSlider>("musicSlider");
    r.field<&MMHandler::sfxSlider>("sfxSlider");
    r.field<&MMHandler::LaunguageSelectionScreen>("LaunguageSelectionScreen");
    r.field<&MMHandler::ProfileScreen>("ProfileScreen");
    r.field<&MMHandler::coinText>("coinText");
    r.field<&MMHandler::multiModeT>("multiModeT");
    r.field<&MMHandler::btnBack>("btnBack");
    r.field<&MMHandler::btnWatchVideo>("btnWatchVideo");
    r.state<&MMHandler::msh_>("msh");
    r.state<&MMHandler::selectedFlagID_>("selectedFlagID");

    r.op<&MMHandler::BtnHomeClick>("BtnHomeClick");
    r.op<&MMHandler::BtnOnMapClick>("BtnOnMapClick");
    r.op<&MMHandler::BtnOnRankClick>("BtnOnRankClick");
    r.op<&MMHandler::BtnOnSettingClick>("BtnOnSettingClick");
    r.op<&MMHandler::BtnOnWeaponStoreClick>("BtnOnWeaponStoreClick");
    r.op<&MMHandler::BtnOnFreeCoinsClick>("BtnOnFreeCoinsClick");
    r.op<&MMHandler::BtnOnPlayerProfileIconClick>("BtnOnPlayerProfileIconClick");
    r.op<&MMHandler::OnBtnPlayClick>("OnBtnPlayClick");
    r.op<&MMHandler::TriggerModeSelectionNext>("TriggerModeSelectionNext");
    r.op<&MMHandler::BtnTriggerModeSelectionScreen>("BtnTriggerModeSelectionScreen");
    r.op<&MMHandler::TryMultiplayerMode>("TryMultiplayerMode");
    r.op<&MMHandler::BtnOnBackClick>("BtnOnBackClick");
    r.op<&MMHandler::OnEnvClick>("OnEnvClick");
    r.op<&MMHandler::BtnOnDemoEnvSelection>("BtnOnDemoEnvSelection");
    r.op<&MMHandler::TriggerGameplay>("TriggerGameplay");
    r.op<&MMHandler::TriggerMMProfileT>("TriggerMMProfileT");
    r.op<&MMHandler::UpdatedMMPlayerFlag>("UpdatedMMPlayerFlag");
    r.op<&MMHandler::BtnOnLanguageFlagClick>("BtnOnLanguageFlagClick");
    r.op<&MMHandler::SetMusic>("SetMusic");
    r.op<&MMHandler::SetSound>("SetSound");
    r.op<&MMHandler::AdjustSensitivity>("AdjustSensitivity");
    r.op<&MMHandler::BtnOnMusicClick>("BtnOnMusicClick");
    r.op<&MMHandler::BtnOnMoreGameClick>("BtnOnMoreGameClick");
    r.op<&MMHandler::BtnOnRateUSClick>("BtnOnRateUSClick");
    r.op<&MMHandler::BtnOnQuit>("BtnOnQuit");
    r.op<&MMHandler::OnExitPanelClick>("OnExitPanelClick");
    r.op<&MMHandler::TriggerApperingSFX>("TriggerApperingSFX");
    r.op<&MMHandler::BtnBackSFX>("BtnBackSFX");
    r.op<&MMHandler::BtnForwardSFX>("BtnForwardSFX");
    r.op<&MMHandler::BtnStoreSFX>("BtnStoreSFX");
    r.op<&MMHandler::BtnAdCoinSFX>("BtnAdCoinSFX");
    r.op<&MMHandler::BtnYesSFX>("BtnYesSFX");
    r.op<&MMHandler::BtnNoSFX>("BtnNoSFX");
    r.op<&MMHandler::BtnNormalSFX>("BtnNormalSFX");
    r.op<&MMHandler::BtnLevelClicklSFX>("BtnLevelClicklSFX");
    r.op<&MMHandler::BtnEnvClickSFX>("BtnEnvClickSFX");
    r.op<&MMHandler::BtnOnRewardedVideoButtonClick>("BtnOnRewardedVideoButtonClick");
    r.op<&MMHandler::BtnOnStoreClick>("BtnOnStoreClick");
    r.op<&MMHandler::TriggerAds>("TriggerAds");
}

// With no ads wrapper present the event is dropped, so callers need no check of their own.
void MMHandler::Analytic(const char* event) {
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance.get()) ads->StoreAnalytic(event);
}

// The result can be null, and the callers here test it before touching the panel.
host::Object* MMHandler::panel(int index) const {
    return object_at(screen, index, "MMHandler: no panel");
}

// A missing panel counts as hidden, so the click handlers simply fall through to their next case.
bool MMHandler::panel_shown(int index) const {
    host::Object* p = panel(index);
    return p && p->shown_self();
}

void MMHandler::show_panel(int index, bool shown) const {
    if (host::Object* p = panel(index)) p->set_shown(shown);
}

void MMHandler::hide_all_panels() const {
    set_shown(screen, false);
}

// Claims the shared slot only if it is still empty, so a second menu does not displace the first.
// The holder found here is just a first lookup; later methods resolve msh_ again before they use
// it.
void MMHandler::on_create() {
    instance.claim_if_empty(this);
    if (host::Text* t = playerNameTag.get()) t->text = host::prefs().get_string(key::PlayerName);
    msh_ = host::shared(msh_, MMStatsHolder::Instance);
}

// Brings the whole menu up to date each time it is enabled, since coins, kills, flags and language
// are read from preferences that may have changed in between. The audio sources are found before
// anything that depends on them, and the language is restored through the same handler a click
// uses.
void MMHandler::on_enable() {
    host::Prefs& p = host::prefs();
    if (p.get_int(key::MMTutorial) == 0) set_shown(mmTutorial, true);

    // Cleared first so that a missing tag leaves null, which SetMusic and SetSound skip, instead
    // of a source from an earlier enabling.
    bgSource = nullptr;
    sfxSource = nullptr;
    if (host::Object* o = host::find_with_tag("BGSource")) bgSource = o->get_component<host::AudioSource>();
    if (host::Object* o = host::find_with_tag("SFXSource")) sfxSource = o->get_component<host::AudioSource>();

    if (host::Text* t = playerKills.get()) t->text = host::str(p.get_int(key::PlayerKills));
    if (host::Text* t = playerHeadshots.get()) t->text = host::str(p.get_int(key::PlayerHeadshots));

    UpdatedMMPlayerFlag();
    // Going through the click handler also plays the forward sound and writes the same ID back to
    // the preferences.
    BtnOnLanguageFlagClick(p.get_int(key::languageID));

    if (host::Text* t = coinsCounter.get()) t->text = host::str(p.get_int(key::haveCoins));
    // A match may have left the game paused or slowed.
    if (host::time::scale() < 1.0f) host::time::set_scale(1.0f);
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerMMSelectionBG();
    if (CountrySelectionScreenHandler::IsDue()) set_shown(CountrySelectionScreen, true);
    if (host::Text* t = coinTextProfile.get()) t->text = host::str(p.get_int(key::haveCoins));
    // The mark is set once the balance goes above 10000 (10000 itself is not enough, 10001 is) and
    // this code does not clear it when the balance drops again.
    if (p.get_int(key::isTDMT) == 0 && p.get_int(key::haveCoins) > 10000) p.set_int(key::isTDMT, 1);
    // Empties the names and flags of both teams, so entries collected before this visit to the
    // menu do not stay in the shared holder.
    if (MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance)) {
        h->TeamANames.clear();
        h->TeamAFlagSprites.clear();
        h->TeamBFlagSprites.clear();
        h->TeamBNames.clear();
    }
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance.get()) {
        ads->StoreAnalytic("Main Menu");
        ads->ShowBanner();
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->StopDanceSource();
}

// Looks the target up before hiding anything, so a missing panel leaves the current one on screen.
// A panel already shown returns early, which also keeps the window sound from playing again.
void MMHandler::OpenPanel(int index) {
    host::Object* target = panel(index);
    if (!target || target->shown_self()) return;
    hide_all_panels();
    target->set_shown(true);
    set_shown(logo, false);
    TriggerApperingSFX();
}

// Follows the same steps as OpenPanel, with two differences: the logo is shown instead of hidden,
// and a click sound comes first. Both are skipped when home is already shown.
void MMHandler::BtnHomeClick() {
    host::Object* home = panel(Home);
    if (!home || home->shown_self()) return;
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->BtnClickSFX(0);
    hide_all_panels();
    home->set_shown(true);
    set_shown(logo, true);
    TriggerApperingSFX();
}

void MMHandler::TriggerApperingSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerWindowApperSFX();
}

// The level screen handler does the actual start; here only its absence is reported, and the
// panels stay as they are.
void MMHandler::StartSoloLevel() {
    host::log("Trigger Scene");
    if (LevelSelectionHandler* lsh = host::shared(LSH))
        lsh->TriggerGameplyaScene();
    else
        refuse("MMHandler: no LevelSelectionHandler");
}

void MMHandler::GoToSquadLobby() {
    host::log("Reducting ------------");
    EnvSelectionScript* env = host::find_object_of_type<EnvSelectionScript>();
    if (!env) {
        refuse("MMHandler: no EnvSelectionScript");
        return;
    }
    // This one call is both the charge and the test of whether it succeeded, so it has to come
    // before the panels change and be made once per entry.
    if (!env->AmountTDMReduct()) return;
    show_panel(ArenaSelection, false);
    show_panel(SquadLobby, true);
    TriggerApperingSFX();
}

// Advances one step from whichever panel is shown, testing them in a fixed order. With mode 1 and
// home on screen, the first click finds none of the tested panels and opens Loadout, the second
// goes on to ArenaSelection, and the third calls GoToSquadLobby. From ModeSelection it leads to
// Loadout first, unlike TriggerModeSelectionNext.
void MMHandler::OnBtnPlayClick() {
    MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance);
    // Without a holder the mode counts as 0, so the menu follows the solo path.
    const int mode = h ? h->selectedMode : 0;
    if (panel_shown(ModeSelection)) {
        // Mode 2 has no panel to go to, so the click ends here and ModeSelection stays shown.
        if (mode == 2) {
            host::log("Is Free For All Mode Selected!");
            return;
        }
        if (mode != 0 && mode != 1) return;
        host::log(mode == 1 ? "Is Squard Mode Selected!" : "Is Solo Mode Selected!");
        show_panel(ModeSelection, false);
        show_panel(Loadout, true);
        TriggerApperingSFX();
    } else if (panel_shown(LevelSelection)) {
        StartSoloLevel();
        TriggerApperingSFX();
        Analytic("Solo Clicked");
    } else if (panel_shown(ArenaSelection)) {
        // GoToSquadLobby plays the window sound itself once the lobby opens, so adding one here
        // would sound on a refused entry too.
        GoToSquadLobby();
    } else if (!panel_shown(Loadout)) {
        // Play can be pressed from home or from side panels such as Settings, so every panel is
        // hidden without asking which one was open.
        hide_all_panels();
        show_panel(Loadout, true);
        TriggerApperingSFX();
        // Reached when Loadout is already shown: the mode picks the next panel, 0 for levels and 1
        // for arenas. Other modes leave Loadout in place.
        Analytic("On Play Click");
    } else if (mode == 0 || mode == 1) {
        show_panel(Loadout, false);
        show_panel(mode == 0 ? LevelSelection : ArenaSelection, true);
        TriggerApperingSFX();
    }
}

// The step after ModeSelection when Loadout came first: it goes straight to the level or arena
// panel, with BtnTriggerModeSelectionScreen having led from Loadout to ModeSelection. On a panel
// other than the three tested here it does nothing.
void MMHandler::TriggerModeSelectionNext() {
    MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance);
    const int mode = h ? h->selectedMode : 0;
    if (panel_shown(ModeSelection)) {
        if (mode == 2) {
            host::log("Is Free For All Mode Selected!");
        } else if (mode == 1) {
            host::log("Is Squard Mode Selected!");
            show_panel(ModeSelection, false);
            show_panel(ArenaSelection, true);
            TriggerApperingSFX();
            Analytic("Multi Mode Clicked");
        } else if (mode == 0) {
            host::log("Is Solo Mode Selected!");
            show_panel(ModeSelection, false);
            show_panel(LevelSelection, true);
            TriggerApperingSFX();
            Analytic("Solo Clicked");
        }
    } else if (panel_shown(ArenaSelection)) {
        GoToSquadLobby();
    } else if (panel_shown(LevelSelection)) {
        host::log("Trigger Scene");
        // Searches the scene by type, where StartSoloLevel starts from the LSH reference.
        if (LevelSelectionHandler* lsh = host::find_object_of_type<LevelSelectionHandler>())
            lsh->TriggerGameplyaScene();
        else
            refuse("MMHandler: no LevelSelectionHandler");
        TriggerApperingSFX();
    }
}

// Guarded by Loadout being shown, so a call from elsewhere cannot put ModeSelection on top of
// another panel.
void MMHandler::BtnTriggerModeSelectionScreen() {
    if (!panel_shown(Loadout)) return;
    show_panel(Loadout, false);
    show_panel(ModeSelection, true);
    Analytic("On Player Configuration Next Click");
}

// A shortcut past ModeSelection: it presets squad mode and the first arena, then swaps panels. It
// hides Loadout alone, so it expects to be called from there.
void MMHandler::TryMultiplayerMode() {
    if (MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance)) {
        h->selectedMode = 1;
        h->selectedEnvID = 0;
    }
    show_panel(Loadout, false);
    show_panel(ArenaSelection, true);
    TriggerApperingSFX();
}

// Walks the path backwards one step per click, and from home it asks for confirmation to exit. The
// else chain matters: with separate tests, going back from Loadout would show home, and the last
// test would then open the exit question in the same click. On other panels only the back sound
// plays.
void MMHandler::BtnOnBackClick() {
    if (panel_shown(Loadout)) {
        show_panel(Loadout, false);
        show_panel(Home, true);
    } else if (panel_shown(ModeSelection)) {
        show_panel(ModeSelection, false);
        show_panel(Loadout, true);
    } else if (panel_shown(LevelSelection)) {
        show_panel(LevelSelection, false);
        show_panel(ModeSelection, true);
    } else if (panel_shown(ArenaSelection)) {
        show_panel(ArenaSelection, false);
        show_panel(ModeSelection, true);
    } else if (panel_shown(Home)) {
        show_panel(Home, false);
        show_panel(ExitConfirmation, true);
    }
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBackSFX();
}

void MMHandler::OnEnvClick(int env_ID) {
    MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance);
    if (!h) return;
    // An ID without an arena scene is ignored, so the earlier selection stays in force.
    if (!h->EnvScene(env_ID)) return;
    h->selectedEnvID = env_ID;
}

// Selects the first level and marks the tutorial as done. From then on MMTutorial::Pending() is
// false and on_enable no longer shows the tutorial objects.
void MMHandler::BtnOnDemoEnvSelection() {
    if (MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance)) h->selectedLevelID = 0;
    host::prefs().set_int(key::MMTutorial, 1);
}

// Starts the arena chosen through OnEnvClick or TryMultiplayerMode. The scene is looked up again
// here because TryMultiplayerMode stores its ID without checking it.
void MMHandler::TriggerGameplay() {
    host::log("Load Level");
    MMStatsHolder* h = host::shared(msh_, MMStatsHolder::Instance);
    if (!h) return;
    const std::string* scene = h->EnvScene(h->selectedEnvID);
    if (!scene) return;
    if (ArenaSceneLoader* loader = host::find_object_of_type<ArenaSceneLoader>())
        loader->LoadLevel(*scene);
    else
        refuse("MMHandler: no ArenaSceneLoader");
}

// Shows the arrow and opens the profile once; the stored mark makes later calls return at once.
// This mark is separate from the MMTutorial one.
void MMHandler::TriggerMMProfileT() {
    host::Prefs& p = host::prefs();
    if (p.get_int(key::MMT) != 0) return;
    set_shown(arrow, true);
    BtnOnPlayerProfileIconClick();
    p.set_int(key::MMT, 1);
}

void MMHandler::UpdatedMMPlayerFlag() {
    const int id = host::prefs().get_int(key::SelectedFlagID);
    // The lookup returns a pointer to the list entry, so null means there is no such index, and
    // both images then keep their present picture.
    const host::Picture* const* entry = at(flagsSprites, id, "MMHandler: no flag picture");
    if (!entry) return;
    const host::Picture* flag = *entry;
    if (host::Image* i = selectedPlayerFlag.get()) i->picture = flag;
    if (host::Image* i = profileFlag.get()) i->picture = flag;
}

// Serves both a click on a language and the restoring of the saved one. Name and picture must both
// exist before anything is saved, so a refused ID leaves the preference, the buttons and
// selectedFlagID_ unchanged.
void MMHandler::BtnOnLanguageFlagClick(int flagID) {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerForwardSFX();
    const std::string* name = host::at(flagsName, flagID);
    const host::Picture* const* picture = host::at(flagsSprites_, flagID);
    if (!name || !picture) {
        refuse("MMHandler: no language ", flagID);
        return;
    }
    host::prefs().set_int(key::languageID, flagID);
    for (std::size_t i = 0; i < btnFlags.size(); ++i) {
        // The cast relies on the lookups above having accepted flagID as an index.
        const bool chosen = i == static_cast<std::size_t>(flagID);
        if (host::Object* b = btnFlags[i].get()) {
            // The chosen button is about 2% larger than the others. These are absolute scales, so
            // repeated clicks do not add up.
            const float s = chosen ? 1.1f : 1.075269f;
            b->transform().set_local_scale(host::Vec3{s, s, s});
        }
        if (host::Object* mark = object_at(selectedImage, i)) mark->set_shown(chosen);
    }
    if (host::Text* t = flagNameT.get()) t->text = *name;
    if (host::Image* i = mmFlagImage.get()) i->picture = *picture;
    selectedFlagID_ = flagID;
}

// The volume is saved even when no source was found, and the source that on_enable found changes
// at once.
void MMHandler::SetMusic(host::Slider* slider) {
    if (!slider) return;
    host::prefs().set_float(key::music, slider->value());
    if (host::AudioSource* s = bgSource.get()) s->volume = slider->value();
}

void MMHandler::SetSound(host::Slider* slider) {
    if (!slider) return;
    host::prefs().set_float(key::sound, slider->value());
    if (host::AudioSource* s = sfxSource.get()) s->volume = slider->value();
}

// Only stores the value; nothing in the menu itself applies it.
void MMHandler::AdjustSensitivity(float value) {
    host::prefs().set_float(key::sensitivity, value);
}

void MMHandler::BtnOnMoreGameClick() {
    host::app::open_url(moreGameLink);
}
void MMHandler::BtnOnQuit() {
    host::app::quit();
}
void MMHandler::OnExitPanelClick() {
    host::app::quit();
}

// This and the handlers below give buttons a registered operation for each sound, and each is
// silent when there is no sound handler.
void MMHandler::BtnBackSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBackSFX();
}
void MMHandler::BtnForwardSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerForwardSFX();
}
void MMHandler::BtnStoreSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerStoreSFX();
}
void MMHandler::BtnAdCoinSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerCoinAdOnSFX();
}
void MMHandler::BtnYesSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBtnYesSFX();
}
void MMHandler::BtnNoSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBtnNoSFX();
}
void MMHandler::BtnNormalSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerBtnNormalSFX();
}
void MMHandler::BtnLevelClicklSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerLevelClickSFX();
}
void MMHandler::BtnEnvClickSFX() {
    if (SoundHandlerScript* s = host::shared(SoundHandlerScript::Insatnce)) s->TriggerEnvSFX();
}

}  // namespace game
