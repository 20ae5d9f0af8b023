/*
 * Declares the city's mission script and the three records of scene objects, texts and clips it
 * works on, one each for the ATM, the boss and the club. Public methods start the private
 * sequences, which read these records as they run and keep their progress in the private state.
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
class AudioSource;
class Collider;
class Image;
class Text;
}  // namespace host

namespace game {

struct ATM_Objects {
    HOST_RECORD_DECL
    host::Ref<host::Image> imageFillerATM_Hack;
    host::Ref<host::Text> progressText;
    host::Ref<host::Object> ATM_Instruction;
    host::Ref<host::Object> FillerObject;
    host::Ref<host::Text> conversationText;
    std::string ATM_HackText;
    host::Ref<host::Object> ATM_StealCon;
    host::Ref<host::Object> money;
    host::Ref<host::Text> HackAmountText;
    host::Ref<host::Object> Indication;
    host::Ref<host::Object> carPos;
    // Spot i takes police template i; the hack uses entries 0 and 1.
    std::vector<host::Ref<host::Object>> policePos;
    const host::Clip* AudioClipAfterHack = nullptr;
    host::Ref<host::Object> AtmBoxTrigger;
    std::string policeAlerttring;
    host::Ref<host::Text> policeAlertText;
    host::Ref<host::Object> policeAlertObjective;
    host::Ref<host::Object> TrigeerCollider;
};

struct BossLevel {
    HOST_RECORD_DECL
    host::Ref<host::Object> cutScene;
    // A template, unlike cutScene: each story run makes its own copy and removes it afterwards.
    host::TemplateRef cutScene_2;
    // Clip i goes with line i of the conversation; lines past the end are typed without a new
    // clip.
    std::vector<const host::Clip*> AudioForIntro;
    std::vector<const host::Clip*> AudioForStoryDialogue;
    host::Ref<host::AudioSource> voiceSource;
    host::Ref<host::Object> Indication;
    host::Ref<host::Object> carPos;
};

struct ClubLevel {
    HOST_RECORD_DECL
    host::Ref<host::Object> playerPos;
    host::Ref<host::Object> objectiveAfterCS;
    host::Ref<host::Text> objectiveText;
    std::string objectiveDialogue;
    host::Ref<host::Object> Indication;
    host::Ref<host::Object> carPos;
};

// The city's mission scripts: the ATM robbery, the car stop, the boss meeting and the gangster mission.
class LevelsDesign : public host::Behaviour {
    HOST_COMPONENT(LevelsDesign, host::Behaviour)
public:
    static host::ClassSlot<LevelsDesign> instance;
    host::Ref<host::Object> PlayerCar;
    ATM_Objects AtmHackObjects;
    BossLevel bossLevelObjects;
    ClubLevel club_level;
    host::Ref<host::Object> arrowsOnATM;

    static constexpr int cash_reward = 1000;

    void StealATM();
    void Status(host::Ref<host::Collider> other, std::string modelevel);
    void CheckStatus(host::Ref<host::Collider> other, std::string modelevel);
    void HackATM();
    void StartCounter();
    // The bank robbery's key sequence lives with the bank holder.
    void Key();
    void BossConversation();
    void StartGangsterKilling();
    void StartGangsterMission();

    bool hacking() const { return hacking_; }

    void on_first_frame() override;
    void on_disable() override;

private:
    host::Sequence CheckStatusSeq(host::Ref<host::Collider> other, std::string modelevel);
    host::Sequence HackATMSeq();
    host::Sequence StartCounterSeq();
    host::Sequence BossConversationSeq();
    host::Sequence StartGangsterKillingSeq();

    // Set by the hack that starts the police cut-scene and not cleared by this class, so that it
    // plays once.
    bool cutScene_ = false;
    bool anim_ = false;
    host::Ref<host::Object> b_;
    // Typing buffers are members because type_line is given their address and works across waits.
    std::string currentText_;
    std::string currentText_2_;
    float imgAmount_ = 0.01f;
    // True from HackATM until its sequence ends or the script is disabled.
    bool hacking_ = false;
};

}  // namespace game
