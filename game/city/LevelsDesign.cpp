/*
 * Runs the city's missions as timed sequences that wait between steps while the game goes on.
 * CheckStatus picks the steps by mode name; the boss path plays the intro, then the story, then
 * the gangster mission, each started by the last step of the one before. StealATM guards the
 * robbery, which runs HackATMSeq and the percentage counter side by side. Screens, stages and the
 * player are reached through the shared GameManager, so a sequence fetches it again after a wait
 * and skips those steps, or ends, when there is none.
 */
#include "game/city/LevelsDesign.h"

#include <limits>

#include "game/city/BankBranches.h"
#include "game/city/GameManager.h"
#include "game/city/LevelModes.h"
#include "game/city/Typing.h"
#include "game/city/city_common.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/camera.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<LevelsDesign> LevelsDesign::instance;

namespace {

// Gives the shared director, or null after a refusal that names the step. Callers ask again after
// each wait, because a pointer taken before it may no longer be valid.
GameManager* director(std::string_view step) {
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) refuse("LevelsDesign: no city director for ", step);
    return gm;
}

// Plays a clip of a list on a source; an index past the list is refused and the line is still typed.
void play_voice(const std::vector<const host::Clip*>& clips, std::size_t i,
                const host::Ref<host::AudioSource>& src, std::string_view what) {
    // Two nulls are possible: no entry at that index, or an entry that is itself empty. Either way
    // the source is left alone, so an earlier clip can go on playing under the new line.
    const host::Clip* const* c = at(clips, i, what);
    if (!c || !*c) return;
    if (host::AudioSource* s = src.get()) {
        s->clip = *c;
        s->play();
    }
}

// Switches the camera component found through playerCam, not the object, which stays as shown or
// hidden as it was.
void set_player_camera(GameManager& gm, bool on) {
    host::Object* o = gm.playerCam.get();
    if (!o) return;
    if (auto* cam = o->get_component_in_children<host::Camera>(true)) cam->set_enabled(on);
}

}  // namespace

HOST_RECORD(ATM_Objects) {
    r.field<&ATM_Objects::imageFillerATM_Hack>("imageFillerATM_Hack");
    r.field<&ATM_Objects::progressText>("progressText");
    r.field<&ATM_Objects::ATM_Instruction>("ATM_Instruction");
    r.field<&ATM_Objects::FillerObject>("FillerObject");
    r.field<&ATM_Objects::conversationText>("conversationText");
    r.field<&ATM_Objects::ATM_HackText>("ATM_HackText");
    r.field<&ATM_Objects::ATM_StealCon>("ATM_StealCon");
    r.field<&ATM_Objects::money>("money");
    r.field<&ATM_Objects::HackAmountText>("HackAmountText");
    r.field<&ATM_Objects::Indication>("Indication");
    r.field<&ATM_Objects::carPos>("carPos");
    r.field<&ATM_Objects::policePos>("policePos");
    r.field<&ATM_Objects::AudioClipAfterHack>("AudioClipAfterHack");
    r.field<&ATM_Objects::AtmBoxTrigger>("AtmBoxTrigger");
    r.field<&ATM_Objects::policeAlerttring>("policeAlerttring");
    r.field<&ATM_Objects::policeAlertText>("policeAlertText");
    r.field<&ATM_Objects::policeAlertObjective>("policeAlertObjective");
    r.field<&ATM_Objects::TrigeerCollider>("TrigeerCollider");
}

HOST_RECORD(BossLevel) {
    r.field<&BossLevel::cutScene>("cutScene");
    r.field<&BossLevel::cutScene_2>("cutScene_2");
    r.field<&BossLevel::AudioForIntro>("AudioForIntro");
    r.field<&BossLevel::AudioForStoryDialogue>("AudioForStoryDialogue");
    r.field<&BossLevel::voiceSource>("voiceSource");
    r.field<&BossLevel::Indication>("Indication");
    r.field<&BossLevel::carPos>("carPos");
}

