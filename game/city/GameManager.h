/*
 * Declares the director through which other city scripts reach the scene's shared objects. Many of
 * its members are public references registered by name, and scripts such as LevelModes read them
 * directly. Its running state is small: time and countDown pace the phone call, PlayerBroScene
 * picks the scene an accepted call starts, and b_ follows the live camera rig. Callers find the
 * director through the class slot, which is filled at creation.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace host {
// Forward declarations are enough here because the members hold these types through host::Ref; a
// source file that uses the objects includes their headers.
class Animator;
class AudioSource;
class Button;
class Image;
class Renderer;
class Text;
}  // namespace host

namespace pkg::shooter {
class GrenadeCounter;
}

namespace game {

// One conversation of the city: its lines and the voice clip of each.
struct SceneConversation {
    HOST_RECORD_DECL
    std::string ConvName;
    std::vector<std::string> levelText;
    std::vector<const host::Clip*> voiceClips;
    host::Ref<host::AudioSource> voiceSource;
};

// The city scene's director: which story stage the scene opens at, the phone call after a count-down
// and its answers, the call's cut scene, and the level groups.
class GameManager : public host::Behaviour {
    HOST_COMPONENT(GameManager, host::Behaviour)
public:
    // Conversation slots of Sceneconversation.
    static constexpr int opening_conversation = 1;
    // Slots count from 0, so this one needs at least 4 entries in Sceneconversation; with fewer,
    // conversation(boss_call) returns null.
    static constexpr int boss_call = 3;
    static constexpr int boss_intro = 4;
    static constexpr int boss_story = 5;
    static constexpr int brother_call = 6;

    host::Ref<host::Object> pauseBtn;
    host::Ref<host::Object> crossHair;
    host::Ref<host::Object> rewardPannel;
    host::Ref<host::Button> watchRewardBtn;
    host::Ref<host::Text> RewardAndGrenade;
    host::Ref<pkg::shooter::GrenadeCounter> grenadeCounter;
    host::Ref<host::Object> MiniMap;
    host::Ref<host::Object> BossMeetNavigateSign;
    host::Ref<host::Object> KillClubBossNavigateSign;
    std::vector<host::Ref<host::Image>> policeAlertStar;
    const host::Picture* policeAlertStarBlinked = nullptr;
    int totalKilledCivilian = 0;
    host::Ref<host::Object> hudNavigationCanvas;
    host::Ref<host::Renderer> player;
    host::Ref<host::Object> carCam;
    host::Ref<host::Object> playerCam;
    host::Ref<host::Object> missionCompleteOnBKObjective;
    host::Ref<host::Text> BossMissionComleteText;
    host::Ref<host::Text> BossName;
    host::Ref<host::Image> BossDeadImage;
    host::Ref<host::Text> missionCompleteText;
    std::vector<const host::Clip*> bossTelePhonicAudio;
    host::Ref<host::AudioSource> teleBossAuidoSource;
    std::vector<const host::Clip*> brotherTelePhonicAudio;
    host::Ref<host::AudioSource> teleBrotherAuidoSource;
    // Cleared by acceptCall when it starts the scene with the camera rig.
    bool CutSceneConversation = false;
    // Set by acceptCall when it starts the meeting with the brother.
    bool CutSceneConversationBro = false;
    host::Ref<host::Animator> FadingImageAnim;
    host::Ref<host::Object> bangDialogueAlert;
    host::Ref<host::Object> _Player;
    host::Ref<host::Object> playerCanvas;
    host::Ref<host::Object> playerCarCanvas;
    host::Ref<host::Object> _playerCam;
    host::Ref<host::Object> _playerTpos_1;
    host::Ref<host::Object> _playerTpos_2;
    host::Ref<host::Object> _playerVehicleCam;
    host::Ref<host::Object> _BroAnim;
    host::Ref<host::Object> _BroCam;
    host::Ref<host::Object> _PlayerCar;
    host::Ref<host::Animator> playerAnim;
    // Filled in on_create and again on the first frame. Users go through host::shared and test for
    // null, as there may be no director.
    static host::ClassSlot<GameManager> instance;
    // This list and phoneAllLevels run in parallel, both indexed by Levels(): entry 2 of each
    // belongs to the call of stage 2.
    std::vector<std::string> phoneAllTitle;
    std::vector<std::string> phoneAllLevels;
    // A template, not an object of the scene: acceptCall makes a copy of it, and b_ refers to that
    // copy.
    host::TemplateRef firstCutSceneCam;
    host::Ref<host::Object> phoneCallPanel;
    host::Ref<host::Text> phoneCallTitle;
    host::Ref<host::Text> phoneCallDescription;
    host::Ref<host::Object> conversationScreen;
    host::Ref<host::Text> conversationScreenText;
    std::vector<host::Ref<host::Object>> conversationScreenCharacterImages;
    std::vector<SceneConversation> Sceneconversation;
    host::Ref<host::Image> CulpritImage;
    std::vector<const host::Picture*> sprites;
    host::Ref<host::Text> Name_text;
    host::Ref<host::Object> CulpritImagesObject;
    host::Ref<host::Object> PlayerChitChats;
    // Seconds until the phone rings. It runs only in mode 1 while countDown is true, and can end
    // slightly below 0 because a whole frame is subtracted at a time.
    float time = 0.0f;
    // Set by Activatecall and declineCall, cleared by activeCall and acceptCall.
    bool countDown = false;
    std::vector<host::Ref<host::Object>> allLevels;
    // The stage objects (each with a LevelStats); not the arena's level record of the same name.
    std::vector<host::Ref<host::Object>> _LevelStats;
    host::Ref<host::Object> ObjectivePanel;
    host::Ref<host::Text> ObjectiveText;
    std::vector<host::TemplateRef> police;
    host::TemplateRef policeCutScene;
    // Hidden as a group when the scene with the camera rig starts and shown again by
    // DestroyCutSceneSeq.
    std::vector<host::Ref<host::Object>> Disabl_EnableObjects;
    host::Ref<host::Object> playerPosForSecondScene;
    host::Ref<host::Object> brotherMeetScene;
    host::Ref<host::Object> brotherMeetSceneCam;
    host::Ref<host::Object> onFootCameraRig;
    std::vector<host::Ref<host::Object>> _DisableControllers;
    // Set by Activatecall and used up by the next acceptCall.
    bool PlayerBroScene = false;

    void StartLevel();
    // The argument is in seconds and comes on top of the fixed waits inside the sequence.
    void EnableObjects(float time);
    void activeCall();
    void Activatecall();
    void acceptCall();
    void declineCall();
    void DestroyCutScene();
    void activeLevel();
    void AddGrenadeCount();
    void MusicSlow();
    void TimeScaleBecomeOne();
    // Does nothing, like the outfit operations below, but all of them are registered by name, so
    // removing one means removing its registration line too.
    void getUp() {}
    void ForShirtOutfit() {}
    void ForTShirtOutfit() {}
    void ForPantOutfit() {}
    void ForShoesOutfit() {}
    void CheckOutfitSatus() {}

    // The conversation in a slot, or null (refused) when the list is too short.
    const SceneConversation* conversation(int slot) const;
    // The story stage index (Levels of the settings record).
    static int Levels();
    // The mode identifier (ModeID of SaveData).
    static int ModeID();
    // The live copy of firstCutSceneCam.
    host::Object* cut_scene_copy() const { return b_.get(); }

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;

private:
    host::Sequence EnableObjectsSeq(float time);
    // Taken by value so that the coroutine keeps its own copy across the wait, after the call that
    // started it has returned.
    host::Sequence DestroyCutSceneSeq(host::Ref<host::Object> cam);
    void hide_panel();

    host::Ref<host::Object> animScene_;
    bool startCounter_ = false;
    // Null until the first rig is made. Test it through get() before use, as the rig can be
    // removed while this still refers to it.
    host::Ref<host::Object> b_;
};

}  // namespace game
