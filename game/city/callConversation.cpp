/*
 * Plays the two phone calls of the city story, the boss's and the brother's, as voiced and typed
 * lines. Enabling the object schedules InvokeImages, which picks a call from the director's flags
 * and starts it as a sequence. Both calls type line by line into the same text field, then set the
 * scene up for play and finally hide this object. The director is looked up again after waits,
 * because it may have gone in the meantime.
 */
#include "game/city/callConversation.h"

#include "game/city/GameManager.h"
#include "game/city/Typing.h"
#include "game/city/city_common.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(callConversation) {
    r.field<&callConversation::conversationText>("conversationText");
    r.state<&callConversation::currentText_>("currentText");
    r.state<&callConversation::textNum_>("textNum");
    r.op<&callConversation::InvokeImages>("InvokeImages");
    r.op<&callConversation::PhoneConversation>("PhoneConversation");
    r.op<&callConversation::PhoneConversation2>("PhoneConversation2");
}

namespace {
GameManager* director() {
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) refuse("callConversation: no city director");
    return gm;
}

// Missing entry, null clip and null source all end in silence, and the caller goes on to type the
// line.
void play_line(const std::vector<const host::Clip*>& clips, std::size_t i, host::AudioSource* src) {
    const host::Clip* const* c = at(clips, i, "callConversation: no voice clip for line");
    if (!c || !*c || !src) return;
    src->clip = *c;
    src->play();
}
}  // namespace

void callConversation::on_enable() {
    // Called by name after one second, so the string must match the operation registered above.
    invoke("InvokeImages", 1.0);
}

// The delayed call survives hiding; a panel closed within the second plays nothing.
void callConversation::InvokeImages() {
    if (!object().shown()) return;
    GameManager* gm = director();
    if (!gm) return;
    // The boss calls when neither flag is set, the brother whenever his flag is set. With
    // CutSceneConversation alone set, no call starts.
    if (!gm->CutSceneConversation && !gm->CutSceneConversationBro) {
        set_shown(gm->CulpritImagesObject, false);
        set_shown(gm->PlayerChitChats, false);
        PhoneConversation();
    } else if (gm->CutSceneConversationBro) {
        PhoneConversation2();
    }
}

void callConversation::PhoneConversation() {
    start_sequence(BossCall());
}

void callConversation::PhoneConversation2() {
    start_sequence(BrotherCall());
}

host::Sequence callConversation::BossCall() {
    GameManager* gm = director();
    if (!gm) co_return;
    const SceneConversation* call = gm->conversation(GameManager::boss_call);
    // Copied, because the conversation is reached through the director, which could go while the
    // sequence waits. With no conversation found the list is empty and the closing steps still
    // run.
    const std::vector<std::string> lines = call ? call->levelText : std::vector<std::string>{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if ((gm = director())) play_line(gm->bossTelePhonicAudio, i, gm->teleBossAuidoSource.get());
        // The pace follows the typing, not the voice: 40 characters take 40 x 0.05 = 2 seconds,
        // then 0.2 more, and then the next line puts its clip on the same source.
        co_await type_line(conversationText, lines[i], host::Ref<host::Component>(this), &currentText_);
        co_await host::wait(0.2);
    }
    co_await host::wait(4.0);
    if ((gm = director())) {
        set_anim_bool(gm->playerAnim, "PhoneCall", false);
        gm->DestroyCutScene();
    }
    // Hides the first two children now, while the object itself stays shown for five more seconds.
    for (std::size_t i = 0; i < 2; ++i)
        if (host::Object* c = object().child(i)) c->set_shown(false);
    co_await host::wait(5.0);
    object().set_shown(false);
}

host::Sequence callConversation::BrotherCall() {
    GameManager* gm = director();
    if (!gm) co_return;
    const SceneConversation* call = gm->conversation(GameManager::brother_call);
    const std::vector<std::string> lines = call ? call->levelText : std::vector<std::string>{};
    // Clips and source are taken along with the lines before the first wait, so the loop does not
    // need the director again. The source is held as a Ref and fetched anew for each line.
    const std::vector<const host::Clip*> clips = call ? call->voiceClips : std::vector<const host::Clip*>{};
    host::Ref<host::AudioSource> source = call ? call->voiceSource : host::Ref<host::AudioSource>{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        play_line(clips, i, source.get());
        co_await type_line(conversationText, lines[i], host::Ref<host::Component>(this), &currentText_);
        co_await host::wait(0.2);
    }
    co_await host::wait(2.0);
    if ((gm = director())) {
        // Cleared so that enabling this object later does not choose the brother's call again.
        gm->CutSceneConversationBro = false;
        set_shown(gm->playerCanvas, true);
        set_shown(gm->playerCarCanvas, true);
        set_shown(gm->pauseBtn, true);
        set_shown(gm->MiniMap, true);
        set_shown(gm->_BroCam, false);
        set_shown(gm->brotherMeetScene, true);
        set_anim_bool(gm->_BroAnim, "PhoneCall", false);
        play_state(gm->_playerVehicleCam, "CameraAnim 0");
        // On foot, the first _playerTpos object is shown and the second hidden; while driving,
        // both are left alone.
        if (player_driving()) {
            host::log("Drivig");
        } else {
            set_shown(gm->_playerTpos_1, true);
            set_shown(gm->_playerTpos_2, false);
            play_state(gm->_playerTpos_2, "Idle");
        }
    }
    // This wait and the hiding below also run when the director has gone, so the call panel does
    // not stay open.
    co_await host::wait(1.0);
    object().set_shown(false);
}

}  // namespace game