HOST_RECORD(ClubLevel) {
    r.field<&ClubLevel::playerPos>("playerPos");
    r.field<&ClubLevel::objectiveAfterCS>("objectiveAfterCS");
    r.field<&ClubLevel::objectiveText>("objectiveText");
    r.field<&ClubLevel::objectiveDialogue>("objectiveDialogue");
    r.field<&ClubLevel::Indication>("Indication");
    r.field<&ClubLevel::carPos>("carPos");
}

HOST_REGISTER(LevelsDesign) {
    r.slot<&LevelsDesign::instance>("instance");
    r.field<&LevelsDesign::PlayerCar>("PlayerCar");
    r.field<&LevelsDesign::AtmHackObjects>("AtmHackObjects");
    r.field<&LevelsDesign::bossLevelObjects>("bossLevelObjects");
    r.field<&LevelsDesign::club_level>("club_level");
    r.field<&LevelsDesign::arrowsOnATM>("arrowsOnATM");
    // The state names drop the member's trailing underscore. They are separate strings, so
    // renaming a member does not rename its entry.
    r.state<&LevelsDesign::cutScene_>("cutScene");
    r.state<&LevelsDesign::anim_>("anim");
    r.state<&LevelsDesign::b_>("b");
    r.state<&LevelsDesign::currentText_>("currentText");
    r.state<&LevelsDesign::currentText_2_>("currentText_2");
    r.state<&LevelsDesign::imgAmount_>("imgAmount");
    r.state<&LevelsDesign::hacking_>("hacking");
    // Ops can be called by these strings, as host::call_op does in the pick-up pop-up, so changing
    // one breaks callers that use the old name.
    r.op<&LevelsDesign::StealATM>("StealATM");
    r.op<&LevelsDesign::Status>("Status");
    r.op<&LevelsDesign::CheckStatus>("CheckStatus");
    r.op<&LevelsDesign::HackATM>("HackATM");
    r.op<&LevelsDesign::StartCounter>("StartCounter");
    r.op<&LevelsDesign::Key>("Key");
    r.op<&LevelsDesign::BossConversation>("BossConversation");
    r.op<&LevelsDesign::StartGangsterKilling>("StartGangsterKilling");
    r.op<&LevelsDesign::StartGangsterMission>("StartGangsterMission");
}

void LevelsDesign::on_first_frame() {
    instance = this;
}

// Hiding the script ends its sequences, and with them a hack in progress.
void LevelsDesign::on_disable() {
    // An ended sequence never reaches its own last line, which clears the flag; without this,
    // StealATM would refuse later hacks once the script is shown again.
    hacking_ = false;
}

void LevelsDesign::Status(host::Ref<host::Collider> other, std::string modelevel) {
    host::log("Script Call here");
    CheckStatus(std::move(other), std::move(modelevel));
}

void LevelsDesign::CheckStatus(host::Ref<host::Collider> other, std::string modelevel) {
    // The sequence takes both arguments by value, so its frame owns them through the waits; a
    // reference to the caller's string could dangle by then.
    start_sequence(CheckStatusSeq(std::move(other), std::move(modelevel)));
}

