/*
 * Declares a component that speaks and types dialogue entries, together with the records that hold
 * them. A scene event calls TypeWriting::Dialogues with an index into the dialogue list. The types
 * further down carry scene data or are bare components.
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
class Text;
}  // namespace host

namespace game {

struct Dialogues {
    HOST_RECORD_DECL
    std::string dialogueName;
    std::string dialoguesString;
    // May stay null for an entry that has text but no voice.
    const host::Clip* audioClips = nullptr;
};

// A general typed-dialogue player: a scene event names the line to say.
class TypeWriting : public host::Behaviour {
    HOST_COMPONENT(TypeWriting, host::Behaviour)
public:
    host::Ref<host::Text> dialogueTxt;
    host::Ref<host::AudioSource> audioSource;
    // Written with its full namespace because the method below takes the same name within the
    // class.
    std::vector<::game::Dialogues> dialogue;

    void Dialogues(int a);

private:
    // type_line writes the typed part here through a pointer, with this component as the owner
    // that keeps the pointer valid.
    std::string currentText_;
};

// Scene data that no operation reads.
struct Game_Dialogues {
    HOST_RECORD_DECL
    std::string levelNo;
    std::vector<std::string> levelText;
};
struct callingConservation {
    HOST_RECORD_DECL
    std::string levelNo;
    std::vector<std::string> levelText;
};
class AutoTyper : public host::Behaviour {
    HOST_COMPONENT(AutoTyper, host::Behaviour)
};
class Env_1_CutSceneHandler : public host::Behaviour {
    HOST_COMPONENT(Env_1_CutSceneHandler, host::Behaviour)
public:
    host::Ref<host::Object> player;
    static host::ClassSlot<Env_1_CutSceneHandler> instance;
};

}  // namespace game
