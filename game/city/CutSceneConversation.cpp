/*
 * Plays the story's opening as two sequences side by side. The camera rig steps through its
 * animation states, and at the second one calls the shared CutSceneConversation, which then types
 * and voices its lines at its own pace. Enabling the conversation object hides the player, map and
 * controls on the city's GameManager, and the end of the conversation brings them back. The
 * conversation enters the instance slot on its first frame, so that must happen before the rig's
 * second shot.
 */
#include "game/city/CutSceneConversation.h"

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

namespace game {

host::ClassSlot<CutSceneConversation> CutSceneConversation::instance;

HOST_REGISTER(CutSceneConversation) {
    r.state<&CutSceneConversation::currentText>("currentText");
    r.slot<&CutSceneConversation::instance>("instance");
    r.op<&CutSceneConversation::SceneConversation>("SceneConversation");
}

HOST_REGISTER(CutSceneCamMovement) {
    r.field<&CutSceneCamMovement::anim>("anim");
    r.field<&CutSceneCamMovement::AnimName>("AnimName");
    r.field<&CutSceneCamMovement::animDelay>("animDelay");
    r.op<&CutSceneCamMovement::ChangeState>("ChangeState");
}

namespace {
GameManager* director(std::string_view who) {
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) refuse(who, ": no city director");
    return gm;
}
}  // namespace

void CutSceneConversation::on_first_frame() {
    instance = this;
}

void CutSceneConversation::on_enable() {
    GameManager* gm = director("CutSceneConversation");
    if (!gm) return;
    set_shown(gm->_Player, false);
    set_shown(gm->MiniMap, false);
    set_shown(gm->PlayerChitChats, true);
    gm->CutSceneConversation = false;
    set_shown(gm->playerCanvas, false);
    set_shown(gm->_playerCam, false);
    set_shown(gm->pauseBtn, false);
}

void CutSceneConversation::SceneConversation() {
    start_sequence(Conversation());
}

host::Sequence CutSceneConversation::Conversation() {
    GameManager* gm = director("CutSceneConversation");
    // Without a director the sequence ends here, before anything is shown, and the object is not
    // removed.
    if (!gm) co_return;
    gm->CutSceneConversation = true;
    set_shown(gm->conversationScreen, true);
    set_shown(gm->playerCanvas, false);
    const game::SceneConversation* conv = gm->conversation(GameManager::opening_conversation);
    // Lines, clips and source are copied before the first wait, so the loop does not depend on the
    // game manager staying alive. With no conversation found there are no lines, and the sequence
    // goes on to the closing steps.
    const std::vector<std::string> lines = conv ? conv->levelText : std::vector<std::string>{};
    const std::vector<const host::Clip*> clips = conv ? conv->voiceClips : std::vector<const host::Clip*>{};
    host::Ref<host::AudioSource> source = conv ? conv->voiceSource : host::Ref<host::AudioSource>{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line without a clip or a source is still typed, just without a voice.
        if (const host::Clip* const* c = at(clips, i, "CutSceneConversation: no voice clip for line");
            c && *c && source) {
            source->clip = *c;
            source->play();
        }
        // The manager is fetched anew for each line because it may have gone during a wait; then
        // the typing is skipped but the pause is kept.
        if ((gm = director("CutSceneConversation"))) {
            const auto& portraits = gm->conversationScreenCharacterImages;
            if (i <= 2) set_shown(portraits, false);
            if (i < 2)
                if (host::Object* p = object_at(portraits, i, "CutSceneConversation: no portrait"))
                    p->set_shown(true);
            co_await type_line(gm->conversationScreenText, lines[i], host::Ref<host::Component>(this),
                               &currentText);
        }
        co_await host::wait(1.0);
    }
    co_await host::wait(4.0);
    if ((gm = director("CutSceneConversation"))) {
        set_shown(gm->conversationScreen, false);
        set_shown(gm->_Player, true);
        set_shown(gm->MiniMap, true);
        set_shown(gm->PlayerChitChats, false);
        set_shown(gm->_playerCam, true);
        set_shown(gm->playerCanvas, true);
        set_shown(gm->pauseBtn, true);
        gm->CutSceneConversation = false;
    }
    co_await host::wait(0.2);
    if ((gm = director("CutSceneConversation")))
        if (host::Object* s0 = object_at(gm->_LevelStats, 0, "CutSceneConversation: no stage object"))
            s0->set_shown(true);
    // Comes last because the sequence runs on this very object, and it happens even when the
    // director has gone by then.
    host::remove(&object());
}

void CutSceneCamMovement::on_enable() {
    ChangeState();
}

void CutSceneCamMovement::ChangeState() {
    start_sequence(Shots());
}

// A shot with no length in animDelay is refused and skipped; the shots after it still play.
host::Sequence CutSceneCamMovement::Shots() {
    // The names are copied, so the loop's length stays fixed across waits, while the delays are
    // read from the member as each shot starts.
    const std::vector<std::string> shots = AnimName;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        play_state(anim, shots[i]);
        // Index 1 is the second shot, so a rig with a single shot never starts the conversation.
        // The call does not wait: the remaining shots run on while the lines are typed.
        if (i == 1) {
            host::log("StartConv");
            if (CutSceneConversation* c = CutSceneConversation::instance.get())
                c->SceneConversation();
            else
                refuse("CutSceneCamMovement: no opening conversation to start");
        }
        const float* delay = at(animDelay, i, "CutSceneCamMovement: no length for shot");
        if (delay) co_await host::wait(*delay);
        if (i + 1 == shots.size()) host::log("AnimStateEnd");
    }
}

}  // namespace game