// The log line names the mode of the trigger in the slot; the steps follow the mode passed in, so a car
// stop always releases its brake.
host::Sequence LevelsDesign::CheckStatusSeq(host::Ref<host::Collider> other, std::string modelevel) {
    const LevelModes* slot = LevelModes::instance.get();
    host::log(host::cat("Couroutine Call here  levelMode:  ", slot ? slot->ModeLevel : std::string()));
    if (modelevel == "PlayerExit_In") {
        co_await host::wait(2.0);
        co_return;
    }
    if (modelevel == "carStop") {
        // The body is looked up before the wait, so the release reaches the car that stopped even
        // if the collider is gone 5 s later. The drag is set to 0.01 whatever it was before.
        host::Ref<host::Rigidbody> body(other ? other->attached_body() : nullptr);
        co_await host::wait(5.0);
        if (body) body->drag = 0.01f;
        co_return;
    }
    // Any other name, such as "ATM" or "ClubLevel", ends here without a step.
    if (modelevel != "bossLevel") co_return;
    host::log("BossMOde");
    co_await host::wait(2.0);
    GameManager* gm = director("the boss intro");
    if (!gm) co_return;
    play_state(gm->FadingImageAnim, "ImageFadeOut");
    set_shown(gm->Disabl_EnableObjects, false);
    if (LevelModes* m = LevelModes::instance.get()) m->isBossLevel = true;
    set_player_camera(*gm, false);
    set_shown(gm->conversationScreen, true);
    set_shown(bossLevelObjects.cutScene, true);
    const SceneConversation* intro = gm->conversation(GameManager::boss_intro);
    // The lines are copied because typing them spans many frames, in which the director that
    // supplied them may go away. With no conversation the list is empty and the loop is skipped.
    const std::vector<std::string> lines = intro ? intro->levelText : std::vector<std::string>{};
    host::Ref<host::Text> field = gm->conversationScreenText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The voice starts first and the line types over it. The next clip is set when the typing
        // ends, not when this clip does, so the typing time sets the pace.
        play_voice(bossLevelObjects.AudioForIntro, i, bossLevelObjects.voiceSource,
                   "LevelsDesign: no intro clip for line");
        co_await type_line(field, lines[i], host::Ref<host::Component>(this), &currentText_);
    }
    gm = director("the boss intro");
    if (!gm) co_return;
    play_state(gm->FadingImageAnim, "ImageFadeIn");
    co_await host::wait(2.0);
    gm = director("the boss intro");
    if (!gm) co_return;
    play_state(gm->FadingImageAnim, "ImageFadeOut");
    // The story runs as a sequence of its own; this one ends without waiting for it.
    BossConversation();
}

void LevelsDesign::BossConversation() {
    start_sequence(BossConversationSeq());
}

host::Sequence LevelsDesign::BossConversationSeq() {
    GameManager* gm = director("the boss story");
    if (!gm) co_return;
    Preferences::Instance().MusicVolume(0.25f);
    // The copy is held in a local reference too, so the removal below acts on this run's copy even
    // if b_ has since been given another object, as a hack does.
    host::Ref<host::Object> cut(host::instantiate(bossLevelObjects.cutScene_2));
    b_ = cut;
    set_shown(bossLevelObjects.cutScene, false);
    set_shown(gm->hudNavigationCanvas, false);
    const SceneConversation* story = gm->conversation(GameManager::boss_story);
    const std::vector<std::string> lines = story ? story->levelText : std::vector<std::string>{};
    host::Ref<host::Text> field = gm->conversationScreenText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        play_voice(bossLevelObjects.AudioForStoryDialogue, i, bossLevelObjects.voiceSource,
                   "LevelsDesign: no story clip for line");
        co_await type_line(field, lines[i], host::Ref<host::Component>(this), &currentText_);
    }
    // A missing director skips only this step here; the sequence goes on, so the cut-scene copy is
    // still removed and the music still raised.
    if ((gm = director("the boss story"))) set_shown(gm->conversationScreen, false);
    co_await host::wait(38.0);
    set_shown(bossLevelObjects.Indication, false);
    set_music_volume(0.65f);
    if (cut) host::remove(cut.get());
    if ((gm = director("the boss story"))) set_shown(gm->hudNavigationCanvas, true);
    co_await host::wait(1.0);
    gm = director("the boss story");
    if (!gm) co_return;
    // Undoes what the intro hid or switched off: the objects first, then the player's camera. The
    // mission starts only after both are back.
    set_shown(gm->Disabl_EnableObjects, true);
    set_player_camera(*gm, true);
    set_shown(gm->BossMeetNavigateSign, false);
    StartGangsterMission();
}

void LevelsDesign::StartGangsterMission() {
    StartGangsterKilling();
}

void LevelsDesign::StartGangsterKilling() {
    start_sequence(StartGangsterKillingSeq());
}

