/*
 * Plays one entry of a dialogue list by index: its clip starts on the audio source while its text
 * is typed into the field. The typing itself is done by type_line, which runs on as a sequence
 * after Dialogues has returned. The remaining types only register their scene data here.
 */
#include "game/city/TypeWriting.h"

#include "game/city/Typing.h"
#include "game/common/checked.h"
#include "host/audio.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<Env_1_CutSceneHandler> Env_1_CutSceneHandler::instance;

HOST_RECORD(Dialogues) {
    r.field<&Dialogues::dialogueName>("dialogueName");
    r.field<&Dialogues::dialoguesString>("dialoguesString");
    r.field<&Dialogues::audioClips>("audioClips");
}

HOST_RECORD(Game_Dialogues) {
    r.field<&Game_Dialogues::levelNo>("levelNo");
    r.field<&Game_Dialogues::levelText>("levelText");
}

HOST_RECORD(callingConservation) {
    r.field<&callingConservation::levelNo>("levelNo");
    r.field<&callingConservation::levelText>("levelText");
}

HOST_REGISTER(TypeWriting) {
    r.field<&TypeWriting::dialogueTxt>("dialogueTxt");
    r.state<&TypeWriting::currentText_>("currentText");
    r.field<&TypeWriting::audioSource>("audioSource");
    r.field<&TypeWriting::dialogue>("dialogue");
    r.op<&TypeWriting::Dialogues>("Dialogues");
}

HOST_REGISTER(AutoTyper) {}

HOST_REGISTER(Env_1_CutSceneHandler) {
    r.field<&Env_1_CutSceneHandler::player>("player");
    r.slot<&Env_1_CutSceneHandler::instance>("instance");
}

void TypeWriting::Dialogues(int a) {
    // The type needs its namespace here, because inside the class the plain name means this
    // method.
    const game::Dialogues* d = at(dialogue, a, "TypeWriting: no dialogue");
    if (!d) return;
    // Without a source or a clip the line is still typed, just silently.
    if (host::AudioSource* s = audioSource.get(); s && d->audioClips) {
        s->clip = d->audioClips;
        s->play();
    }
    // Calling again during a typing is fine: type_line makes the older one on the same field stop
    // at its next step.
    start_sequence(
        type_line(dialogueTxt, d->dialoguesString, host::Ref<host::Component>(this), &currentText_));
}

}  // namespace game
