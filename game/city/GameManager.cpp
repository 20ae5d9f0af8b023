/*
 * Drives the city scene from a stage index and a mode number that are read from the saved data at
 * each use. The first frame opens the stage; in mode 1 a count-down then brings up the phone
 * panel, whose answers either restart the count-down or start one of two call scenes.
 * DestroyCutScene ends the call scene that has its own camera rig: it fades, removes the rig and
 * puts the player and the car at their next spots. Delayed steps run as sequences or through
 * invoke, so they look scene objects up again after a wait. The ads code reaches the director
 * through two function pointers installed here.
 */
#include "game/city/GameManager.h"

#include "game/ads/AdsLogHelper.h"
#include "game/ads/RewardTargets.h"
#include "game/city/LevelStats.h"
#include "game/city/LevelsDesign.h"
#include "game/city/city_common.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "game/profile/SaveData.h"
#include "host/Event.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"
#include "packages/shooter/GrenadeThrower.h"

namespace game {

host::ClassSlot<GameManager> GameManager::instance;

namespace {
// The reward hooks are plain functions with no object behind them, so each finds the director when
// it is called and does nothing if there is none.
void add_grenades() {
    if (GameManager* gm = host::shared(GameManager::instance)) gm->AddGrenadeCount();
}
void hide_reward_panel() {
    if (GameManager* gm = host::shared(GameManager::instance)) set_shown(gm->rewardPannel, false);
}
// The value itself is not used: initialising it assigns both RewardTargets pointers through the
// comma expression, and no director has to exist at that moment.
[[maybe_unused]] const bool rewards_installed = (RewardTargets::AddGrenadeCount = &add_grenades,
                                                 RewardTargets::HideRewardPanel = &hide_reward_panel, true);

// Gives null both when the stage has no object and when the object carries no LevelStats, so
// callers test the result before they use it.
LevelStats* stage(const std::vector<host::Ref<host::Object>>& stages, int i) {
    host::Object* o = object_at(stages, i, "GameManager: no stage object");
    return o ? o->get_component<LevelStats>() : nullptr;
}
}  // namespace

HOST_RECORD(SceneConversation) {
    r.field<&SceneConversation::ConvName>("ConvName");
    r.field<&SceneConversation::levelText>("levelText");
    r.field<&SceneConversation::voiceClips>("voiceClips");
    r.field<&SceneConversation::voiceSource>("voiceSource");
}

HOST_REGISTER(GameManager) {
    r.field<&GameManager::pauseBtn>("pauseBtn");
    r.field<&GameManager::crossHair>("crossHair");
    r.field<&GameManager::rewardPannel>("rewardPannel");
    r.field<&GameManager::watchRewardBtn>("watchRewardBtn");
    r.field<&GameManager::RewardAndGrenade>("RewardAndGrenade");
    r.field<&GameManager::grenadeCounter>("grenadeCounter");
    r.field<&GameManager::MiniMap>("MiniMap");
    r.field<&GameManager::BossMeetNavigateSign>("BossMeetNavigateSign");
    r.field<&GameManager::KillClubBossNavigateSign>("KillClubBossNavigateSign");
    r.field<&GameManager::policeAlertStar>("policeAlertStar");
    r.field<&GameManager::policeAlertStarBlinked>("policeAlertStarBlinked");
    r.state<&GameManager::totalKilledCivilian>("totalKilledCivilian");
    r.field<&GameManager::hudNavigationCanvas>("hudNavigationCanvas");
    r.field<&GameManager::player>("player");
    r.field<&GameManager::carCam>("carCam");
    r.field<&GameManager::playerCam>("playerCam");
    r.field<&GameManager::missionCompleteOnBKObjective>("missionCompleteOnBKObjective");
    r.field<&GameManager::BossMissionComleteText>("BossMissionComleteText");
    r.field<&GameManager::BossName>("BossName");
    r.field<&GameManager::BossDeadImage>("BossDeadImage");
    r.field<&GameManager::missionCompleteText>("missionCompleteText");
    r.field<&GameManager::bossTelePhonicAudio>("bossTelePhonicAudio");
    r.field<&GameManager::teleBossAuidoSource>("teleBossAuidoSource");
    r.field<&GameManager::brotherTelePhonicAudio>("brotherTelePhonicAudio");
    r.field<&GameManager::teleBrotherAuidoSource>("teleBrotherAuidoSource");
    r.state<&GameManager::CutSceneConversation>("CutSceneConversation");
    r.state<&GameManager::CutSceneConversationBro>("CutSceneConversationBro");
    r.field<&GameManager::FadingImageAnim>("FadingImageAnim");
    r.field<&GameManager::bangDialogueAlert>("bangDialogueAlert");
    r.field<&GameManager::_Player>("_Player");
    r.field<&GameManager::playerCanvas>("playerCanvas");
    r.field<&GameManager::playerCarCanvas>("playerCarCanvas");
    r.field<&GameManager::_playerCam>("_playerCam");
    r.field<&GameManager::_playerTpos_1>("_playerTpos_1");
    r.field<&GameManager::_playerTpos_2>("_playerTpos_2");
    r.field<&GameManager::_playerVehicleCam>("_playerVehicleCam");
    r.field<&GameManager::_BroAnim>("_BroAnim");
    r.field<&GameManager::_BroCam>("_BroCam");
    r.field<&GameManager::_PlayerCar>("_PlayerCar");
    r.field<&GameManager::playerAnim>("playerAnim");
    r.slot<&GameManager::instance>("instance");
    r.field<&GameManager::phoneAllTitle>("phoneAllTitle");
    r.field<&GameManager::phoneAllLevels>("phoneAllLevels");
    r.field<&GameManager::firstCutSceneCam>("firstCutSceneCam");
    r.field<&GameManager::phoneCallPanel>("phoneCallPanel");
    r.field<&GameManager::phoneCallTitle>("phoneCallTitle");
    r.field<&GameManager::phoneCallDescription>("phoneCallDescription");
    r.field<&GameManager::conversationScreen>("conversationScreen");
    r.field<&GameManager::conversationScreenText>("conversationScreenText");
    r.field<&GameManager::conversationScreenCharacterImages>("conversationScreenCharacterImages");
    r.field<&GameManager::Sceneconversation>("Sceneconversation");
    r.field<&GameManager::CulpritImage>("CulpritImage");
    r.field<&GameManager::sprites>("sprites");
    r.field<&GameManager::Name_text>("Name_text");
    r.field<&GameManager::CulpritImagesObject>("CulpritImagesObject");
    r.field<&GameManager::PlayerChitChats>("PlayerChitChats");
    r.state<&GameManager::time>("time");
    r.field<&GameManager::countDown>("countDown");
    r.field<&GameManager::allLevels>("allLevels");
    r.field<&GameManager::_LevelStats>("_LevelStats");
    r.field<&GameManager::ObjectivePanel>("ObjectivePanel");
    r.field<&GameManager::ObjectiveText>("ObjectiveText");
    r.field<&GameManager::police>("police");
    r.field<&GameManager::policeCutScene>("policeCutScene");
    r.field<&GameManager::Disabl_EnableObjects>("Disabl_EnableObjects");
    r.field<&GameManager::playerPosForSecondScene>("playerPosForSecondScene");
    r.field<&GameManager::brotherMeetScene>("brotherMeetScene");
    r.field<&GameManager::brotherMeetSceneCam>("brotherMeetSceneCam");
    r.field<&GameManager::onFootCameraRig>("onFootCameraRig");
    r.field<&GameManager::_DisableControllers>("_DisableControllers");
    // These three private members are registered without their trailing underscore; the string is
    // the name the registry knows.
    r.state<&GameManager::animScene_>("animScene");
    r.state<&GameManager::startCounter_>("startCounter");
    r.state<&GameManager::b_>("b");
    r.state<&GameManager::PlayerBroScene>("PlayerBroScene");
    r.op<&GameManager::StartLevel>("StartLevel");
    r.op<&GameManager::EnableObjects>("EnableObjects");
    r.op<&GameManager::activeCall>("activeCall");
    r.op<&GameManager::Activatecall>("Activatecall");
    r.op<&GameManager::acceptCall>("acceptCall");
    r.op<&GameManager::declineCall>("declineCall");
    r.op<&GameManager::DestroyCutScene>("DestroyCutScene");
    r.op<&GameManager::activeLevel>("activeLevel");
    r.op<&GameManager::AddGrenadeCount>("AddGrenadeCount");
    r.op<&GameManager::MusicSlow>("MusicSlow");
    r.op<&GameManager::TimeScaleBecomeOne>("TimeScaleBecomeOne");
    r.op<&GameManager::getUp>("getUp");
    r.op<&GameManager::ForShirtOutfit>("ForShirtOutfit");
    r.op<&GameManager::ForTShirtOutfit>("ForTShirtOutfit");
    r.op<&GameManager::ForPantOutfit>("ForPantOutfit");
    r.op<&GameManager::ForShoesOutfit>("ForShoesOutfit");
    r.op<&GameManager::CheckOutfitSatus>("CheckOutfitSatus");
}

// Reads the settings at each call, so a stage index changed while the scene runs takes effect at
// the next lookup.
int GameManager::Levels() {
    return Preferences::Instance().Level();
}

int GameManager::ModeID() {
    return SaveData::instance().ModeID();
}

const SceneConversation* GameManager::conversation(int slot) const {
    return at(Sceneconversation, slot, "GameManager: no conversation in slot");
}

// Filled when created as well as on the first frame: scripts enabled at load (the call panel, the opening
// cut scene) look for the director before its first frame.
void GameManager::on_create() {
    instance = this;
    Preferences::Instance();
}

void GameManager::on_first_frame() {
    host::log(host::cat("Mode Id is ", ModeID()));
    // on_create has already filled the slot; filling it again makes this object the holder even if
    // another director was created in between.
    instance = this;
    // The 15 seconds do not start with the scene: on_frame leaves time alone until countDown is
    // set, for example by Activatecall.
    time = 15.0f;
    StartLevel();
    switch (ModeID()) {
        case 1:
            AdsLogHelper::LogEvent("CityDisaster");
            break;
        case 3:
            AdsLogHelper::LogEvent("BankRobbery");
            break;
        default:
            break;
    }
    set_shown(allLevels, false);
}

// The phone rings on the frame after the count-down reaches 0.
void GameManager::on_frame() {
    // The phone call belongs to mode 1 alone. activeCall clears countDown, which is what keeps the
    // phone from ringing again on each following frame.
    if (ModeID() != 1 || !countDown) return;
    if (time > 0.0f)
        time -= host::time::delta();
    else
        activeCall();
}

// Opens the stage the saved index names. Stage 1 places the player and shows the objective at
// once; stage 2 hides its objects and leaves the same steps to EnableObjects, which takes them
// after a delay. An index other than 0, 1 or 2 changes nothing here.
void GameManager::StartLevel() {
    switch (const int level = Levels()) {
        case 0:
            if (LevelStats* s = stage(_LevelStats, 0)) set_shown(s->DisableObject, true);
            set_music_volume(0.2f);
            // Sets the same 0.2 again half a second later, which overrides a volume that another
            // script sets in the meantime, as EnableGameScene does with 0.65 on its first frame.
            invoke("MusicSlow", 0.5);
            break;
        case 1:
            if (LevelStats* s = stage(_LevelStats, 1)) {
                move_to_spot(_Player, s->PlayerspawnPoints);
                set_shown(ObjectivePanel, true);
                set_music_volume(0.2f);
                if (host::Text* t = ObjectiveText.get()) t->text = s->missionObject;
            }
            break;
        case 2:
            if (LevelStats* s = stage(_LevelStats, 2)) {
                set_shown(s->DisableObject, false);
                set_music_volume(0.2f);
                // The first entry of scenesTime is the delay in seconds. Without an entry the
                // sequence is not started from here.
                if (const float* delay = at(s->scenesTime, 0, "GameManager: stage 2 has no scenesTime"))
                    EnableObjects(*delay);
            }
            break;
        default:
            (void)level;
            break;
    }
}

void GameManager::EnableObjects(float delay) {
    start_sequence(EnableObjectsSeq(delay));
}

// The conversation screen closes after delay + 3 seconds and the objective follows 2 seconds
// later. With a delay of 10, the player is moved at 13 seconds and the objective panel opens at
// 15.
host::Sequence GameManager::EnableObjectsSeq(float delay) {
    co_await host::wait(delay);
    co_await host::wait(3.0);
    set_shown(conversationScreen, false);
    set_music_volume(0.65f);
    // Looked up after the waits, so it follows the stage index as it is now, not as it was when
    // the sequence started.
    LevelStats* s = stage(_LevelStats, Levels());
    if (!s) co_return;
    set_shown(s->DisableObject, true);
    move_to_spot(_Player, s->PlayerspawnPoints);
    co_await host::wait(2.0);
    // The stage object may have gone during the wait, so the pointer from before it must not be
    // used again. If the lookup gives null, the panel still opens but keeps its old text.
    s = stage(_LevelStats, Levels());
    set_shown(ObjectivePanel, true);
    if (host::Text* t = ObjectiveText.get(); t && s) t->text = s->missionObject;
}

// Title and text come from two lists that share the stage index. A missing entry leaves the
// previous text in place, while the panel opens and the count-down stops either way.
void GameManager::activeCall() {
    const int level = Levels();
    const std::string* title = at(phoneAllTitle, level, "GameManager: no phone call title for stage");
    const std::string* text = at(phoneAllLevels, level, "GameManager: no phone call text for stage");
    if (host::Text* t = phoneCallTitle.get(); t && title) t->text = *title;
    if (host::Text* t = phoneCallDescription.get(); t && text) t->text = *text;
    set_shown(phoneCallPanel, true);
    countDown = false;
}

// Arms the phone again: in mode 1 it rings after 20 more seconds, and again after each further
// refusal.
void GameManager::declineCall() {
    hide_panel();
    time = 20.0f;
    countDown = true;
}

void GameManager::hide_panel() {
    set_shown(phoneCallPanel, false);
}

// Makes the next accepted call the one with the brother, because acceptCall tests PlayerBroScene
// first. The time left is not reset: after an earlier call that was accepted it is already at or
// below 0, so the phone rings on the next frame.
void GameManager::Activatecall() {
    countDown = true;
    PlayerBroScene = true;
    set_shown(allLevels, false);
}

// PlayerBroScene decides which scene the call starts. When it is set, the canvases, the map and
// the pause button give way to the meeting with the brother; otherwise a camera rig is
// instantiated and Disabl_EnableObjects is hidden. Both paths clear countDown, so the phone cannot
// ring into the conversation.
void GameManager::acceptCall() {
    set_music_volume(0.2f);
    if (PlayerBroScene) {
        countDown = false;
        // Used up at once, so the flag serves a single call and the next accept takes the other
        // path unless Activatecall runs again.
        PlayerBroScene = false;
        CutSceneConversationBro = true;
        set_shown(conversationScreen, true);
        set_shown(_playerTpos_1, false);
        set_shown(_playerTpos_2, true);
        set_shown(playerCanvas, false);
        set_shown(playerCarCanvas, false);
        set_shown(pauseBtn, false);
        set_shown(MiniMap, false);
        set_shown(brotherMeetScene, true);
        set_anim_bool(_BroAnim, "PhoneCall", true);
        play_state(_playerVehicleCam, "CameraAnim");
        // On foot, _playerTpos_2, shown above, plays the phone animation; at the wheel that
        // animation is skipped.
        if (player_driving())
            host::log("Drivig");
        else
            play_state(_playerTpos_2, "Phone Call 1");
        return;
    }
    set_shown(BossMeetNavigateSign, true);
    CutSceneConversation = false;
    set_anim_bool(playerAnim, "PhoneCall", true);
    // One live copy of the call's camera rig: a second accept replaces the first instead of orphaning it.
    if (host::Object* old = b_.get()) host::remove(old);
    b_ = host::Ref<host::Object>(host::instantiate(firstCutSceneCam));
    set_shown(Disabl_EnableObjects, false);
    set_shown(conversationScreen, true);
    countDown = false;
}

// The sequence gets its own copy of the reference. If another call is accepted during the 2 second
// fade, b_ names a new rig, and the running sequence leaves that one alone.
void GameManager::DestroyCutScene() {
    start_sequence(DestroyCutSceneSeq(b_));
}

host::Sequence GameManager::DestroyCutSceneSeq(host::Ref<host::Object> cam) {
    play_state(FadingImageAnim, "ImageFadeIn");
    // The fade gets 2 seconds to run first, so that the removal of the rig and the moves below
    // happen behind it.
    co_await host::wait(2.0);
    if (host::Object* c = cam.get()) host::remove(c);
    set_music_volume(0.65f);
    set_shown(Disabl_EnableObjects, true);
    play_state(FadingImageAnim, "ImageFadeOut");
    // All stage objects go off before stage 1 comes on; in the reverse order stage 1 would be
    // hidden again. The index is fixed at 1, whatever Levels() returns.
    set_shown(_LevelStats, false);
    if (host::Object* s1 = object_at(_LevelStats, 1, "GameManager: no stage object")) s1->set_shown(true);
    if (host::Object* p = _Player.get()) {
        // Detached before anything is moved: a player still parented to the car would be hidden
        // and carried along with it below.
        p->set_parent(nullptr);
        // The enter-and-leave controller, when the scene has one, finishes a car exit.
        if (const host::ClassInfo* drive = host::Registry::get().find("DriveVehicle_1"))
            if (host::Component* d = p->get_component(*drive)) host::call_op(*d, "DisableCarControls", {});
    }
    move_to_spot(_Player, playerPosForSecondScene);
    if (host::Object* car = _PlayerCar.get()) {
        // The car is hidden while it is moved and shown again afterwards. Without a LevelsDesign
        // it reappears where it stood.
        car->set_shown(false);
        if (LevelsDesign* ld = host::shared(LevelsDesign::instance))
            move_to_pose(_PlayerCar, ld->bossLevelObjects.carPos);
        // Tests the reference again instead of using the earlier pointer, so a car removed in the
        // meantime is not touched.
        if (_PlayerCar) _PlayerCar->set_shown(true);
    }
}

// Hides the whole list before showing one group, so the group of an earlier stage does not stay
// visible. When the stage has no group, all of them stay hidden.
void GameManager::activeLevel() {
    set_shown(allLevels, false);
    if (host::Object* o = object_at(allLevels, Levels(), "GameManager: no level group for stage"))
        o->set_shown(true);
}

// Sets the amount instead of adding to it: a player with 1 grenade left is set to 3, not 4. When
// the player has no thrower, only the counter on the HUD is updated.
void GameManager::AddGrenadeCount() {
    host::Object* p = _Player.get();
    auto* thrower = p ? p->get_component_in_children<pkg::shooter::GrenadeThrower>(true) : nullptr;
    if (thrower)
        thrower->set_amount(3);  // refreshes its counter
    else if (pkg::shooter::GrenadeCounter* c = grenadeCounter.get()) {
        c->UpdateCount(3, 3);
    }
}

// StartLevel invokes this by its registered name, so the string there and the one in the
// registration have to stay the same.
void GameManager::MusicSlow() {
    set_music_volume(0.2f);
}

void GameManager::TimeScaleBecomeOne() {
    host::World::current().set_time_scale(1.0f);
}

}  // namespace game