host::Sequence LevelsDesign::StartGangsterKillingSeq() {
    // Without a director the sign, the stage and the player's move are skipped, but the car is
    // still placed and the objective still shown.
    if (GameManager* gm = director("the gangster mission")) {
        set_shown(gm->KillClubBossNavigateSign, true);
        // Index 2 is the third stage of the list; a shorter list is refused and the player is
        // moved all the same.
        if (host::Object* s2 = object_at(gm->_LevelStats, 2, "LevelsDesign: no stage object"))
            s2->set_shown(true);
        move_to_pose(gm->_Player, club_level.playerPos);
    }
    // The car is hidden while it is moved and shown again at its new place, all before the first
    // wait.
    set_shown(PlayerCar, false);
    move_to_pose(PlayerCar, club_level.carPos);
    set_shown(PlayerCar, true);
    co_await host::wait(1.5);
    set_shown(club_level.objectiveAfterCS, true);
    if (host::Text* t = club_level.objectiveText.get()) t->text = club_level.objectiveDialogue;
    co_await host::wait(4.0);
    set_shown(club_level.objectiveAfterCS, false);
}

// A hack in progress ignores the steal button: a second press would pay twice.
void LevelsDesign::StealATM() {
    if (hacking_) {
        refuse("LevelsDesign: an ATM hack is already running");
        return;
    }
    // Tested before anything changes: with no director hacking_ stays false, so the button can be
    // pressed again later.
    GameManager* gm = director("the ATM hack");
    if (!gm) return;
    set_shown(gm->_playerTpos_1, false);
    set_shown(gm->_playerTpos_2, true);
    set_anim_bool(gm->_playerTpos_2, "Typing", true);
    set_shown(gm->Disabl_EnableObjects, false);
    set_shown(arrowsOnATM, false);
    HackATM();
}

void LevelsDesign::HackATM() {
    // Set before the sequence starts, so the flag holds as soon as this call returns. The test
    // that refuses a second run is in StealATM, not here.
    hacking_ = true;
    start_sequence(HackATMSeq());
}

void LevelsDesign::StartCounter() {
    start_sequence(StartCounterSeq());
}

void LevelsDesign::Key() {
    // The hook may be unset, and calling it then would fail, so it is tested first; the key press
    // then does nothing.
    if (BankBranches::AfterPoliceCutScene) BankBranches::AfterPoliceCutScene();
}

host::Sequence LevelsDesign::HackATMSeq() {
    ATM_Objects& atm = AtmHackObjects;
    if (LevelModes* m = LevelModes::instance.get()) m->isATMInstruct = true;
    set_shown(atm.FillerObject, true);
    // The counter runs alongside. By the waits alone, this sequence acts at 0, 8, 11, 14, 26 and
    // 28 s, while the counter pays out at about 7.6 s, shortly before the money is shown.
    StartCounter();
    co_await host::wait(8.0);
    set_shown(atm.money, true);
    if (GameManager* gm = director("the ATM hack")) {
        // Reverses the swap made in StealATM; the typing flag is cleared while the second figure
        // is still the one shown.
        set_anim_bool(gm->_playerTpos_2, "Typing", false);
        set_shown(gm->_playerTpos_1, true);
        set_shown(gm->_playerTpos_2, false);
    }
    co_await host::wait(3.0);
    set_shown(atm.TrigeerCollider, false);
    set_shown(atm.ATM_StealCon, true);
    // The ATM line borrows the boss level's voice source. Its text is typed into currentText_2_,
    // so it does not share a buffer with a boss line typed into currentText_.
    if (host::AudioSource* v = bossLevelObjects.voiceSource.get(); v && atm.AudioClipAfterHack) {
        v->clip = atm.AudioClipAfterHack;
        v->play();
    }
    // The line types alongside the next wait.
    start_sequence(
        type_line(atm.conversationText, atm.ATM_HackText, host::Ref<host::Component>(this), &currentText_2_));
    co_await host::wait(3.0);
    set_shown(atm.ATM_StealCon, false);
    set_shown(atm.money, false);
    host::Ref<host::Object> cut;
    if (GameManager* gm = director("the ATM hack")) {
        set_shown(gm->allLevels, false);
        set_shown(gm->_LevelStats, false);
        host::log("ATM_Mission_Here");
        // The police cut-scene plays for the first hack only. Later hacks leave cut empty but keep
        // the same waits, so their end still comes at 28 s.
        if (!cutScene_) {
            host::log("CutScenePolice");
            set_shown(gm->_DisableControllers, false);
            cut = host::Ref<host::Object>(host::instantiate(gm->policeCutScene));
            b_ = cut;
            cutScene_ = true;
            // The hook is called only in the mode with ID 3 and only when something has set it.
            if (GameManager::ModeID() == 3 && BankBranches::PoliceCutScene) BankBranches::PoliceCutScene();
        }
    }
    co_await host::wait(12.0);
    host::log("ImageFadding");
    if (GameManager* gm = director("the ATM hack")) play_state(gm->FadingImageAnim, "ImageFadeIn");
    co_await host::wait(2.0);
    if (GameManager* gm = director("the ATM hack")) {
        play_state(gm->FadingImageAnim, "ImageFadeOut");
        set_shown(gm->onFootCameraRig, true);
        set_shown(gm->_DisableControllers, true);
        // Empty when this hack started no cut-scene, or when the copy has already been removed.
        if (cut) host::remove(cut.get());
        set_shown(gm->Disabl_EnableObjects, true);
        set_shown(atm.Indication, false);
        if (host::Text* t = atm.policeAlertText.get()) t->text = atm.policeAlerttring;
        set_shown(atm.policeAlertObjective, true);
        if (GameManager::ModeID() == 3) {
            if (BankBranches::AfterPoliceCutScene) BankBranches::AfterPoliceCutScene();
        } else if (GameManager::ModeID() == 1) {
            // Pairs template 0 with spot 0 and template 1 with spot 1. If either half of a pair is
            // missing, that one is skipped and the other is still placed.
            for (int i = 0; i < 2; ++i) {
                const host::TemplateRef* t = at(gm->police, i, "LevelsDesign: no police template");
                host::Object* spot = object_at(atm.policePos, i, "LevelsDesign: no police spot");
                if (t && *t && spot)
                    host::instantiate(*t, spot->transform().position(), spot->transform().rotation());
            }
        }
    }
    // Outside the director test, so the flag is cleared even when the closing steps were skipped;
    // StealATM accepts the next press from here on.
    hacking_ = false;
}

// 101 steps of 0.07 s show 0 % to 100 %; the bar grows by imgAmount only while it is at most 0.99 and is
// set to exactly 1 at the end.
host::Sequence LevelsDesign::StartCounterSeq() {
    ATM_Objects& atm = AtmHackObjects;
    for (int i = 0; i <= 100; ++i) {
        // Starting from an empty bar with steps of 0.01, the fill keeps pace with the percentage.
        // The limit stops further growth near the end, where rounded float sums may not land
        // exactly on 1.
        if (host::Image* bar = atm.imageFillerATM_Hack.get(); bar && bar->fill_amount() <= 0.99f)
            bar->set_fill_amount(bar->fill_amount() + imgAmount_);
        if (host::Text* t = atm.progressText.get()) t->text = host::cat(i, "%");
        co_await host::wait(0.07);
    }
    if (GameManager* gm = director("the ATM counter")) set_anim_bool(gm->playerAnim, "AtmRobe", false);
    if (host::Image* bar = atm.imageFillerATM_Hack.get()) bar->set_fill_amount(1.0f);
    // The 101 waits add up to 7.07 s, and this pause brings the payout to 7.57 s; frame timing can
    // stretch both.
    co_await host::wait(0.5);
    set_shown(atm.ATM_Instruction, false);
    if (GameManager::ModeID() == 3 && BankBranches::CounterDone) BankBranches::CounterDone();
    set_shown(atm.AtmBoxTrigger, false);
    Preferences& prefs = Preferences::Instance();
    // The room left is tested before adding, since signed overflow is undefined. With a 32-bit
    // int, 2147483000 is above 2147482647, so the score becomes 2147483647; a score of 500 becomes
    // 1500.
    const int cash = prefs.Score();
    prefs.Score(cash > std::numeric_limits<int>::max() - cash_reward ? std::numeric_limits<int>::max()
                                                                     : cash + cash_reward);
    if (host::Text* t = atm.HackAmountText.get()) {
        t->text = host::cat("MISSION COMPLETE \n YOU GOT: $", cash_reward);
        t->object().set_shown(true);
    }
}

}  // namespace game
